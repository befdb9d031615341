#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "game/level/HeroContacts.hpp"

namespace game {

class PlayerController;

// A platform circling a centre. The hero touching it becomes its child, so
// he rides along wherever it goes.
class CirclePlatform : public eng::Component {
public:
    eng::Ref<eng::GameObject> rotationCenter;
    float rotationRadius = 2;  // world units
    float angularSpeed = 2;    // radians per second
    float posX = 0, posY = 0;  // last position
    float angle = 0;           // radians, in [0, 2π)

    // Where the platform is at an angle, and the angle one frame on; the
    // orbit is the same at every frame rate and has no jump where it wraps.
    static eng::Vec2 OrbitPoint(eng::Vec2 centre, float radius, float angle);
    static float Advance(float angle, float angularSpeed, float dt);

    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(const eng::Collision2D& collision) override;
    void OnCollisionExit2D(const eng::Collision2D& collision) override;
    void OnDisable() override;

    static void Fields(eng::FieldSet& f);

private:
    void Release();
    eng::Ref<eng::GameObject> rider_;
    eng::Vec2 startCentre_{};
    eng::Ref<PlayerController> grounded_;  // the hero it counts as grounded
    HeroContacts contacts_;
};

}  // namespace game
