#pragma once
#include <array>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/render/Camera.hpp"

namespace game {

// Switches a child off while an estimated box around the object is out of view.
class CameraVisibilityCheck : public eng::Component {
public:
    eng::Ref<eng::GameObject> child;
    float howFarToHide = 8;
    eng::Vec3 estimatedSize{};
    bool isObjectActive = true;
    std::array<eng::Plane, 6> frustumPlanes{};

    void Start() override;
    void Update() override;

    static void Fields(eng::FieldSet& f);

private:
    eng::Ref<eng::Camera> camera_;
};

}  // namespace game
