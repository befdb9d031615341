// From a fresh data directory: level 3 passed with the scripted play hatches
// the first pet; it is fed in the pets scene; level 1 played with it awake
// ends with its experience in the pool on disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Clock.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/SaveFileSystem.hpp"
#include "game/pets/PetAwakeController.hpp"
#include "game/pets/PetsSceneUI.hpp"
#include "game/ui/level/LevelCompleted.hpp"
#include "game/ui/level/PetUnlockedDialog.hpp"
#include "support/TestEngine.hpp"

namespace fs = std::filesystem;

namespace {

// Plays a level with its scripted keys until a `T` shows up.
template <class T>
T* PlayUntil(test::TestEngine& e, int level, int extraFrames) {
    GameManager::Level::level = level;
    GameManager::Level::levelTime = 0;
    GameManager::Level::isBonus = false;
    e->loadSceneNow("Level_" + std::to_string(level));
    const std::string file = "Level_" + std::to_string(level) + "_play.json";
    std::ifstream in(fs::path(TAMBERLO_TEST_DIR) / "fixtures/levels_content" / file);
    auto script = nlohmann::json::parse(in);
    // The script counts frames from the level's start; the engine counts from its own.
    const int start = int(e->time().frameCount());
    int last = 0;
    for (auto& ev : script) {
        last = std::max(last, ev["frame"].get<int>());
        ev["frame"] = ev["frame"].get<int>() + start;
    }
    e->system<eng::InputSystem>()->loadScript(script, file);
    for (int f = 0; f < last + extraFrames; ++f) {
        e.frames(1);
        if (T* t = e.scene().FindObjectOfType<T>()) return t;
    }
    return nullptr;
}

}  // namespace

TEST(PetsEndToEnd, HatchFeedPlayAndFindTheExperienceOnDisk) {
    GameManager::Reset();
    test::TestEngine e;
    SaveFileSystem::SetDataPath(e.dataDir());
    SaveFileSystem::SetSyncMode(eng::SyncMode::Immediate);
    GameManager::EnsureInitialized();
    ASSERT_EQ(SaveFileSystem::LoadPetData().selectedPetId, -1);

    // Level 3: the door opens on the result, which hatches the first pet.
    auto* unlocked = PlayUntil<game::PetUnlockedDialog>(e, 3, 600);
    ASSERT_NE(unlocked, nullptr) << "passing level 3 shows the new pet";
    PetsData hatched = SaveFileSystem::LoadPetData();
    EXPECT_TRUE(hatched.pet[0].hatched);
    EXPECT_EQ(hatched.selectedPetId, 0);
    EXPECT_EQ(hatched.totalUnusedXP, 0) << "no pet went along in level 3";
    unlocked->OnCollectPetClick();
    e.frames(3);
    ASSERT_EQ(e.scene().name(), "PetsScene");

    // The pets scene points at the free meal once; feeding wakes the pet.
    auto* ui = e.scene().FindObjectOfType<game::PetsSceneUI>();
    ASSERT_NE(ui, nullptr);
    e.frames(2);
    EXPECT_EQ(ui->petName->text, "Biscuit");
    EXPECT_TRUE(ui->feedArrow->activeSelf());
    ASSERT_TRUE(ui->freeMealAvaliable);
    ui->OnUseFreeMealClick();
    e.frames(2);
    EXPECT_TRUE(ui->IsPetActive(0));

    // Level 1 with Biscuit awake the whole way.
    auto* done = PlayUntil<game::LevelCompleted>(e, 1, 600);
    ASSERT_NE(done, nullptr) << "the scripted play of level 1 reaches the door";
    e.frames(2);
    auto* pets = e.scene().FindObjectOfType<game::PetAwakeController>();
    ASSERT_NE(pets, nullptr);
    EXPECT_GT(pets->petXpOnLevel, 10) << "one XP per second of the play";
    EXPECT_EQ(done->petXPCollected->text, std::to_string(pets->petXpOnLevel));
    EXPECT_EQ(SaveFileSystem::LoadPetData().totalUnusedXP, pets->petXpOnLevel);
    GameManager::Reset();
}
