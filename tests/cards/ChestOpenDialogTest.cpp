// The chest dialog on screen: draw and save at start, the deal, the tap, the
// set reward and the close.
#include <cmath>

#include "CardsFixture.hpp"
#include "engine/ui/Graphic.hpp"
#include "game/cards/ChestOpenDialog.hpp"
#include "game/cards/SetCompleteDialog.hpp"
#include "game/core/Catalogue.hpp"

using namespace cardstest;
using game::ChestOpenDialog;
using game::SetCompleteDialog;
using game::AllSetsDefaultData;

namespace {

// Adds a count of the dialog's closed events to the shared fixture, plus helpers that write the
// set and card saves a test starts from. Those saves must be written before the dialog is opened,
// because it draws and saves at its start.
class ChestDialogTest : public CardsTest {
protected:
    int closed = 0;
    eng::Subscription listening;

    void SetUp() override {
        CardsTest::SetUp();
        listening = ChestOpenDialog::OpenChestDialogClosed.Listen([this] { ++closed; });
    }
    void TearDown() override {
        // The listener holds this fixture's address, so it goes before the fixture does.
        listening.reset();
        CardsTest::TearDown();
    }

    void openSets(std::vector<SetsData::SetData> sets) {
        SetsData s;
        s.sets = std::move(sets);
        SaveFileSystem::SaveSetsData(s);
    }
    // Every card of a catalogue set, owned once, first drawn `hoursAgo`.
    void ownSet(int firstCardId, int hoursAgo) {
        // Appends eight records with consecutive ids, so 101 gives 101 to 108. Cards already saved
        // are kept and not merged, and the set's own counter is left alone; the caller passes a
        // matching count to openSets.
        CardsData cards = SaveFileSystem::LoadCardData();
        for (int i = 0; i < 8; ++i) cards.cards.push_back({firstCardId + i, 1, now().AddHours(-hoursAgo)});
        SaveFileSystem::SaveCardData(cards);
    }
    ChestOpenDialog* open(int chestId) {
        // The one frame lets the dialog start, so its draw and its saves can be checked as soon as
        // this returns.
        ChestOpenDialog* d = ChestOpenDialog::Open(engine.scene(), chestId, &canvas());
        engine.frames(1);
        return d;
    }
    // Show animation, the pause, a card every 0.8 s and the pause before a tap counts.
    static double dealTime(int cards) { return 0.7 + 1.0 + 0.8 * cards + 1.0 + 0.2; }
};

}  // namespace

TEST_F(ChestDialogTest, DrawsAndSavesAtOnceThenDealsTheLastCardFirstIntoTheRow) {
    openSets({{1, 0, false}});
    ChestOpenDialog* d = open(1);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->chestNameText->text, "Silver Chest");
    // The tap area is the whole screen, whatever the dialog is opened under.
    const eng::Rect shade = child(d->gameObject(), "Shade")->GetComponent<eng::RectTransform>()->worldRect();
    EXPECT_NEAR(shade.width, 1920, 1);
    EXPECT_NEAR(shade.height, 1080, 1);
    ASSERT_EQ(d->generatedCardsDefData.size(), 4u);

    // Owned from the start, before anything is dealt.
    CardsData onDisk = SaveFileSystem::LoadCardData();
    // A card drawn twice is one record with numCards 2, so the copies must add up to four while
    // the number of records may be lower. The set's counter follows the records, not the copies.
    int copies = 0;
    for (const auto& c : onDisk.cards) copies += c.numCards;
    EXPECT_EQ(copies, 4);
    EXPECT_EQ(SaveFileSystem::LoadSetData().sets.at(0).totalColectedCards, int(onDisk.cards.size()));
    EXPECT_FALSE(d->setButtonGO->activeSelf());
    EXPECT_FALSE(d->tapToContinueGO->activeSelf());

    // A tap while dealing does nothing.
    seconds(2);
    d->OnTabOnScreenClick();
    // The deal begins after 0.7 + 1.0 = 1.7 s and the second card is due 0.8 s later, so at 2 s
    // exactly one card is out. It comes from the back of the generated list.
    ASSERT_EQ(d->dealtCards().size(), 1u);
    EXPECT_EQ(textOf(*d->dealtCards()[0], "Image/RibonName/Name"), d->generatedCardsDefData.back()->cardName);

    // Runs the rest of the 6.1 s, up to the moment a tap starts to count.
    seconds(dealTime(4) - 2);
    ASSERT_EQ(d->dealtCards().size(), 4u);
    const float rowY = d->targetPos->transform.position().y;
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        eng::GameObject& card = *d->dealtCards()[i];
        // The row is in reverse of the draw: slot 0 shows generated card 3 and slot 3 shows card
        // 0.
        EXPECT_EQ(textOf(card, "Image/RibonName/Name"), d->generatedCardsDefData[3 - i]->cardName);
        // 1920 / 4 = 480 pixels a slot, the cards at their centres.
        EXPECT_NEAR(card.transform.position().x, 240 + 480 * float(i), 2.0f);
        EXPECT_NEAR(card.transform.position().y, rowY, 2.0f);
        EXPECT_NEAR(card.transform.localScale().x, 0.9f, 0.02f);
    }
    EXPECT_TRUE(d->allowTabOnScreen);
    EXPECT_TRUE(d->setButtonGO->activeSelf());
    EXPECT_TRUE(d->tapToContinueGO->activeSelf());

    d->OnTabOnScreenClick();
    // Closing is animated, so the event and the removal of the dialog are checked only after this
    // wait.
    seconds(0.6);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(engine.scene().FindObjectOfType<ChestOpenDialog>(), nullptr);
}

