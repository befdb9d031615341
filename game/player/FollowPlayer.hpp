#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"

namespace eng {
class Animator;
class Camera;
}

namespace game {

// On the level camera: follows the hero inside bounds; zooms out while he
// stands idle and glides back when he moves.
class FollowPlayer : public eng::Component {
public:
    eng::Ref<eng::GameObject> player;
    float smoothTime = 0.15f;
    eng::Vec3 minCameraPos{};
    eng::Vec3 maxCameraPos{};
    float zoomPercentage = 0.3f;
    float zoomOutAnimationDuration = 1.5f;
    float zoomInAnimationDuration = 0.6f;
    // The view is framed on a point this far above the hero (world units), so he
    // sees more of what lies above him than of the ground beneath his feet.
    float lookUp = 0;
    // The share of the view's height at its top that the HUD's bar covers: the
    // camera may rise that far past the level's top, so nothing of the level
    // has to sit behind the bar (when the bounds come from the level map).
    float topBand = 0;
    eng::Vec3 velocity{};
    eng::Vec3 initialPosition{};
    float initialSize = 5;
    bool isZoominOut = false;
    bool enablePlayerFollow = true;

    void OnCameraZoomOut();
    void OnCameraZoomReset();
    void SetMinCamPosition();
    void SetMaxCamPosition();

    // One zoom-out, planned when it begins: it eases from the normal size to
    // the target and back, and the enlarged view never shows more than the
    // normal view could (the bounds widened by its half extents).
    struct ZoomPlan {
        eng::Vec3 initialPosition;
        float s0 = 0, target = 0, aspect = 1;
        eng::Vec2 shownMin, shownMax;
    };
    static ZoomPlan PlanZoomOut(eng::Vec3 position, float size, float zoomPercentage, float aspect, eng::Vec3 minPos,
                                eng::Vec3 maxPos);
    struct View {
        eng::Vec3 position;
        float size;
    };
    // The view at progress t (0..1) of the zoom-out.
    static View ZoomOutStep(const ZoomPlan& plan, float t);
    // Slow at both ends.
    static float Ease(float t);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    static void Fields(eng::FieldSet& f);

private:
    eng::Subscriptions subscriptions_;
    eng::Routine ZoomOut();
    eng::Routine ZoomReturn();
    // Bounds that keep the view inside the level map, for cameras without their own.
    void BoundsFromLevel();
    void FitBoundsToView(float halfHeight);
    static constexpr const char* kIntroState = "LevelStartCameraAnim";
    void Subscribe();
    void Unsubscribe();
    float Size() const;
    void SetSize(float s);

    static View Fit(const ZoomPlan& plan, View v);

    eng::Ref<eng::Camera> camera_;
    // The opening animation while it plays.
    eng::Ref<eng::Animator> intro_;
    ZoomPlan plan_;
    bool subscribed_ = false;
    bool started_ = false;
    // The level map's rectangle, when the bounds come from it.
    bool boundsFromLevel_ = false;
    eng::Vec2 levelOrigin_{}, levelSize_{};
    float lastAspect_ = 0;
};

}  // namespace game
