#pragma once
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace game {

// Butterflies resting until the hero comes by; then they flutter off along
// their path and are gone with their container at its end.
class FlyingBugs : public eng::Component {
public:
    std::vector<eng::Ref<eng::GameObject>> waypoints;
    float moveSpeed = 2;
    int waypointIndex = 0;
    bool flying = false;

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(eng::Collider2D& other) override;

    static void Fields(eng::FieldSet& f);
};

}  // namespace game