TEST_F(ChestDialogTest, NewCardsShowTheRibbonAndCopiesShowTheirCount) {
    struct Case {
        const char* what;
        int ownedHoursAgo;  // -1: nothing owned before
    };
    for (const Case& c : {Case{"a fresh collection", -1}, Case{"every card owned for two days", 48}}) {
        SCOPED_TRACE(c.what);
        // Both cases run on the same engine and save folder, so the cards drawn in the first must
        // be wiped before the second.
        SaveFileSystem::SaveCardData({});
        // The last value marks the set's reward as already paid. Without it, the second case, with
        // all eight cards owned, would answer the tap with a reward dialog instead of closing the
        // chest.
        openSets({{1, c.ownedHoursAgo < 0 ? 0 : 8, true}});
        if (c.ownedHoursAgo >= 0) ownSet(101, c.ownedHoursAgo);
        ChestOpenDialog* d = open(1);
        seconds(dealTime(4));
        ASSERT_EQ(d->dealtCards().size(), 4u);
        const CardsData owned = SaveFileSystem::LoadCardData();
        for (const auto& ref : d->dealtCards()) {
            eng::GameObject& card = *ref;
            const std::string name = textOf(card, "Image/RibonName/Name");
            // A dealt card is known here only by the name it shows, so the name leads to its
            // definition and the definition's cardID to the saved record. Two copies of one card
            // end at the same record.
            const CardsData::CardData* record = nullptr;
            for (const auto* def : d->generatedCardsDefData)
                if (def->cardName == name)
                    for (const auto& r : owned.cards)
                        if (r.cardID == def->cardID) record = &r;
            ASSERT_NE(record, nullptr) << name;
            EXPECT_EQ(shown(card, "Image/RibonNew"), c.ownedHoursAgo < 0) << name;
            // The count is the total owned after the draw. A card owned once before shows at least
            // 2, while in a fresh collection a count appears only if the chest drew that card
            // twice.
            EXPECT_EQ(shown(card, "Image/NumberCards"), record->numCards > 1) << name;
            if (record->numCards > 1) {
                EXPECT_EQ(textOf(card, "Image/NumberCards/Number"), std::to_string(record->numCards));
            }
        }
        d->OnTabOnScreenClick();
        seconds(0.6);
    }
    EXPECT_EQ(closed, 2);
}

TEST_F(ChestDialogTest, AFullSetIsRewardedOnceAndItsCollectClosesTheChest) {
    // Sea Life filled by an earlier chest, its reward still to pay: 250 coins and 3 shields.
    openSets({{1, 0, false}, {2, 8, false}});
    // The eight records match the count of 8 saved for set 2. Set 1 starts empty and a two-card
    // chest cannot fill it, so just one reward is due.
    ownSet(201, 30);
    PlayerData before = SaveFileSystem::LoadPlayerData();
    ChestOpenDialog* d = open(0);
    seconds(dealTime(2));
    d->OnTabOnScreenClick();
    d->OnTabOnScreenClick();  // a second tap must not open a second reward
    engine.frames(2);
    auto dialogs = engine.scene().FindObjectsOfType<SetCompleteDialog>();
    ASSERT_EQ(dialogs.size(), 1u);
    SetCompleteDialog* reward = dialogs[0];
    EXPECT_EQ(reward->setCompletedText->text, "Set Sea Life completed!");
    const eng::Rect shade = child(reward->gameObject(), "Shade")->GetComponent<eng::RectTransform>()->worldRect();
    EXPECT_NEAR(shade.x, 0, 1);
    EXPECT_NEAR(shade.width, 1920, 1) << "over the whole chest dialog";
    EXPECT_FALSE(reward->isNewPetUnlocked);

    // Paid the moment it shows.
    PlayerData after = SaveFileSystem::LoadPlayerData();
    // Checked before the collect button is pressed: the payment and the paid mark are already on
    // disk, so leaving the dialog early loses nothing and cannot pay again.
    EXPECT_EQ(after.coins, before.coins + 250);
    EXPECT_EQ(after.numPowerUpShield, before.numPowerUpShield + 3);
    EXPECT_TRUE(SaveFileSystem::LoadSetData().sets.at(1).isRewardedForComplete);
    // One row per kind of reward, not per item: 250 coins are one row and 3 shields the other.
    EXPECT_EQ(reward->rewardItemParent->transform.childCount(), 2);
    EXPECT_EQ(textOf(reward->rewardItemParent->transform.GetChild(0)->gameObject(), "Text"), "250 x Coins");

    seconds(1);
    // Collecting closes the reward and the chest under it, which is why the closed event is
    // expected without another tap on the chest.
    reward->OnCollectRewardsClick();
    seconds(0.6);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(engine.scene().FindObjectOfType<ChestOpenDialog>(), nullptr);

    // The next chest offers nothing more for that set.
    d = open(0);
    // The set is still full here; only the paid mark saved by the first reward keeps a second one
    // from opening.
    seconds(dealTime(2));
    d->OnTabOnScreenClick();
    engine.frames(2);
    EXPECT_EQ(engine.scene().FindObjectOfType<SetCompleteDialog>(), nullptr);
    EXPECT_EQ(SaveFileSystem::LoadPlayerData().coins, after.coins);
}

