// The level-completed dialog over a play of the test level.
#include "HudFixture.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "game/level/Door.hpp"
#include "game/ui/level/LevelCompleted.hpp"
#include "game/ui/level/PetUnlockedDialog.hpp"
#include "game/ui/meta/RateUsDialog.hpp"
#include "support/TestEngine.hpp"

using namespace hudtest;
using game::LevelCompleted;

namespace {

// Opens the level-completed dialog over a running level and checks what it shows, what it saves
// and where its buttons lead. A test starts the level with play, sets the state the dialog is to
// reflect, and then calls showDialog. Button handlers are called directly, outside a frame, so a
// scene may load inside the call and destroy the dialog. Tests that click therefore hold it in an
// eng::Ref, which turns false once the dialog is gone, and most read the destination from
// sceneToLoad or else from the running scene's name.
class LevelCompletedTest : public HudTest {
protected:
    LevelCompleted* showDialog() {
        // The frame after Instantiate lets the dialog fill in its texts and pictures, so state has
        // to be set before this helper is called.
        auto* o = engine.scene().Instantiate(
            eng::PrefabRef{engine->assets().prefab("prefabs/ui/level/LevelCompleted.json")});
        engine.frames(1);
        return o->GetComponent<LevelCompleted>();
    }
    size_t petDialogs() { return engine.scene().FindObjectsOfType<game::PetUnlockedDialog>().size(); }
};

}  // namespace

TEST_F(LevelCompletedTest, ShowsTheLevelCoinsAndUnlocksTheButtonsAfterItsAnimation) {
    play(5);
    hud->attempt->coinsCollectedInLevel = 7;
    auto* d = showDialog();
    EXPECT_EQ(d->levelTitleText->text, "LEVEL 5");
    EXPECT_EQ(d->coinsCollectedText->text, "7");
    EXPECT_EQ(d->petXPCollected->text, "0");
    EXPECT_FALSE(d->chestImage->gameObject().activeSelf()) << "no chest taken";
    EXPECT_FALSE(d->secretAreaContainer->activeSelf()) << "the level has no secret area";
    // The buttons start locked and must be usable within the second that follows.
    EXPECT_FALSE(d->nextButton->interactable);
    seconds(1);
    EXPECT_TRUE(d->nextButton->interactable && d->homeButton->interactable && d->replyButton->interactable);
    EXPECT_EQ(petDialogs(), 0u);
}

TEST_F(LevelCompletedTest, StarsPickTheirPicture) {
    for (int stars : {1, 2, 3}) {
        play(2);
        // Every door in the scene gets the value, so the result does not hang on which one is
        // found first.
        for (auto* door : engine.scene().FindObjectsOfType<game::Door>()) door->starsEarned = stars;
        auto* d = showDialog();
        EXPECT_EQ(d->starsImage->sprite.path(), "art/dialogs/stars_" + std::to_string(stars) + ".svg");
    }
}

TEST_F(LevelCompletedTest, ATakenChestShowsItsClosedPictureAndAnUnknownOneTheFirst) {
    play(2);
    // Picked before the dialog opens: 1 is an id from the chest list, while 99 further down is not
    // and falls back to the list's first entry.
    player->collectedChestID = 1;
    auto* d = showDialog();
    ASSERT_TRUE(d->chestImage->gameObject().activeSelf());
    ASSERT_TRUE(d->allChestsDefaultData);
    const auto& chests = d->allChestsDefaultData->chestsDefData;
    EXPECT_EQ(d->chestImage->sprite.path(), d->GetChestClosedSprite(1).path());
    EXPECT_EQ(d->GetChestClosedSprite(99).path(), chests.front().chestSpriteClosed.path());
    // Twice the wait of the test without a chest, as the chest animation has to finish before Next
    // unlocks.
    seconds(2);
    EXPECT_TRUE(d->nextButton->interactable) << "after the chest animation";
}

TEST_F(LevelCompletedTest, LevelThreeHatchesTheFirstPetOnce) {
    play(3);
    // Makes sure the pet starts unhatched; otherwise the check after the dialog would prove
    // nothing.
    ASSERT_FALSE(SaveFileSystem::LoadPetData().pet.at(0).hatched);
    auto* first = showDialog();
    EXPECT_TRUE(first->isFirstPetUnlockNow);
    EXPECT_EQ(petDialogs(), 1u);
    // Read back through SaveFileSystem, so the hatching and the selection must have been stored
    // and not just shown.
    PetsData pets = SaveFileSystem::LoadPetData();
    EXPECT_TRUE(pets.pet[0].hatched);
    EXPECT_EQ(pets.selectedPetId, 0);
    EXPECT_EQ(eng::preferences(*engine).GetInt(PreferenceKeys::FIRST_PET_UNLOCKED, 0), 1);

    // play does not reset the game state, so this second visit to level 3 finds the pet already
    // hatched.
    play(3);
    auto* again = showDialog();
    EXPECT_FALSE(again->isFirstPetUnlockNow);
    EXPECT_EQ(petDialogs(), 0u);
    play(4);
    EXPECT_FALSE(showDialog()->isFirstPetUnlockNow);
}

