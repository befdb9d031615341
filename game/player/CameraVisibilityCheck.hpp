#pragma once
#include <array>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Registry.hpp"

namespace eng {
class Camera;
}

namespace game {

// Switches a child off while an estimated box around the object is out of view.
class CameraVisibilityCheck : public eng::Component {
public:
    struct Plane {
        eng::Vec3 normal;  // points into the view volume
        float distance;    // normal·p + distance ≥ 0 inside
    };

    eng::Ref<eng::GameObject> child;
    float howFarToHide = 8;
    eng::Vec3 estimatedSize{};
    bool isObjectActive = true;
    std::array<Plane, 6> frustumPlanes{};

    // The six planes of an orthographic view: centre, half height, aspect, depth range.
    static std::array<Plane, 6> OrthographicPlanes(eng::Vec3 cameraPosition, float size, float aspect, float nearClip,
                                                   float farClip);
    static bool TestPlanesAABB(const std::array<Plane, 6>& planes, eng::Vec3 center, eng::Vec3 size);

    void Start() override;
    void Update() override;

    static void Fields(eng::FieldSet& f);

private:
    eng::Ref<eng::Camera> camera_;
};

}  // namespace game
