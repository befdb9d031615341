#pragma once
#include <span>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"

namespace eng {
class Animator;
}

namespace game {

class Enemy;

// The bubble holding a captured enemy until it escapes or the hero pops it.
class EnemyInBubble : public eng::Component {
public:
    enum class BubbleState { NORMAL = 0, PANNIC = 1 };

    eng::Ref<Enemy> enemyInBubble;
    float panicTime = 3;
    float timeUntillEscape = 5;
    BubbleState bubbleState = BubbleState::NORMAL;
    eng::Ref<eng::Animator> animator;
    bool stopUpdate = false;
    // The longest side, in world units, of the trapped picture inside the bubble.
    float trappedFitSize = 1.25f;
    eng::PrefabRef popPrifab;  // the burst the player sees when the bubble goes

    void SetEnemyInBooble(Enemy* enemy);
    void DestroyEnemy();

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(eng::Collider2D& other) override;

    static void Fields(eng::FieldSet& f);

private:
    void Pop();
};

std::span<const char* const> enumNames(EnemyInBubble::BubbleState);

}  // namespace game
