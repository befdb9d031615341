#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "game/level/HeroContacts.hpp"

namespace eng {
class Animator;
}

namespace game {

// A block that holds the hero for a moment after he lands on it, then
// crumbles away under him. It sits on a child of the object it removes.
class BreakingBlock : public eng::Component {
public:
    float breakTimeSec = 1.5f;
    eng::Ref<eng::Animator> anim;
    bool startCounting = false;
    float currentBreakingTime = 0;

    // Animation callbacks of the break: where it falls apart, and its end.
    void OnStartFailingAnimation();
    void OnBreakAnimationEnd();

    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(const eng::Collision2D& collision) override;
    void OnCollisionStay2D(const eng::Collision2D& collision) override;

    static void Fields(eng::FieldSet& f);

private:
    void NoticeLanding(const eng::Collision2D& collision);
    bool broken_ = false;  // counts once: a block that started breaking never restarts
};

}  // namespace game
