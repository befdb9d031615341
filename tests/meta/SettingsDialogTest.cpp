/*
 * Opens the settings dialog from its prefab and checks that the sound and music switches and the
 * controls slider reach the preferences as soon as they change. The handlers are called directly,
 * and the result is read from the static audio flags, the stored keys and the switch images. A
 * second dialog opened after the first has closed must show the stored values.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/platform/Preferences.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Slider.hpp"
#include "game/core/GameManager.hpp"
#include "game/ui/meta/SettingsDialog.hpp"
#include "support/TestEngine.hpp"

namespace {

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameManager::Reset();
        GameManager::EnsureInitialized();
        // Brings the static audio flags in line with this engine's preferences before a dialog
        // reads them.
        GameManager::Audio::LoadFromPreferences();
    }
    void TearDown() override { GameManager::Reset(); }
    eng::GameObject* open(const char* prefab) {
        auto* o = engine->scene().Instantiate(eng::PrefabRef{engine->assets().prefab(prefab)});
        // One frame lets the new dialog start before a test looks at it.
        engine.frames(1);
        return o;
    }
    // Looks at whether the Image is enabled, not whether its object is active. The path must
    // exist, as the result of Find is used unchecked.
    bool shown(eng::GameObject* dialog, const char* path) {
        return dialog->transform.Find(path)->gameObject().GetComponent<eng::Image>()->enabled();
    }
    void seconds(double s) { engine.frames(int(s * 60 + 0.5)); }
    test::TestEngine engine;
};

TEST_F(DialogTest, SettingsSwitchesAndSliderAreSavedAtOnce) {
    eng::GameObject* d = open("prefabs/ui/meta/SettingsDialog.json");
    auto* settings = d->GetComponent<SettingsDialog>();
    auto* slider = settings->controlsSlider.get();
    ASSERT_NE(slider, nullptr);
    EXPECT_FLOAT_EQ(slider->value(), 0.8f) << "the default with no key";
    EXPECT_TRUE(shown(d, "Panel/Music/Switch/On"));
    EXPECT_FALSE(shown(d, "Panel/Music/Switch/Off"));
    EXPECT_TRUE(shown(d, "Panel/Sounds/Switch/On"));

    auto& prefs = eng::preferences(*engine);
    // The sound state is drawn under Panel/Music and the music state under Panel/Sounds, so the
    // paths below cross over.
    settings->OnSoundClick();
    EXPECT_FALSE(GameManager::Audio::isSoundOn);
    // Each default is the opposite of the expected value, so a key that was never written fails
    // the check.
    EXPECT_EQ(prefs.GetInt("sound", 1), 0);
    EXPECT_EQ(prefs.GetInt("music", 0), 1);
    EXPECT_FALSE(shown(d, "Panel/Music/Switch/On"));
    EXPECT_TRUE(shown(d, "Panel/Music/Switch/Off"));

    settings->OnMusicClick();
    EXPECT_FALSE(GameManager::Audio::isMusicOn);
    EXPECT_EQ(prefs.GetInt("music", 1), 0);
    EXPECT_EQ(prefs.GetInt("sound", 1), 0);
    EXPECT_TRUE(shown(d, "Panel/Sounds/Switch/Off"));

    slider->setValue(0.45f);  // as a drag does: the bound handler saves it
    EXPECT_FLOAT_EQ(prefs.GetFloat("controls_transparency"), 0.45f);

    // The Ref can be tested after the dialog is destroyed, which the raw pointer d cannot.
    eng::Ref<eng::GameObject> closing = d;
    settings->OnCloseClick();
    seconds(1);
    EXPECT_TRUE(!closing || closing->isDestroying());

    // Opened again, it shows what was saved.
    eng::GameObject* again = open("prefabs/ui/meta/SettingsDialog.json");
    EXPECT_FLOAT_EQ(again->GetComponent<SettingsDialog>()->controlsSlider->value(), 0.45f);
    EXPECT_TRUE(shown(again, "Panel/Music/Switch/Off"));
    EXPECT_TRUE(shown(again, "Panel/Sounds/Switch/Off"));
}

}  // namespace
