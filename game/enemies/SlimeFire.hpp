#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"

namespace eng {
class Rigidbody2D;
}

namespace game {

// A drop of slime falling from a slime fly; on the ground it becomes a puddle.
class SlimeFire : public eng::Component {
public:
    float slimeFireSpeed = 3;
    // A drop that falls this far without meeting ground (down a pit) is gone.
    float maxFallDistance = 30;
    eng::PrefabRef flySlimePrifab;
    eng::Ref<eng::Rigidbody2D> rb;

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(eng::Collider2D& other) override;

    static void Fields(eng::FieldSet& f);

private:
    bool landed_ = false;
    float startY_ = 0;
};

}  // namespace game