TEST_F(ChestDialogTest, APetRewardHatchesAndSelectsThePet) {
    openSets({{1, 8, false}});
    ownSet(101, 30);
    ChestOpenDialog* d = open(0);
    seconds(dealTime(2));
    d->OnTabOnScreenClick();
    engine.frames(2);
    SetCompleteDialog* reward = engine.scene().FindObjectOfType<SetCompleteDialog>();
    ASSERT_NE(reward, nullptr);
    EXPECT_TRUE(reward->isNewPetUnlocked);
    PetsData pets = SaveFileSystem::LoadPetData();
    // The pet is hatched and selected in the save while the reward is still on screen, before
    // collect is pressed.
    EXPECT_TRUE(pets.pet.at(1).hatched);
    EXPECT_EQ(pets.selectedPetId, 1);
    EXPECT_EQ(textOf(reward->rewardItemParent->transform.GetChild(1)->gameObject(), "Text"), "Hoot");

    reward->OnCollectRewardsClick();
    seconds(0.6);
    if (engine->sceneExists("PetsScene")) {
        EXPECT_EQ(engine.scene().name(), "PetsScene");
    } else {
        // Without the pets scene the collect button still closes the chest.
        EXPECT_EQ(closed, 1);
    }
}

TEST_F(ChestDialogTest, ARewardDialogForAPaidSetPaysNothing) {
    openSets({{1, 8, true}});
    PlayerData before = SaveFileSystem::LoadPlayerData();
    // Made straight from its prefab, without a chest, since a chest would not offer this reward
    // for a set already paid.
    auto* o = engine.scene().Instantiate(
        eng::PrefabRef{engine->assets().prefab("prefabs/ui/cards/SetCompleteDialog.json")}, &canvas());
    auto* reward = o->GetComponent<SetCompleteDialog>();
    // Set before the first frame runs, because the dialog lists its rewards from this data during
    // the frames that follow.
    reward->setDefaultData = *game::LoadCatalogue<AllSetsDefaultData>(engine->assets(), "catalogues/sets.json")->GetSet(1);
    engine.frames(2);
    EXPECT_EQ(reward->rewardItemParent->transform.childCount(), 2) << "the rewards are still listed";
    // Listing and paying are separate: the rows are built either way, while coins and pet stay as
    // they were because the save has the set marked as paid.
    EXPECT_FALSE(reward->paidNow);
    EXPECT_EQ(SaveFileSystem::LoadPlayerData().coins, before.coins);
    EXPECT_FALSE(SaveFileSystem::LoadPetData().pet.at(1).hatched);
}

TEST_F(ChestDialogTest, WithNoOpenSetTheChestPaysItsPriceInCoins) {
    // No sets are saved in this test, so there is nothing to draw from and the dialog takes its
    // coin path. The 140 coins are saved at the start, like cards would be.
    PlayerData before = SaveFileSystem::LoadPlayerData();
    ChestOpenDialog* d = open(1);
    EXPECT_TRUE(d->generatedCardsDefData.empty());
    EXPECT_EQ(d->coinsInsteadOfCards, 140);
    EXPECT_EQ(SaveFileSystem::LoadPlayerData().coins, before.coins + 140);
    EXPECT_TRUE(SaveFileSystem::LoadCardData().cards.empty());
    EXPECT_TRUE(d->noCardsText->gameObject().activeSelf());
    EXPECT_NE(d->noCardsText->text.find("140"), std::string::npos);
    // With no cards to deal, the opening and closing pauses still run, so a tap counts only after
    // 2.9 s.
    seconds(dealTime(0));
    EXPECT_TRUE(d->allowTabOnScreen);
    d->OnTabOnScreenClick();
    seconds(0.6);
    EXPECT_EQ(closed, 1);
}
