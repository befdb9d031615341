/*
 * Checks the game's SoundManager against a headless engine whose null audio device records each
 * start instead of making sound. The fixture builds the engine, loads a scene and places the
 * manager from its prefab; tests then call the manager and read the device's records, volumes and
 * playing clips. The on/off switches and SoundManager::instance are static, so they are shared by
 * everything in the process rather than held by one engine. The last test leaves the manager aside
 * and renders the whole clip library, measuring peaks and loop joins.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Assets.hpp"
#include "engine/core/Engine.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/SoundManager.hpp"
#include "support/TestEngine.hpp"

namespace fs = std::filesystem;

namespace {

// The game's own data: the SoundManager prefab and every clip of data/audio.
class SoundManagerTest : public ::testing::Test {
protected:
    // options() reads the scratch folder while the engine is being constructed, which works
    // because scratch is declared before engine and members are built in that order.
    SoundManagerTest() : engine(test::gameDefinition(), options()) {
        device = eng::AudioSystem::of(engine)->nullDevice();
        engine.loadSceneNow("Demo");
    }
    // Each test has its own data folder: ctest runs them side by side.
    fs::path dataDir() const { return scratch.path(); }
    eng::EngineOptions options() const {
        eng::EngineOptions o;
        o.headless = true;
        o.dataDir = dataDir();
        return o;
    }
    // Each call builds another copy of the prefab, which is how a test gets a second manager into
    // the scene.
    SoundManager* place() {
        eng::GameObject* o =
            engine.buildObject(nlohmann::json{{"prefab", "prefabs/core/SoundManager.json"}}, "scenes/Demo.json");
        return o->GetComponent<SoundManager>();
    }
    // Adds up the music flags of the records, so it counts how often music was started, not
    // whether it still plays.
    int musicStarts() const {
        int n = 0;
        for (auto& r : device->records()) n += r.music;
        return n;
    }

    // Must stay above engine: it has to exist before the engine is built and be destroyed after
    // it.
    test::TempDir scratch;
    eng::Engine engine;
    eng::NullAudioDevice* device = nullptr;
};

// Pairs a clip name with a pointer to the member that should hold it, so one loop can check all
// the references.
struct ClipMember {
    const char* name;
    eng::AudioClipRef SoundManager::*member;
};
// The strings are compared with the names of the loaded clips, so a spelling such as "jupm" has to
// match the clip file and not the dictionary. The table's length also sets the smallest library
// size that the last test accepts.
const ClipMember kClips[] = {
    {"buttonClick", &SoundManager::buttonClick},         {"coinCollect", &SoundManager::coinCollect},
    {"keyCollect", &SoundManager::keyCollect},           {"chestCollect", &SoundManager::chestCollect},
    {"powerupCollect", &SoundManager::powerupCollect},   {"powerupUse", &SoundManager::powerupUse},
    {"vulcanoeFly", &SoundManager::vulcanoeFly},         {"freezeCollect", &SoundManager::freezeCollect},
    {"mushroomCollect", &SoundManager::mushroomCollect}, {"lostLife", &SoundManager::lostLife},
    {"levelFailed", &SoundManager::levelFailed},         {"bonusTimer", &SoundManager::bonusTimer},
    {"bonusPassed", &SoundManager::bonusPassed},         {"levelPassed", &SoundManager::levelPassed},
    {"jupm", &SoundManager::jupm},                       {"fire", &SoundManager::fire},
    {"doorOpen", &SoundManager::doorOpen},               {"enemyCatch", &SoundManager::enemyCatch},
    {"enemyCollect", &SoundManager::enemyCollect},       {"enemyRelease", &SoundManager::enemyRelease},
    {"secretArea", &SoundManager::secretArea},           {"wallBreak", &SoundManager::wallBreak},
    {"waterSplash", &SoundManager::waterSplash},         {"beeFlyAway", &SoundManager::beeFlyAway},
    {"butterflyFlyAway", &SoundManager::butterflyFlyAway}, {"ladyBugRun", &SoundManager::ladyBugRun},
    {"itemPurchased", &SoundManager::itemPurchased},     {"upgradeUp", &SoundManager::upgradeUp},
    {"petMeal", &SoundManager::petMeal},                 {"petUseXp", &SoundManager::petUseXp},
    {"chestOpen", &SoundManager::chestOpen},             {"cardOpen", &SoundManager::cardOpen},
    {"setCompleted", &SoundManager::setCompleted},
};

// Scales to full range: a sample of -32768 gives exactly 1.0, 32767 just under it, and an empty
// list 0.
double peakOf(const std::vector<int16_t>& s) {
    int peak = 0;
    for (int16_t v : s) peak = std::max(peak, std::abs(int(v)));
    return peak / 32768.0;
}

}  // namespace

TEST_F(SoundManagerTest, ThePrefabWiresEveryClipAndBothSources) {
    SoundManager* sm = place();
    ASSERT_NE(sm, nullptr);
    for (const ClipMember& c : kClips) {
        SCOPED_TRACE(c.name);
        const eng::AudioClipRef& clip = sm->*c.member;
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip.name(), c.name);
        // A short effect or a jingle, not a test tone of some arbitrary length, and not silent.
        EXPECT_GT(clip->length(), 0.04);
        EXPECT_LT(clip->length(), 7.0);
        EXPECT_GT(peakOf(clip->samples()), 0.5);
    }
    ASSERT_TRUE(sm->audioSource);
    // The music source must be the AudioSource that GetComponent finds on the manager's own
    // object; the effect source only has to be a different one.
    EXPECT_EQ(sm->audioSource.get(), sm->GetComponent<eng::AudioSource>());
    EXPECT_TRUE(sm->audioSource->music);
    EXPECT_TRUE(sm->audioSource->loop);
    EXPECT_FALSE(sm->audioSource->playOnAwake);  // the switch decides, in PlayBackgroundMusic
    const eng::AudioClip& music = *sm->audioSource->clip.get();
    EXPECT_TRUE(music.isMusic());
    EXPECT_GE(music.length(), 30.0);
    ASSERT_TRUE(sm->effectSource);
    EXPECT_NE(sm->effectSource.get(), sm->audioSource.get());
    // Building the prefab must not start a sound by itself.
    EXPECT_TRUE(device->records().empty());
}

TEST_F(SoundManagerTest, EffectsAndMusicFollowTheirOwnSwitches) {
    struct Case {
        bool isMusicOn, isSoundOn;
        bool effectSounds, musicSounds;
    };
    // isMusicOn switches the effects, isSoundOn the music.
    const Case cases[] = {{true, true, true, true}, {false, true, false, true}, {true, false, true, false},
                          {false, false, false, false}};
    SoundManager* sm = place();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "isMusicOn " << c.isMusicOn << ", isSoundOn " << c.isSoundOn);
        // Playing music is not started a second time, so music left over from the previous case
        // would leave this one without a start to count. Stopping comes first, then the records
        // are cleared.
        sm->audioSource->Stop();
        device->clearRecords();
        GameManager::Audio::isMusicOn = c.isMusicOn;
        GameManager::Audio::isSoundOn = c.isSoundOn;
        sm->PlayBackgroundMusic();
        sm->PlayClip(sm->coinCollect, 0.2f);
        EXPECT_EQ(device->countStarted("coinCollect"), c.effectSounds ? 1 : 0);
        EXPECT_EQ(device->countStarted("backgroundMusic"), c.musicSounds ? 1 : 0);
        EXPECT_EQ(sm->audioSource->isPlaying(), c.musicSounds);
        if (c.effectSounds) {
            // The effect is played after the music, so the last record is the effect even when
            // both sound.
            EXPECT_FLOAT_EQ(device->records().back().volume, 0.2f);
            EXPECT_FALSE(device->records().back().music);
        }
    }
}

TEST_F(SoundManagerTest, TurningEffectsOffLeavesTheMusicPlaying) {
    SoundManager* sm = place();
    sm->PlayBackgroundMusic();
    GameManager::Audio::isMusicOn = false;
    sm->PlayClip(sm->jupm, 0.25f);
    sm->PlayClip(sm->fire, 0.5f);
    // The single record is the music's start; with isMusicOn false the two PlayClip calls add
    // nothing.
    EXPECT_EQ(device->records().size(), 1u);
    EXPECT_TRUE(sm->audioSource->isPlaying());
}

TEST_F(SoundManagerTest, PlayingTheMusicAgainDoesNotRestartIt) {
    SoundManager* sm = place();
    sm->PlayBackgroundMusic();
    for (int i = 0; i < 90; ++i) engine.step();
    sm->PlayBackgroundMusic();
    // The second call comes 90 steps later, while the music is still playing, and must not leave a
    // second start in the records.
    EXPECT_EQ(musicStarts(), 1);
    EXPECT_TRUE(sm->audioSource->isPlaying());
}

TEST_F(SoundManagerTest, EffectsOverlap) {
    SoundManager* sm = place();
    sm->PlayClip(sm->coinCollect, 0.2f);
    sm->PlayClip(sm->coinCollect, 0.2f);
    sm->PlayClip(sm->keyCollect, 0.5f);
    // The same clip played twice counts as two voices, so a later effect does not cut off an
    // earlier one.
    EXPECT_EQ(device->playingClips().size(), 3u);
}

TEST_F(SoundManagerTest, ASecondSceneKeepsTheFirstManagerAndItsMusic) {
    SoundManager* first = place();
    EXPECT_EQ(SoundManager::instance.get(), first);
    first->PlayBackgroundMusic();
    engine.step();

    engine.loadSceneNow("Demo");
    ASSERT_TRUE(SoundManager::instance);
    EXPECT_EQ(SoundManager::instance.get(), first);
    // Held as a Ref because the duplicate is about to be destroyed: the Ref then tests false,
    // where a plain pointer would dangle.
    eng::Ref<SoundManager> copy = place();
    EXPECT_EQ(SoundManager::instance.get(), first);
    // The duplicate is checked after a step, by which time its removal has been carried out.
    engine.step();
    EXPECT_FALSE(copy);  // it removed itself
    EXPECT_TRUE(first->audioSource->isPlaying());
    EXPECT_EQ(musicStarts(), 1);
    EXPECT_EQ(engine.scene().FindObjectsOfType<SoundManager>().size(), 1u);
}

TEST(SoundManagerLifetime, TheInstanceGoesWithItsEngine) {
    eng::EngineOptions o;
    o.headless = true;
    test::TempDir scratch;
    o.dataDir = scratch.path();
    {
        // The inner block ends the engine's life before the final check, while the scratch folder
        // lives on until the test ends.
        eng::Engine e(test::gameDefinition(), o);
        e.loadSceneNow("Demo");
        e.buildObject(nlohmann::json{{"prefab", "prefabs/core/SoundManager.json"}}, "scenes/Demo.json");
        EXPECT_TRUE(SoundManager::instance);
    }
    EXPECT_FALSE(SoundManager::instance);
}

TEST(GameSounds, EveryClipRendersAndEveryLoopIsSeamless) {
    eng::ClipLibrary& lib = eng::ClipLibrary::forDataRoot(eng::Assets::defaultRoot());
    lib.refresh();
    // The table has 33 effects; the one added is the background music, which is not in it.
    ASSERT_GE(lib.all().size(), std::size(kClips) + 1);
    for (const eng::AudioClipRef& clip : lib.all()) {
        SCOPED_TRACE(clip.name());
        const auto& s = clip->samples();
        ASSERT_EQ(s.size(), clip->frames() * size_t(clip->channels()));
        EXPECT_GT(peakOf(s), 0.2);
        // Only a looping song has a join to measure. For an effect get_if gives null, and a song
        // with loop off is left out too.
        auto* music = std::get_if<eng::MusicDef>(&clip->definition().body);
        if (!music || !music->loop) continue;
        // The jump from the last sample back to the first is no bigger than
        // the clip's own ordinary steps.
        std::vector<int> steps;
        // Samples are interleaved in stereo, so a stride of 2 compares each left sample with the
        // left sample before it.
        for (size_t i = 2; i < s.size(); i += 2) steps.push_back(std::abs(s[i] - s[i - 2]));
        std::sort(steps.begin(), steps.end());
        // Takes the step at 99.9 percent of the sorted list, so a few rare large jumps cannot
        // loosen the bound: with 100000 steps that is index 99900. The sample at size - 2 is the
        // left one of the last frame.
        EXPECT_LE(std::abs(s[0] - s[s.size() - 2]), steps[steps.size() * 999 / 1000]);
    }
}
