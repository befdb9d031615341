/*
 * Lets the player flip two audio flags and set the transparency of the controls, and stores each
 * change as it is made. Start brings the widgets in line with the stored slider value and the
 * flags in GameManager::Audio. After that each tap flips its flag, saves both flags and redraws
 * its pair of images. The flags are shared state outside the dialog, so nothing is left to save
 * when it closes.
 */
#include "game/ui/meta/SettingsDialog.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Registry.hpp"
#include "engine/platform/Preferences.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Slider.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/SoundManager.hpp"

void SettingsDialog::Fields(eng::FieldSet& f) {
    f("soundOn", &SettingsDialog::soundOn)("soundOff", &SettingsDialog::soundOff)("musicOn", &SettingsDialog::musicOn)(
        "musicOff", &SettingsDialog::musicOff)("controlsSlider", &SettingsDialog::controlsSlider);
    f.method("OnSoundClick", &SettingsDialog::OnSoundClick)
        .method("OnMusicClick", &SettingsDialog::OnMusicClick)
        .method("OnCloseClick", &SettingsDialog::OnCloseClick)
        .method("OnSliderButtonsChangeValue", &SettingsDialog::OnSliderButtonsChangeValue);
}

void SettingsDialog::Start() {
    // Set without notifying, so that showing the stored value does not count as a change by the
    // player and write it back.
    if (controlsSlider)
        controlsSlider->SetValueWithoutNotify(eng::preferences(scene().engine()).GetFloat(
            PreferenceKeys::CONTROLS_TRANSPARENCY, PreferenceKeys::CONTROLS_TRANSPARENCY_DEFAULT));
    ShowPair(soundOn.get(), soundOff.get(), GameManager::Audio::isSoundOn);
    ShowPair(musicOn.get(), musicOff.get(), GameManager::Audio::isMusicOn);
}

// Exactly one image of a pair is enabled at a time; an image that is not set is skipped.
void SettingsDialog::ShowPair(eng::Image* on, eng::Image* off, bool state) {
    if (on) on->setEnabled(state);
    if (off) off->setEnabled(!state);
}

// The "sound" switch is the background music and "music" the effects, as the
// sound manager reads them.
void SettingsDialog::OnSoundClick() {
    // A reference, so the next line flips the shared flag itself, and the save and the redraw
    // below see the new value.
    auto& audio = GameManager::Audio::isSoundOn;
    audio = !audio;
    // The music flag goes first and the sound flag second, here as in OnMusicClick.
    GameManager::Audio::SaveToPreferences(GameManager::Audio::isMusicOn, audio);
    ShowPair(soundOn.get(), soundOff.get(), audio);
    // The looping track has to be started or stopped by hand; the flag alone would not touch a
    // source that is playing.
    if (auto* sound = SoundManager::instance.get(); sound && sound->audioSource) {
        if (audio)
            sound->audioSource->Play();
        else
            sound->audioSource->Stop();
    }
}

void SettingsDialog::OnMusicClick() {
    GameManager::Audio::isMusicOn = !GameManager::Audio::isMusicOn;
    GameManager::Audio::SaveToPreferences(GameManager::Audio::isMusicOn, GameManager::Audio::isSoundOn);
    ShowPair(musicOn.get(), musicOff.get(), GameManager::Audio::isMusicOn);
}

void SettingsDialog::OnSliderButtonsChangeValue() {
    if (controlsSlider) eng::preferences(scene().engine()).SetFloat(PreferenceKeys::CONTROLS_TRANSPARENCY, controlsSlider->value());
}

void SettingsDialog::OnCloseClick() {
    if (auto* sound = SoundManager::instance.get()) sound->PlayClip(sound->buttonClick, 0.3f);
    // Checked after the click sound: a repeated tap is still heard, but the hide trigger is set
    // once.
    if (closing_) return;
    closing_ = true;
    if (auto* anim = GetComponent<eng::Animator>())
        anim->SetTrigger("hide");
    else
        scene().Destroy(&gameObject());
}
