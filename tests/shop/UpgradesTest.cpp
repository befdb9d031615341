// The upgrades dialog: five marks and the next price per skill, the coin
// check before the full check, prices carried on the button at once.
#include "ShopFixture.hpp"

#include "engine/ui/Graphic.hpp"
#include "game/ui/meta/Shop.hpp"
#include "game/ui/meta/UpgradesDialog.hpp"

namespace shoptest {
namespace {

// Gives the tests an opened upgrades dialog and ways into its rows. Rows are addressed by their
// place under itemsGridParent: here row 0 is bubble speed, row 3 freeze and row 4 shield time, so
// a new order of the upgrade items breaks these tests.
class Upgrades : public ShopTest {
protected:
    UpgradesDialog* open() {
        auto* host = engine.scene().CreateObject("Map");
        engine.scene().Instantiate(prefab("prefabs/ui/meta/UpgradesDialog.json"), &host->transform, false);
        engine.frames(1);
        auto* d = engine.scene().FindObjectOfType<UpgradesDialog>();
        EXPECT_NE(d, nullptr);
        return d;
    }
    eng::GameObject& row(UpgradesDialog& d, size_t i) { return d.itemsGridParent->transform.children().at(i)->gameObject(); }
    // Counts the marks Level1 to Level5 whose sprite is the dialog's fullLevel; a match adds 1, so
    // a skill at level 3 gives 3.
    int reachedMarks(UpgradesDialog& d, eng::GameObject& r) {
        int n = 0;
        for (int k = 1; k <= 5; ++k)
            n += r.transform.Find("SkillLevels/Level" + std::to_string(k))->gameObject().GetComponent<eng::Image>()->sprite ==
                 d.fullLevel;
        return n;
    }
};

TEST_F(Upgrades, FreshPlayerSeesNoMarksAndTheFirstPrices) {
    UpgradesDialog* d = open();
    const auto& items = d->upgradesItems->upgradeItems;
    ASSERT_EQ(d->itemsGridParent->transform.children().size(), items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(items[i].itemName);
        EXPECT_EQ(textOf(row(*d, i), "Title"), items[i].itemName);
        EXPECT_EQ(reachedMarks(*d, row(*d, i)), 0);
        // The list is indexed by the level being bought: a fresh player is at level 0, so the
        // button shows the cost at index 1.
        EXPECT_EQ(textOf(row(*d, i), "UpgradeButton/CostText"),
                  std::to_string(d->defaultData->ListOf(items[i].upgradeType).at(1).cost));
    }
    seconds(0.5);
    screenshot("upgrades_fresh");
}

// Walks one skill from level 3 to 5. The exact price must be enough: 150 coins for level 4 leave
// 0, and the button then asks 220 for level 5.
TEST_F(Upgrades, UpgradeAtTheExactPriceThenTheNewPriceThenFull) {
    PlayerData p;
    p.bubbleSpeedLevel = 3;
    p.coins = 150;  // the price of level 4
    SaveFileSystem::SavePlayerData(p);
    UpgradesDialog* d = open();
    eng::GameObject& speed = row(*d, 0);
    ASSERT_EQ(textOf(speed, "UpgradeButton/CostText"), "150");
    EXPECT_EQ(reachedMarks(*d, speed), 3);
    eng::GameObject& button = speed.transform.Find("UpgradeButton")->gameObject();
    tap(button);
    EXPECT_EQ(SaveFileSystem::LoadPlayerData().bubbleSpeedLevel, 4);
    EXPECT_EQ(SaveFileSystem::LoadPlayerData().coins, 0);
    EXPECT_EQ(d->totalCoins->text, "0");
    EXPECT_EQ(reachedMarks(*d, speed), 4);
    EXPECT_EQ(textOf(speed, "UpgradeButton/CostText"), "220");
    // Lets the row's animation run out; a tap during it would be ignored and no toast would come.
    seconds(1);
    tap(button);  // 0 coins for 220
    EXPECT_EQ(lastToast(), "Not enough coins!");
    EXPECT_EQ(SaveFileSystem::LoadPlayerData().bubbleSpeedLevel, 4);

    // Rich enough for anything: the last level, then full.
    p = SaveFileSystem::LoadPlayerData();
    // Fills the dialog's own copy of the player data, not the save. The dialog charges that copy
    // and saves it, which is why 1000 - 220 = 780 coins are in the save below.
    d->playerData.coins = 1000;
    seconds(1);
    tap(button);
    EXPECT_EQ(textOf(speed, "UpgradeButton/CostText"), "full");
    EXPECT_EQ(reachedMarks(*d, speed), 5);
    seconds(1);
    // 780 coins are left, so it is the full skill that answers here and not a short wallet.
    tap(button);
    EXPECT_EQ(lastToast(), "This skill is fully upgraded!");
    PlayerData after = SaveFileSystem::LoadPlayerData();
    EXPECT_EQ(after.bubbleSpeedLevel, 5);
    EXPECT_EQ(after.coins, 1000 - 220);
    screenshot("upgrades_full");
}

TEST_F(Upgrades, TapsDuringTheRowAnimationAreIgnored) {
    PlayerData p;
    p.coins = 1000;
    SaveFileSystem::SavePlayerData(p);
    UpgradesDialog* d = open();
    eng::GameObject& button = row(*d, 4).transform.Find("UpgradeButton")->gameObject();  // shield time
    tap(button);
    // Three frames are 0.05 s, well inside the animation that the first tap started.
    engine.frames(3);
    tap(button);
    EXPECT_EQ(SaveFileSystem::LoadPlayerData().shiledTimeLevel, 1);
}

// The announcement is expected right after the tap, while the dialog itself may take up to half a
// second to go. The shop's power-up tab button is not interactable because that tab is the one
// showing.
TEST_F(Upgrades, ClosingAnnouncesAndTheCoinShopOpensTheShop) {
    int announced = 0;
    auto listening = UpgradesDialog::UpgradesValuesChanged.Listen([&] { ++announced; });
    UpgradesDialog* d = open();
    tap(child(*d, "Panel/CoinShop"));
    EXPECT_EQ(announced, 1);
    seconds(0.5);
    EXPECT_EQ(engine.scene().FindObjectOfType<UpgradesDialog>(), nullptr);
    Shop* shop = engine.scene().FindObjectOfType<Shop>();
    ASSERT_NE(shop, nullptr);
    EXPECT_FALSE(shop->powerupsTabButton->interactable);
}

TEST_F(Upgrades, InfoShowsTheSkillsDescription) {
    UpgradesDialog* d = open();
    tap(row(*d, 3).transform.Find("SkillLevels/InfoButton")->gameObject());
    EXPECT_EQ(lastToast(), d->defaultData->freezeData.description);
}

}  // namespace
}  // namespace shoptest
