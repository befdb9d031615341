#pragma once
#include <vector>

#include "engine/core/Object.hpp"
#include "game/enemies/Enemy.hpp"

namespace eng {
class Rigidbody2D;
}

namespace game {

// A spinning blade that may travel along waypoints, as a loop or as a line.
class EnemyCircularSaw : public Enemy {
public:
    bool isCircleMoving = false;
    bool isStatic = false;
    float speedMoving = 2;
    float speedRotate = 300;
    std::vector<eng::Ref<eng::GameObject>> waypoints;
    eng::Ref<eng::GameObject> bodyTransform;
    eng::Ref<eng::Rigidbody2D> rb;
    bool moveRight = false;
    int waypointIndex = 0;
    int rorateLeft = 1;

    void MoveCircle();
    void MoveLine();

    void Start() override;
    void Update() override;

    static void Fields(eng::FieldSet& f);

private:
    // Moves toward the current waypoint; true when the saw stands on it.
    bool StepTowardWaypoint();
};

}  // namespace game
