/*
 * Runs AudioSource components in a headless engine and checks what reaches the null device, which
 * records the sounds started and tracks those still playing. Tests take a speaker from the
 * engine's scene or a prefab, call the source, step frames and then ask the source or the device.
 * With steps of 1/60 s, frame counts stand for playing time, so the end of a clip is tested
 * shortly before and shortly after it falls due.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "support/TestEngine.hpp"

using eng::AudioSource;

namespace {

// A headless engine on the test data (blip: a 0.2 s effect, tune: a 2 s song).
class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() : engine(test::gameDefinition(), options()) {
        audio = eng::AudioSystem::of(engine);
        device = audio->nullDevice();
    }
    // Static because the constructor calls it to build engine, before the fixture's members exist.
    static eng::EngineOptions options() {
        eng::EngineOptions o;
        o.headless = true;
        o.assetsDir = TAMBERLO_TEST_DIR "/audio/data";
        return o;
    }
    AudioSource* speaker(const char* clip) {
        auto* s = engine.scene().CreateObject("Speaker")->AddComponent<AudioSource>();
        s->clip = audio->clip(clip);
        return s;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step();
    }

    eng::Engine engine;
    eng::AudioSystem* audio = nullptr;
    eng::NullAudioDevice* device = nullptr;
};

}  // namespace

TEST_F(AudioSourceTest, HeadlessEnginesPlayOnTheNullDevice) {
    ASSERT_NE(device, nullptr);
    EXPECT_STREQ(audio->device().name(), "null");
    // Headless starts read the definitions but leave rendering until samples are wanted.
    EXPECT_FALSE(audio->clip("tune")->rendered());
    EXPECT_NEAR(audio->clip("tune")->length(), 2.0, 1e-6);
}

TEST_F(AudioSourceTest, PlayIsRecordedAndEndsWithTheClip) {
    AudioSource* s = speaker("blip");
    s->volume = 0.3f;
    frames(2);
    s->Play();
    ASSERT_EQ(device->records().size(), 1u);
    const eng::AudioRecord& r = device->records()[0];
    EXPECT_EQ(r.clip, "blip");
    EXPECT_FLOAT_EQ(r.volume, 0.3f);
    EXPECT_FALSE(r.music);
    EXPECT_FALSE(r.loop);
    EXPECT_EQ(r.frame, 2u);
    EXPECT_TRUE(s->isPlaying());
    frames(11);  // 11/60 s < 0.2 s
    EXPECT_TRUE(s->isPlaying());
    // 13/60 s is about 0.217 s, past the 0.2 s clip. The exact end at frame 12 is left out, where
    // rounding could decide.
    frames(2);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, LoopingMusicPlaysOnUntilStopped) {
    AudioSource* s = speaker("tune");
    s->loop = true;
    s->music = true;
    s->Play();
    // 600 frames are 10 s, five rounds of the 2 s song.
    frames(600);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_TRUE(device->musicPlaying());
    EXPECT_TRUE(device->records()[0].music);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FALSE(device->musicPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsButOneShotsOverlap) {
    AudioSource* s = speaker("tune");
    s->Play();
    s->Play();
    EXPECT_EQ(device->playingClips(), std::vector<std::string>{"tune"});

    auto blip = audio->clip("blip");
    s->volume = 0.5f;
    s->PlayOneShot(blip, 0.4f);
    s->PlayOneShot(blip, 0.4f);
    EXPECT_EQ(device->countStarted("blip"), 2);
    EXPECT_FLOAT_EQ(device->records().back().volume, 0.2f);  // the source's volume times the shot's
    EXPECT_EQ(device->playingClips().size(), 3u);
    // One-shots do not count as the source playing its clip.
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(device->playingClips(), (std::vector<std::string>{"blip", "blip"}));
}

TEST_F(AudioSourceTest, DisablingOrDestroyingSilencesEverythingItStarted) {
    AudioSource* s = speaker("tune");
    s->loop = true;
    s->Play();
    s->PlayOneShot(audio->clip("blip"));
    s->gameObject().SetActive(false);
    EXPECT_TRUE(device->playingClips().empty());
    s->Play();  // a disabled source plays nothing
    // The two are the tune and the blip from before; the refused Play adds no record.
    EXPECT_EQ(device->records().size(), 2u);

    s->gameObject().SetActive(true);
    s->Play();
    engine.scene().Destroy(&s->gameObject());
    // Destroying is checked after a step, unlike SetActive(false) above, whose effect is expected
    // at once.
    frames(1);
    EXPECT_TRUE(device->playingClips().empty());
}

TEST_F(AudioSourceTest, VolumeChangesReachWhatPlays) {
    AudioSource* s = speaker("tune");
    s->Play();
    s->volume = 0.25f;
    frames(1);
    ASSERT_EQ(device->playingClips().size(), 1u);
    // The device keeps what the source asked for.
    eng::VoiceId id = 1;
    // The fixture makes a fresh engine for each test, so the one voice started here has the first
    // id.
    EXPECT_FLOAT_EQ(device->volumeOf(id), 0.25f);
}

TEST_F(AudioSourceTest, PauseAndTheApplicationGoingAwayHoldTheClip) {
    AudioSource* s = speaker("blip");
    s->Play();
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    // 30 frames are 0.5 s, longer than the whole blip, so a clip that ran on would be over.
    frames(30);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());  // it did not run on while paused

    engine.setApplicationPaused(true);
    EXPECT_FALSE(s->isPlaying());
    frames(30);
    engine.setApplicationPaused(false);
    EXPECT_TRUE(s->isPlaying());
    // Both pauses came before any frame was played, so the full 0.2 s is left: 11 frames fall
    // short of it, 13 pass it.
    frames(11);
    EXPECT_TRUE(s->isPlaying());
    frames(2);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, APrefabSourcePlaysOnAwake) {
    engine.loadSceneNow("Empty");
    eng::GameObject* o = engine.buildObject(nlohmann::json{{"prefab", "prefabs/Speaker.json"}}, "scenes/Empty.json");
    auto* s = o->GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->clip.name(), "tune");
    // Nothing here calls Play or steps a frame: building the object is what starts the sound.
    EXPECT_TRUE(s->isPlaying());
    ASSERT_EQ(device->records().size(), 1u);
    EXPECT_TRUE(device->records()[0].music);
    EXPECT_TRUE(device->records()[0].loop);
    EXPECT_FLOAT_EQ(device->records()[0].volume, 0.4f);
    // A scene change takes the source, and its sound, away.
    engine.loadSceneNow("Empty");
    // Asks the device, since s points to a component that the scene change has removed.
    EXPECT_FALSE(device->musicPlaying());
}
