#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Text.hpp"

class Dashboard;

// One regular level's button on the map: its look for passed (with stars),
// next and closed, and starting the level.
class LevelUI : public eng::Component {
public:
    enum class State : int32_t { Passed = 0, Next = 1, Closed = 2 };

    int level = 0;
    eng::Sprite closedSprite;
    eng::Sprite passedSprite;
    eng::Sprite nextSprite;
    eng::Ref<eng::Image> backgroundImage;
    eng::Ref<eng::Image> starsImage;
    eng::Sprite stars0;
    eng::Sprite stars1;
    eng::Sprite stars2;
    eng::Sprite stars3;
    eng::Ref<eng::Text> levelText;
    State state = State::Closed;
    eng::Ref<Dashboard> dashboard;
    // A closed level answers a tap: the button shakes and the lock clicks.
    eng::AudioClipRef lockedSound;
    float lockedShakeSeconds = 0.35f;
    float lockedShakeDistance = 14;  // reference pixels, either side

    bool shaking() const { return shaking_; }

    void Start() override;

    void OnLevelClick();
    void SetState(State st);
    void SetStars(int numStars);

    static void Fields(eng::FieldSet& f);

private:
    eng::Routine ShakeLocked();
    bool shaking_ = false;
};

inline std::span<const char* const> enumNames(LevelUI::State) {
    static constexpr std::array<const char*, 3> names{"Passed", "Next", "Closed"};
    return names;
}
