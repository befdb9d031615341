// Level 3 played with the keys, its chest taken; the level-completed dialog
// hands the chest over, the chest dialog deals its cards, the saves hold
// them, and the card sets scene shows them.
#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "CardsFixture.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Graphic.hpp"
#include "game/cards/CardsUIScript.hpp"
#include "game/cards/ChestOpenDialog.hpp"
#include "game/cards/SetsUIScript.hpp"
#include "game/player/Player.hpp"
#include "game/ui/level/LevelCompleted.hpp"

using namespace cardstest;
namespace fs = std::filesystem;

TEST_F(CardsTest, ChestTakenInALevelEndsUpInTheCardSets) {
    // Level 2 passed before: its card set is open, nothing collected yet.
    SetsData opened;
    opened.sets = {{1, 0, false}};
    SaveFileSystem::SaveSetsData(opened);
    GameManager::EnsureInitialized();
    GameManager::Level::level = 3;
    engine->loadSceneNow("Level_3");
    engine.frames(1);

    // The plain run of level 3 with a double jump onto the chest's ledge on the way.
    std::ifstream in(fs::path(TAMBERLO_TEST_DIR) / "fixtures/levels_content/Level_3_chest_play.json");
    const auto script = nlohmann::json::parse(in);
    auto* input = engine->system<eng::InputSystem>();
    ASSERT_NE(input, nullptr);
    input->loadScript(script, "Level_3_chest_play.json");
    int last = 0;
    for (const auto& ev : script) last = std::max(last, ev["frame"].get<int>());

    game::ChestOpenDialog* chest = nullptr;
    int chestTaken = -1;
    for (int f = 0; f < last + 600 && !chest; ++f) {
        engine.frames(1);
        if (game::Player::Instance && game::Player::Instance->collectedChestID != -1)
            chestTaken = game::Player::Instance->collectedChestID;
        chest = engine.scene().FindObjectOfType<game::ChestOpenDialog>();
    }
    ASSERT_NE(chestTaken, -1) << "the run takes the level's chest";
    ASSERT_NE(engine.scene().FindObjectOfType<game::LevelCompleted>(), nullptr);
    ASSERT_NE(chest, nullptr) << "the level-completed dialog opens the chest";
    EXPECT_EQ(chest->currentChestId, chestTaken);

    // Drawn and saved before the first card flies.
    const size_t numCards = size_t(chest->currentChestDefData->numCards);
    ASSERT_EQ(chest->generatedCardsDefData.size(), numCards);
    const CardsData onDisk = SaveFileSystem::LoadCardData();
    std::set<int> distinct;
    int copies = 0;
    for (const auto& c : onDisk.cards) {
        distinct.insert(c.cardID);
        copies += c.numCards;
        EXPECT_GE(c.cardID, 101);
        EXPECT_LE(c.cardID, 108) << "only the open set gives cards";
    }
    EXPECT_EQ(size_t(copies), numCards);
    EXPECT_EQ(SaveFileSystem::LoadSetData().sets.at(0).totalColectedCards, int(distinct.size()));

    for (int f = 0; f < 60 * 10 && !chest->allowTabOnScreen; ++f) engine.frames(1);
    ASSERT_TRUE(chest->allowTabOnScreen);
    EXPECT_EQ(chest->dealtCards().size(), numCards);

    // The dialog's sets button leads to the collection.
    tap(*chest->setButtonGO);
    engine.frames(2);
    ASSERT_EQ(engine.scene().name(), "CardSetsScene");
    auto* sets = engine.scene().FindObjectOfType<game::SetsUIScript>();
    ASSERT_NE(sets, nullptr);
    eng::GameObject& forest = *sets->tiles().at(0);
    EXPECT_EQ(textOf(forest, "Unlocked/Progress/Text"), std::to_string(distinct.size()) + " / 8");

    tap(*child(forest, "Unlocked/Image"));
    auto* panel = sets->panelSetCards->GetComponent<game::CardsUIScript>();
    ASSERT_TRUE(panel && sets->panelSetCards->activeInHierarchy());
    int faceUp = 0;
    for (eng::Transform* c : panel->cardsParent->transform.children())
        if (child(c->gameObject(), "Image")->GetComponent<eng::Image>()->sprite.path() != "art/cards/card_closed.svg")
            ++faceUp;
    EXPECT_EQ(size_t(faceUp), distinct.size());
}
