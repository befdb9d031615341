/*
 * Tests a box around the object against the main camera's view each frame and switches the child
 * only when the result changes.
 */
#include "game/player/CameraVisibilityCheck.hpp"
#include "engine/core/Registry.hpp"

namespace game {

void CameraVisibilityCheck::Fields(eng::FieldSet& f) {
    f("child", &CameraVisibilityCheck::child)("howFarToHide", &CameraVisibilityCheck::howFarToHide);
}

void CameraVisibilityCheck::Start() {
    // Worked out once, so later scaling is not seen: scale (2, 1, 1) and 8 give (16, 8, 8).
    estimatedSize = eng::Vec3::Scale(transform().localScale(), {howFarToHide, howFarToHide, howFarToHide});
    isObjectActive = true;
    camera_ = eng::Camera::main(scene());
}

void CameraVisibilityCheck::Update() {
    if (!camera_) camera_ = eng::Camera::main(scene());
    if (!camera_) return;
    frustumPlanes = camera_->CalculateFrustumPlanes();
    const bool visible = eng::TestPlanesAABB(frustumPlanes, eng::Bounds{transform().position(), estimatedSize});
    if (visible != isObjectActive) {
        if (child) child->SetActive(visible);
        isObjectActive = visible;
    }
}

}  // namespace game