TEST_F(LevelCompletedTest, NextLeadsOnToTheLevelTheBonusLevelOrTheMap) {
    struct Case {
        int level;
        bool bonusPassed;
        const char* scene;
        int nextLevel;
        int nextTime;
    };
    test::ShipLevelsUpTo(10);
    // The bonus level set up below is number 1, lasts 45 seconds and follows level 2. Unpassed, it
    // comes next after level 2, with level 1 and time 45; once passed, level 2 leads to Level_3
    // with time 0. Level 10 equals totalNormalLevels, so it leads to the map and the level number
    // stays 10.
    for (auto c : {Case{2, false, "Bonus_Level_1", 1, 45}, Case{2, true, "Level_3", 3, 0}, Case{5, false, "Level_6", 6, 0},
                   Case{10, false, "DashboardScene", 10, 0}}) {
        play(c.level);
        GameManager::totalNormalLevels = 10;
        GameManager::bonusLevels = {GameManager::BonusLevelData{1, 45, 2}};
        // Emptied for each case, so the bonus level passed in the second one does not count for
        // those after it.
        GameManager::gameData.bonusLevels.clear();
        if (c.bonusPassed) GameManager::gameData.bonusLevels.push_back({1});
        eng::Ref<LevelCompleted> d = showDialog();
        seconds(1);
        ASSERT_TRUE(d) << c.level << ": the dialog stays until a button is used";
        d->OnNextClick();
        // Outside a frame a scene that exists loads at once and takes the dialog with it.
        std::string went = d ? d->sceneToLoad : engine.scene().name();
        EXPECT_EQ(went, c.scene) << c.level;
        EXPECT_EQ(GameManager::Level::level, c.nextLevel) << c.level;
        EXPECT_EQ(GameManager::Level::levelTime, c.nextTime) << c.level;
        EXPECT_EQ(GameManager::Level::isBonus, c.nextTime > 0) << c.level;
        if (d) {
            // With the name cleared, a second click that was still acted on would fill it in
            // again.
            d->sceneToLoad.clear();
            d->OnNextClick();
            EXPECT_TRUE(d->sceneToLoad.empty()) << "Next is handled once";
        }
        engine->LoadScene("Demo");  // leave before the requested scene loads
        engine.frames(1);
    }
    test::ShipLevelsUpTo(0);
}

TEST_F(LevelCompletedTest, ReplayAndHomeGoWhereTheySay) {
    play(4);
    eng::Ref<LevelCompleted> d = showDialog();
    d->OnHomeClick();
    EXPECT_FALSE(d) << "the map loads at once outside a frame";
    EXPECT_EQ(engine.scene().name(), "DashboardScene");
    play(4);
    d = showDialog();
    d->OnReplyClick();
    // Outside a frame a shipped level loads at once and takes the dialog with it.
    EXPECT_EQ(d ? d->sceneToLoad : engine.scene().name(), "Level_4");
}

TEST_F(LevelCompletedTest, RateUsAsksOncePerListedLevelAndNeverAfterRating) {
    struct Case {
        int level;
        int lastRated;
        int rated;
        bool withTemplate;
        bool asks;
    };
    // Level 4 asks when it has not asked before, but not when it is already the last level that
    // asked. Level 11 asks although 4 did, unless the player has rated. Level 5 is not on the list
    // and stays silent.
    for (auto c : {Case{4, 0, 0, true, true}, Case{4, 4, 0, true, false}, Case{11, 4, 0, true, true},
                   Case{11, 4, 1, true, false}, Case{5, 0, 0, true, false},
                   // Without its template the prompt still counts as given on this level.
                   Case{18, 11, 0, false, true}}) {
        play(c.level);
        GameManager::totalNormalLevels = 40;
        GameManager::gameData.levels.push_back({c.level, 2, 1, 0, 1, 30, {}});
        eng::preferences(*engine).SetInt(PreferenceKeys::LAST_RATED_ON_LEVEL, c.lastRated);
        eng::preferences(*engine).SetInt(PreferenceKeys::USER_RATED, c.rated);
        eng::Ref<LevelCompleted> d = showDialog();
        if (!c.withTemplate) d->rateUsDialogPrifab = {};
        d->OnNextClick();
        if (c.asks) {
            // The first click is spent on the prompt: no scene is requested yet, but the level is
            // already noted as asked. The second click below then moves on.
            EXPECT_TRUE(d->sceneToLoad.empty()) << c.level;
            EXPECT_EQ(d->rateUsDialog() != nullptr, c.withTemplate) << c.level;
            if (c.withTemplate) {
                EXPECT_NE(d->rateUsDialog()->GetComponent<RateUsDialog>(), nullptr);
            }
            EXPECT_EQ(eng::preferences(*engine).GetInt(PreferenceKeys::LAST_RATED_ON_LEVEL, 0), c.level);
            d->OnNextClick();
        }
        std::string went = d ? d->sceneToLoad : engine.scene().name();
        // With or without a prompt, the way ends at the next level, so level 4 gives Level_5.
        EXPECT_EQ(went, "Level_" + std::to_string(c.level + 1)) << c.level;
        engine->LoadScene("Demo");
        engine.frames(1);
    }
}

TEST_F(LevelCompletedTest, NextAfterTheLastLevelThatShipsLeadsToTheMap) {
    // The last level of data/, whether the map was shown (and lists more) or not.
    const int last = test::LastShippedLevel();
    ASSERT_GT(last, 0);
    // With 0 the map has not counted its levels; with last + 4 the count alone would allow a next
    // level. If the last level were 10, the count would be 14, and Next must still go to the map
    // because there is no level 11 to load.
    for (int mapLevels : {0, last + 4}) {
        play(last);
        GameManager::totalNormalLevels = mapLevels;
        eng::Ref<LevelCompleted> d = showDialog();
        seconds(1);
        ASSERT_TRUE(d);
        d->OnNextClick();
        std::string went = d ? d->sceneToLoad : engine.scene().name();
        EXPECT_EQ(went, "DashboardScene") << mapLevels;
    }
}
