#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"

namespace eng {
class Animator;
}

namespace game {

// The tile layer that covers a secret area. The hero bumps into it, it fades
// away and shows what it hid; the HUD records the find.
class SecretAreaTileMap : public eng::Component {
public:
    using OnPlayerFindSecretArea = eng::Event<>::Handler;
    static inline eng::Event<> PlayerFindSecretArea;

    eng::Ref<eng::Animator> anim;
    bool playerTouchSecretArea = false;

    // Animation callback at the end of "hide".
    void OnHideAnimationEnd();

    void Start() override;
    void OnCollisionEnter2D(const eng::Collision2D& collision) override;

    static void Fields(eng::FieldSet& f);
};

}  // namespace game
