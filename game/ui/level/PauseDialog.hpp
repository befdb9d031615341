#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "game/enemies/GameEnemyControler.hpp"

namespace eng {
class Animator;
class Button;
}  // namespace eng

namespace game {

class LevelAttempt;
class PetAwakeController;

// Covers the level while the player takes a break: every enemy freezes and
// the play-time stopwatch and the pet's experience count stop; physics, the hero and a bonus countdown go on.
class PauseDialog : public GameEnemyControler {
public:
    eng::Ref<eng::Button> replyButton;
    eng::Ref<eng::Animator> anim;
    int currentLevel = 0;
    eng::Ref<LevelAttempt> attempt;
    eng::PrefabRef shopPrifab;
    eng::Ref<PetAwakeController> petAwakeControllerScript;

    void OnResumeClick();
    void OnReplyClick();
    void OnHomeClick();
    void OnShopClick();
    void OnHideAnimationEnd();

    // Until its hide animation ends: a shop opened over it and closed again
    // leaves the enemies frozen.
    bool HoldsEnemiesFrozen() const override { return !hiding_; }
    void Start() override;
    void OnDestroy() override;
    static void Fields(eng::FieldSet& f);

private:
    bool hiding_ = false;
};

}  // namespace game
