// The full shop: tabs, buying each kind with enough and too few coins, one
// tap buying once, the enemies frozen while it is open, and its openers.
#include "ShopFixture.hpp"

#include "engine/ui/Graphic.hpp"
#include "game/cards/ChestOpenDialog.hpp"
#include "game/cards/SetsUIScript.hpp"
#include "game/enemies/Enemy.hpp"
#include "game/ui/meta/Shop.hpp"
#include "game/ui/meta/ShopSmall.hpp"

namespace shoptest {
namespace {

// Opens the full shop on its own, without a map or a level behind it. Tests call open() with a
// tab, find a card by its title with card(), tap it, and compare the save files and the shop's
// texts with what they were before.
class FullShop : public ShopTest {
protected:
    // The shop hangs under an object made for it, so a test can remove both by destroying the
    // parent. The frame lets the shop start and fill its tab before anyone looks for cards.
    Shop* open(Shop::Tab tab) {
        auto* host = engine.scene().CreateObject("Host");
        Shop* shop = Shop::Open(engine.scene(), prefab("prefabs/ui/meta/ShopDialog.json"), &host->transform, tab);
        EXPECT_NE(shop, nullptr);
        engine.frames(1);
        return shop;
    }
    // Destroyed cards stay among the children until the frame is over, so right after a change of
    // tab the grid holds old and new together; the old ones are left out.
    std::vector<eng::GameObject*> rows(Shop& shop) {
        std::vector<eng::GameObject*> out;
        for (auto* t : shop.itemsGridParent->transform.children())
            if (!t->gameObject().isDestroying()) out.push_back(&t->gameObject());
        return out;
    }
    // The card titled `title` on the tab on show.
    eng::GameObject& card(Shop& shop, const std::string& title) {
        for (auto* r : rows(shop))
            if (textOf(*r, "Title") == title) return *r;
        // A reference has to be returned even when no card matches, so the failure is recorded and
        // the shop's own object stands in.
        ADD_FAILURE() << "no card " << title;
        return shop.gameObject();
    }
};

TEST_F(FullShop, TabsShowTheirCataloguesAndOnlyTheirButtonIsLocked) {
    Shop* shop = open(Shop::Tab::POWERUPS);
    ASSERT_EQ(rows(*shop).size(), shop->shopPowerupsItems->powerUpItems.size());
    eng::GameObject& first = *rows(*shop)[0];
    const auto& item = shop->shopPowerupsItems->powerUpItems[0];
    EXPECT_EQ(textOf(first, "Title"), item.itemName);
    EXPECT_EQ(textOf(first, "RewardQuantity"), std::to_string(item.quantityReward));
    EXPECT_EQ(textOf(first, "OrderImage/PriceText"), std::to_string(item.costCoins));
    EXPECT_EQ(shop->titleText->text, shop->shopPowerupsItems->title);
    screenshot("shop_powerups");

    struct Case {
        const char* tabButton;
        size_t rowsExpected;
        bool powerupCounters, petCounters;
    };
    const Case cases[] = {
        {"Panel/Tabs/Chests", shop->shopChestsItems->chestItems.size(), false, false},
        {"Panel/Tabs/XpMeals", shop->shopXpMealsItems->petItems.size(), false, true},
        {"Panel/Tabs/PowerUps", shop->shopPowerupsItems->powerUpItems.size(), true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tabButton);
        // The old cards are kept to see that the tap marks them for removal. No frame runs before
        // that check, so the pointers still lead to objects.
        std::vector<eng::GameObject*> before = rows(*shop);
        tap(child(*shop, c.tabButton));
        for (auto* r : before) EXPECT_TRUE(r->isDestroying());
        EXPECT_EQ(rows(*shop).size(), c.rowsExpected);
        // Just the button of the tab on show is locked; a tap on either of the others must still
        // work.
        for (auto* b : {&shop->powerupsTabButton, &shop->chestTabButton, &shop->xpMealsTabButton})
            EXPECT_EQ((*b)->interactable, &(*b)->gameObject() != &child(*shop, c.tabButton));
        EXPECT_EQ(shop->powerupsButtons->activeSelf(), c.powerupCounters);
        EXPECT_EQ(shop->petXpMealButtons->activeSelf(), c.petCounters);
        engine.frames(30);
        // The first 11 characters are "Panel/Tabs/", so "Panel/Tabs/Chests" gives the picture name
        // "shop_Chests".
        screenshot(std::string("shop_") + (c.tabButton + 11));
    }
}

TEST_F(FullShop, BuyingEachKindAtTheEdgeOfTheWallet) {
    struct Case {
        Shop::Tab tab;
        const char* title;
        int coinsShort;  // 0: exactly the price, 1: one coin short
    };
    const Case cases[] = {
        {Shop::Tab::POWERUPS, "Shield Pack", 0},    {Shop::Tab::POWERUPS, "Shield Pack", 1},
        {Shop::Tab::POWERUPS, "Balloon", 0},        {Shop::Tab::POWERUPS, "Block Stack", 0},
        {Shop::Tab::XP_MEALS, "Pet XP Jar", 0},     {Shop::Tab::XP_MEALS, "Pet XP Jar", 1},
        {Shop::Tab::XP_MEALS, "Meal Basket", 0},    {Shop::Tab::CHESTS, "Wooden Chest", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.title) + (c.coinsShort ? ", one coin short" : ", exact price"));
        Shop* shop = open(c.tab);
        eng::GameObject& row = card(*shop, c.title);
        // The price comes from the card, so the case follows the shipped data when a price there
        // changes.
        int price = std::stoi(textOf(row, "OrderImage/PriceText"));
        // With a price of 40 the wallet would hold 40 or 39, on either side of the limit.
        saveWallet(price - c.coinsShort);
        // The shop read the player data when it opened, before the wallet was saved, so its copy
        // is renewed by hand.
        shop->playerData = SaveFileSystem::LoadPlayerData();
        // Balloons, blocks, meals and pet XP from earlier cases remain in the save, so the checks
        // below work on differences from these two records.
        const PlayerData playerBefore = shop->playerData;
        const PetsData petsBefore = SaveFileSystem::LoadPetData();
        tap(row);
        PlayerData player = SaveFileSystem::LoadPlayerData();
        PetsData pets = SaveFileSystem::LoadPetData();
        if (c.coinsShort) {
            EXPECT_EQ(lastToast(), "Not enough coins!");
            // The whole records are compared: a refused purchase may not change any field, coins
            // included.
            EXPECT_EQ(player, playerBefore);
            EXPECT_EQ(pets, petsBefore);
        } else {
            EXPECT_EQ(player.coins, 0);
            // Adds up the growth of the five stocks, so one sum serves whichever kind the card
            // sells. Power-ups are kept in the player's file, XP and meals in the pets' file.
            int bought = (player.numPowerUpShield - playerBefore.numPowerUpShield) +
                         (player.numPowerUpBaloon - playerBefore.numPowerUpBaloon) +
                         (player.numPowerUpHiddenBlock - playerBefore.numPowerUpHiddenBlock) +
                         (pets.totalUnusedXP - petsBefore.totalUnusedXP) +
                         (pets.totalFullMeals - petsBefore.totalFullMeals);
            EXPECT_EQ(bought, std::stoi(textOf(row, "RewardQuantity")));
            EXPECT_EQ(shop->totalCoins->text, "0");
        }
        // Takes the shop away with its parent, and the frame clears both before the next case
        // opens another.
        engine.scene().Destroy(shop->transform().parent() ? &shop->transform().parent()->gameObject() : &shop->gameObject());
        engine.frames(1);
    }
}

TEST_F(FullShop, TapsDuringThePurchaseAnimationBuyOnce) {
    saveWallet(1000);
    Shop* shop = open(Shop::Tab::POWERUPS);
    eng::GameObject& row = card(*shop, "Shield");
    tap(row);
    tap(row);  // the same frame: the animation starts with the next step
    engine.frames(5);
    tap(row);  // while it plays
    // Three taps so far and one purchase: the two extra taps were dropped, neither charged nor
    // queued for later.
    EXPECT_EQ(SaveFileSystem::LoadPlayerData().numPowerUpShield, 1);
    EXPECT_EQ(purchasesLogged("shield"), 1);
    seconds(1);  // it has ended: the next tap buys again
    tap(row);
    EXPECT_EQ(SaveFileSystem::LoadPlayerData().numPowerUpShield, 2);
    // Two shields at 40 leave 920 of the 1000.
    EXPECT_EQ(SaveFileSystem::LoadPlayerData().coins, 1000 - 2 * 40);
}

TEST_F(FullShop, ABoughtChestIsPaidAtTheTapAndOpensAfterTheCardAnimation) {
    saveWallet(500);
    // A set to draw from: with none open a chest pays its price back at once.
    SetsData sets;
    sets.sets.push_back({1, 0, false});
    SaveFileSystem::SaveSetsData(sets);
    Shop* shop = open(Shop::Tab::CHESTS);
    eng::GameObject& row = card(*shop, "Wooden Chest");
    tap(row);
    // The chest costs 60, taken at the tap although no dialog has opened yet.
    EXPECT_EQ(SaveFileSystem::LoadPlayerData().coins, 440);
    EXPECT_EQ(purchasesLogged("chest"), 1);
    // Closing waits for the chest, and switching tabs does not lose it.
    shop->OnBackClick();
    tap(child(*shop, "Panel/Tabs/PowerUps"));
    engine.frames(2);
    // The request to close came while the chest was still on its way; had the shop gone at once,
    // nothing would be left to open the dialog.
    EXPECT_FALSE(shop->gameObject().isDestroying());
    EXPECT_EQ(engine.scene().FindObjectOfType<game::ChestOpenDialog>(), nullptr);
    // 0.6 seconds are 36 frames, enough for the card's animation to end and the chest to open.
    seconds(0.6);
    auto* chest = engine.scene().FindObjectOfType<game::ChestOpenDialog>();
    ASSERT_NE(chest, nullptr);
    // The tab was changed after the purchase, so this shows that the shop remembered the chest and
    // did not look it up on the current tab.
    EXPECT_EQ(chest->currentChestId, shop->shopChestsItems->chestItems[0].chestData->chestId);

    // A set reward paid into the files meanwhile shows once the chest dialog closes.
    PlayerData p = SaveFileSystem::LoadPlayerData();
    p.coins += 25;
    SaveFileSystem::SavePlayerData(p);
    // Raised in place of closing the dialog by hand. The shop answers by reading the player data
    // again, which brings in the 25 coins saved behind its back.
    game::ChestOpenDialog::OpenChestDialogClosed.Raise();
    EXPECT_EQ(shop->playerData.coins, p.coins);
    EXPECT_EQ(shop->totalCoins->text, std::to_string(p.coins));
    // No chest is pending any more, so this time the shop really closes.
    shop->OnBackClick();
    seconds(0.5);
    EXPECT_EQ(engine.scene().FindObjectOfType<Shop>(), nullptr);
}

// The coins and the cards are one saved change: whatever happens after the
// tap (the app killed before the chest dialog opens), neither is lost alone.
TEST_F(FullShop, ABoughtChestsCardsAreSavedWithItsCoinsAtTheTap) {
    saveWallet(500);
    SetsData sets;
    sets.sets.push_back({1, 0, false});
    SaveFileSystem::SaveSetsData(sets);
    Shop* shop = open(Shop::Tab::CHESTS);
    const auto& offer = shop->shopChestsItems->chestItems[0];
    tap(card(*shop, offer.itemName));

    // On disk at the tap, before the row's animation has run.
    EXPECT_EQ(SaveFileSystem::LoadPlayerData().coins, 500 - offer.costCoins);
    // Sums numCards over the records, since one record can stand for several copies of a card.
    auto countCards = [] {
        int n = 0;
        for (const auto& c : SaveFileSystem::LoadCardData().cards) n += c.numCards;
        return n;
    };
    const int drawn = offer.chestData->numCards;
    EXPECT_EQ(countCards(), drawn);
    // The set counts different cards, so it is compared with the number of records and not with
    // the number drawn: a card drawn twice adds one here.
    EXPECT_EQ(size_t(SaveFileSystem::LoadSetData().sets.at(0).totalColectedCards), SaveFileSystem::LoadCardData().cards.size());
    EXPECT_EQ(engine.scene().FindObjectOfType<game::ChestOpenDialog>(), nullptr);

    // The dialog deals those cards and draws nothing more.
    seconds(0.6);
    auto* chest = engine.scene().FindObjectOfType<game::ChestOpenDialog>();
    ASSERT_NE(chest, nullptr);
    // The dialog must have been given the cards drawn at the tap, as many as the chest promises.
    ASSERT_EQ(int(chest->generatedCardsDefData.size()), drawn);
    // Time for the dialog to deal the cards one after another.
    seconds(6);
    EXPECT_EQ(int(chest->dealtCards().size()), drawn);
    // The same count as right after the tap: had the dialog drawn its own cards, the saved number
    // would have grown.
    EXPECT_EQ(countCards(), drawn);
    EXPECT_EQ(SaveFileSystem::LoadPlayerData().coins, 500 - offer.costCoins);
}

TEST_F(FullShop, ChestInfoTellsTheCards) {
    Shop* shop = open(Shop::Tab::CHESTS);
    eng::GameObject& row = card(*shop, "Silver Chest");
    // The button lies inside the card, and a tap on it must give the information without counting
    // as a tap on the card.
    tap(row.transform.Find("InfoButton")->gameObject());
    // Entry 1 of the catalogue is the Silver Chest, the card opened above; the two must stay in
    // step if the data is reordered.
    const auto& chest = *shop->shopChestsItems->chestItems[1].chestData;
    EXPECT_EQ(lastToast(), "Opens x" + std::to_string(chest.numCards) + " cards");
    EXPECT_EQ(SaveFileSystem::LoadPlayerData().coins, 0);
}

TEST_F(FullShop, FreezesTheEnemiesAndAnnouncesTheChangeWhenClosed) {
    auto* enemy = engine.scene().CreateObject("Enemy")->AddComponent<game::Enemy>();
    int announced = 0;
    // Listening starts before the shop opens, so an announcement made on opening would be counted
    // as well.
    auto listening = Shop::ShopValuesChanged.Listen([&] { ++announced; });
    Shop* shop = open(Shop::Tab::POWERUPS);
    EXPECT_TRUE(enemy->freeze);
    tap(child(*shop, "Panel/Close"));
    tap(child(*shop, "Panel/Close"));  // a second tap while it hides
    // The enemies are released at the tap, while the shop is still hiding, and the second tap
    // neither freezes them again nor announces twice.
    EXPECT_FALSE(enemy->freeze);
    EXPECT_EQ(announced, 1);
    seconds(0.5);
    EXPECT_EQ(engine.scene().FindObjectOfType<Shop>(), nullptr);
}

}  // namespace
}  // namespace shoptest

namespace shoptest {
namespace {

// Uses the base fixture, because here the shop is opened by the sets view itself and open() would
// go round that.
TEST_F(ShopTest, TheSetsViewOpensTheChestsTab) {
    engine->loadSceneNow("CardSetsScene");
    engine.frames(2);
    auto* sets = engine.scene().FindObjectOfType<game::SetsUIScript>();
    ASSERT_NE(sets, nullptr);
    sets->OnShopChestClick();
    engine.frames(1);
    Shop* shop = engine.scene().FindObjectOfType<Shop>();
    ASSERT_NE(shop, nullptr);
    // The chests button is locked because its tab is on show, while the power-ups button can still
    // be tapped.
    EXPECT_FALSE(shop->chestTabButton->interactable);
    EXPECT_TRUE(shop->powerupsTabButton->interactable);
    seconds(0.5);
    screenshot("sets_shop");
}

}  // namespace
}  // namespace shoptest
