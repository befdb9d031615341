#include "game/player/CameraVisibilityCheck.hpp"

#include <cmath>

#include "engine/render/Camera.hpp"

namespace game {

void CameraVisibilityCheck::Fields(eng::FieldSet& f) {
    f("child", &CameraVisibilityCheck::child)("howFarToHide", &CameraVisibilityCheck::howFarToHide);
}

std::array<CameraVisibilityCheck::Plane, 6> CameraVisibilityCheck::OrthographicPlanes(eng::Vec3 c, float size,
                                                                                       float aspect, float nearClip,
                                                                                       float farClip) {
    const float hw = size * aspect;
    // The camera looks along +z from its position.
    return {{
        {{1, 0, 0}, -(c.x - hw)},
        {{-1, 0, 0}, c.x + hw},
        {{0, 1, 0}, -(c.y - size)},
        {{0, -1, 0}, c.y + size},
        {{0, 0, 1}, -(c.z + nearClip)},
        {{0, 0, -1}, c.z + farClip},
    }};
}

bool CameraVisibilityCheck::TestPlanesAABB(const std::array<Plane, 6>& planes, eng::Vec3 center, eng::Vec3 size) {
    const eng::Vec3 e = size * 0.5f;
    for (const Plane& p : planes) {
        // The box corner farthest along the plane's normal.
        const float reach = std::fabs(p.normal.x) * e.x + std::fabs(p.normal.y) * e.y + std::fabs(p.normal.z) * e.z;
        const float dist = p.normal.x * center.x + p.normal.y * center.y + p.normal.z * center.z + p.distance;
        if (dist + reach < 0) return false;
    }
    return true;
}

void CameraVisibilityCheck::Start() {
    estimatedSize = eng::Vec3::Scale(transform().localScale(), {howFarToHide, howFarToHide, howFarToHide});
    isObjectActive = true;
    camera_ = eng::Camera::main();
}

void CameraVisibilityCheck::Update() {
    if (!camera_) camera_ = eng::Camera::main();
    if (!camera_) return;
    const eng::Camera& cam = *camera_;
    frustumPlanes = OrthographicPlanes(cam.transform().position(), cam.orthographicSize(), cam.aspect(),
                                       cam.nearClipPlane(), cam.farClipPlane());
    const bool visible = TestPlanesAABB(frustumPlanes, transform().position(), estimatedSize);
    if (visible != isObjectActive) {
        if (child) child->SetActive(visible);
        isObjectActive = visible;
    }
}

}  // namespace game

TAMBERLO_COMPONENT_NAMED(game::CameraVisibilityCheck, CameraVisibilityCheck);
