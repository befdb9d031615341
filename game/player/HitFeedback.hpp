#pragma once
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"

namespace eng {
class SpriteRenderer;
}

namespace game {

class Player;

// What the player sees when the hero is hit and while he is safe: the hero
// winces and blinks red for a moment after losing a life, and the shield bubble
// flickers in its last second so its end does not come as a surprise.
class HitFeedback : public eng::Component {
public:
    eng::Color flashColor{1, 0.35f, 0.35f, 1};
    float flashSeconds = 0.6f;
    int flashCount = 3;
    float fadedAlpha = 0.35f;         // the hero between the red flashes
    float shieldWarnSeconds = 1;      // the shield flickers when this much is left
    float shieldBlinksPerSecond = 8;
    std::string hurtTrigger = "hurt";  // the animator's trigger of the short hurt pose

    static void Fields(eng::FieldSet& f);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    bool flashing() const { return flashing_; }

private:
    void Subscribe();
    void OnHit();
    eng::Routine Flash();
    eng::SpriteRenderer* heroSprite();
    eng::SpriteRenderer* shieldSprite();

    eng::Ref<Player> player_;
    eng::Subscriptions subscriptions_;
    bool started_ = false, subscribed_ = false, flashing_ = false;
    float shieldClock_ = 0;
};

}  // namespace game
