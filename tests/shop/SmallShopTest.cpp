// The small shop: only the offers of the kind the player ran out of, every
// purchase announced at once, the way to the full shop for a short wallet,
// and the enemies frozen until it closes.
#include "ShopFixture.hpp"

#include "game/enemies/Enemy.hpp"
#include "game/ui/meta/Shop.hpp"
#include "game/ui/meta/ShopSmall.hpp"

namespace shoptest {
namespace {

using Kind = game::ShopItemType;

class SmallShop : public ShopTest {
protected:
    ShopSmall* open(Kind kind) {
        ShopSmall* s = ShopSmall::Open(engine.scene(), prefab("prefabs/ui/meta/ShopSmall.json"), nullptr, kind);
        EXPECT_NE(s, nullptr);
        engine.frames(1);
        return s;
    }
    std::vector<eng::GameObject*> rows(ShopSmall& s) {
        std::vector<eng::GameObject*> out;
        for (auto* t : s.itemsParent->transform.children())
            if (!t->gameObject().isDestroying()) out.push_back(&t->gameObject());
        return out;
    }
};

TEST_F(SmallShop, OffersOnlyTheMatchingItems) {
    struct Case {
        Kind kind;
        std::vector<std::string> titles;
    };
    const Case cases[] = {
        {Kind::SHIELD, {"Shield", "Shield Pack", "Shield Crate"}},
        {Kind::BALLOON, {"Balloon", "Balloon Bunch", "Balloon Cloud"}},
        {Kind::HIDDEN_BLOCK, {"Hidden Block", "Block Stack", "Block Tower"}},
        {Kind::XP, {"Pet XP", "Pet XP Jar", "Pet XP Chest"}},
        {Kind::MEAL, {"Full Meal", "Meal Basket", "Feast"}},
        {Kind(0), {}},  // a kind no catalogue sells
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind));
        ShopSmall* s = open(c.kind);
        std::vector<std::string> titles;
        for (auto* r : rows(*s)) titles.push_back(textOf(*r, "Title"));
        EXPECT_EQ(titles, c.titles);
        if (c.kind == Kind::SHIELD) {
            seconds(0.5);
            screenshot("small_shop_shields");
        }
        tap(child(*s, "Panel/Close"));
        engine.frames(1);
    }
}

TEST_F(SmallShop, EveryPurchaseIsSavedAndAnnouncedAtOnce) {
    saveWallet(100);
    int announced = 0;
    auto listening = ShopSmall::SmallShopValuesChanged.Listen([&] { ++announced; });
    ShopSmall* s = open(Kind::XP);
    eng::GameObject& jar = *rows(*s)[1];  // "Pet XP Jar", 150 XP for 100 coins
    tap(jar);
    tap(jar);  // during its purchase animation
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(SaveFileSystem::LoadPlayerData().coins, 0);
    EXPECT_EQ(SaveFileSystem::LoadPetData().totalUnusedXP, 150);
    EXPECT_EQ(purchasesLogged("pet_xp"), 1);
    EXPECT_FALSE(s->gameObject().isDestroying());  // it stays open after a purchase
}

TEST_F(SmallShop, AShortWalletRevealsTheFullShopOnTheMatchingTab) {
    saveWallet(39);
    ShopSmall* s = open(Kind::SHIELD);
    EXPECT_FALSE(s->buttonShop->activeInHierarchy());
    tap(*rows(*s)[0]);  // "Shield", 40 coins
    EXPECT_EQ(lastToast(), "Not enough coins!");
    EXPECT_EQ(SaveFileSystem::LoadPlayerData().numPowerUpShield, 0);
    seconds(0.5);
    EXPECT_TRUE(s->buttonShop->activeInHierarchy());
    screenshot("small_shop_short");
    tap(*s->buttonShop);
    engine.frames(1);
    Shop* shop = engine.scene().FindObjectOfType<Shop>();
    ASSERT_NE(shop, nullptr);
    EXPECT_FALSE(shop->powerupsTabButton->interactable);

    tap(child(*shop, "Panel/Close"));
    seconds(0.5);
    s->CreateShopItems(Kind::MEAL);
    tap(*s->buttonShop);
    engine.frames(1);
    shop = engine.scene().FindObjectOfType<Shop>();
    ASSERT_NE(shop, nullptr);
    EXPECT_FALSE(shop->xpMealsTabButton->interactable);
}

TEST_F(SmallShop, KeepsEnemiesFrozenUnderTheFullShopAndFreesThemWhenClosed) {
    auto* enemy = engine.scene().CreateObject("Enemy")->AddComponent<game::Enemy>();
    saveWallet(0);
    ShopSmall* s = open(Kind::BALLOON);
    EXPECT_TRUE(enemy->freeze);
    tap(*rows(*s)[0]);
    seconds(0.5);
    tap(*s->buttonShop);
    engine.frames(1);
    Shop* shop = engine.scene().FindObjectOfType<Shop>();
    ASSERT_NE(shop, nullptr);
    tap(child(*shop, "Panel/Close"));
    seconds(0.5);
    EXPECT_EQ(engine.scene().FindObjectOfType<Shop>(), nullptr);
    EXPECT_TRUE(enemy->freeze);  // the small shop beneath still holds them
    tap(child(*s, "Panel/Close"));
    EXPECT_FALSE(enemy->freeze);
    engine.frames(1);
    EXPECT_EQ(engine.scene().FindObjectOfType<ShopSmall>(), nullptr);
}

TEST_F(SmallShop, PurchasesInTheFullShopAboveAreKept) {
    saveWallet(500);
    ShopSmall* s = open(Kind::XP);
    // The full shop, opened from here, sells meals and closes.
    s->playerData.coins = 0;  // what a short wallet looked like when the button showed
    Shop* shop = Shop::Open(engine.scene(), s->shopPrifab, &s->transform(), Shop::Tab::XP_MEALS);
    engine.frames(1);
    for (auto* t : shop->itemsGridParent->transform.children())
        if (textOf(t->gameObject(), "Title") == "Meal Basket") tap(t->gameObject());
    tap(child(*shop, "Panel/Close"));
    seconds(0.5);
    // Experience bought here after that keeps the meals.
    tap(*rows(*s)[0]);  // "Pet XP", 40 coins
    PetsData pets = SaveFileSystem::LoadPetData();
    EXPECT_EQ(pets.totalFullMeals, 3);
    EXPECT_EQ(pets.totalUnusedXP, 50);
    EXPECT_EQ(SaveFileSystem::LoadPlayerData().coins, 500 - 80 - 40);
}

}  // namespace
}  // namespace shoptest
