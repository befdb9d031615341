#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace eng {
class Image;
class Slider;
}  // namespace eng

// The map's settings: the two audio switches, saved at each tap, and the
// transparency of the in-level control buttons, saved while the slider moves.
class SettingsDialog : public eng::Component {
public:
    eng::Ref<eng::Image> soundOn;
    eng::Ref<eng::Image> soundOff;
    eng::Ref<eng::Image> musicOn;
    eng::Ref<eng::Image> musicOff;
    eng::Ref<eng::Slider> controlsSlider;

    void Start() override;
    void OnSoundClick();
    void OnMusicClick();
    void OnCloseClick();
    void OnSliderButtonsChangeValue();

    static void Fields(eng::FieldSet& f);

private:
    void ShowPair(eng::Image* on, eng::Image* off, bool state);
    bool closing_ = false;
};
