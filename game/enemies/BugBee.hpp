#pragma once
#include <span>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace game {

// A resting bee that, touched by the hero, flies off along its path, hovers
// there a while and comes back to rest.
class BugBee : public eng::Component {
public:
    enum class State { FlyAway = 0, Return = 1, Fly = 2 };

    std::vector<eng::Ref<eng::GameObject>> waypoints;
    float moveSpeed = 3;
    int waypointIndex = 0;
    eng::Vec3 beeStartPos;
    State beeState = State::Fly;

    eng::Routine BeeReturnTimer(int seconds);

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(eng::Collider2D& other) override;

    static void Fields(eng::FieldSet& f);
};

std::span<const char* const> enumNames(BugBee::State);

}  // namespace game
