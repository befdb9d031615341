#include "game/player/FollowPlayer.hpp"

#include <algorithm>
#include <limits>

#include "engine/anim/Animator.hpp"
#include "engine/assets/TileMap.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Camera.hpp"
#include "game/player/PlayerController.hpp"

namespace game {

void FollowPlayer::Fields(eng::FieldSet& f) {
    f("player", &FollowPlayer::player)("smoothTime", &FollowPlayer::smoothTime)(
        "minCameraPos", &FollowPlayer::minCameraPos)("maxCameraPos", &FollowPlayer::maxCameraPos)(
        "zoomPercentage", &FollowPlayer::zoomPercentage)("zoomOutAnimationDuration",
                                                         &FollowPlayer::zoomOutAnimationDuration)(
        "zoomInAnimationDuration", &FollowPlayer::zoomInAnimationDuration)("lookUp", &FollowPlayer::lookUp)(
        "topBand", &FollowPlayer::topBand);
    f.method("SetMinCamPosition", &FollowPlayer::SetMinCamPosition)
        .method("SetMaxCamPosition", &FollowPlayer::SetMaxCamPosition)
        .method("OnCameraZoomOut", &FollowPlayer::OnCameraZoomOut)
        .method("OnCameraZoomReset", &FollowPlayer::OnCameraZoomReset);
}

void FollowPlayer::Subscribe() {
    if (subscribed_) return;
    subscriptions_ += PlayerController::CameraZoomReset.Listen([this] { OnCameraZoomReset(); });
    subscriptions_ += PlayerController::CameraZoomOut.Listen([this] { OnCameraZoomOut(); });
    subscribed_ = true;
}

void FollowPlayer::Unsubscribe() {
    subscriptions_.clear();
    subscribed_ = false;
}

void FollowPlayer::Start() {
    started_ = true;
    Subscribe();
    isZoominOut = false;
    enablePlayerFollow = true;
    camera_ = GetComponent<eng::Camera>();
    if (auto* anim = gameObject().GetComponentInParent<eng::Animator>()) {
        anim->Play(kIntroState);
        intro_ = anim;
    }
    initialSize = Size();
    // A camera shared by every level finds the hero and the level's edges itself.
    if (!player) player = scene().FindWithTag("Player");
    if (minCameraPos == maxCameraPos) BoundsFromLevel();
}

void FollowPlayer::BoundsFromLevel() {
    const eng::MapObject* level = nullptr;
    for (auto* m : scene().FindObjectsOfType<eng::MapObject>())
        if (m->className == "map") level = m;
    if (!level) return;
    levelOrigin_ = level->transform().position().xy();
    levelSize_ = level->size;
    boundsFromLevel_ = true;
    FitBoundsToView(initialSize);
}

// The bounds depend on the view's size: the window may change size or
// aspect at any frame, and the opening zoom changes the view, so they are
// taken again before each follow step.
void FollowPlayer::FitBoundsToView(float halfHeight) {
    if (!boundsFromLevel_) return;
    const float halfWidth = halfHeight * (camera_ ? camera_->aspect() : 16.0f / 9);
    const float z = transform().position().z;
    const float band = eng::mathf::Clamp01(topBand) * 2 * halfHeight;
    minCameraPos = {levelOrigin_.x + halfWidth, levelOrigin_.y + halfHeight, z};
    maxCameraPos = {levelOrigin_.x + std::max(halfWidth, levelSize_.x - halfWidth),
                    levelOrigin_.y + std::max(halfHeight, levelSize_.y - halfHeight + band), z};
}

// Subscriptions go with the component being enabled; the first come in Start.
void FollowPlayer::OnEnable() {
    if (started_) Subscribe();
}
void FollowPlayer::OnDisable() { Unsubscribe(); }

float FollowPlayer::Size() const { return camera_ ? camera_->orthographicSize : initialSize; }
void FollowPlayer::SetSize(float s) {
    if (camera_) camera_->orthographicSize = s;
}

void FollowPlayer::SetMinCamPosition() { minCameraPos = transform().position(); }
void FollowPlayer::SetMaxCamPosition() { maxCameraPos = transform().position(); }

void FollowPlayer::OnCameraZoomOut() { StartCoroutine(ZoomOut()); }
void FollowPlayer::OnCameraZoomReset() { StartCoroutine(ZoomReturn()); }

void FollowPlayer::LateUpdate() {
    // Any key, button or touch ends the opening at once.
    if (intro_ && (!intro_->isActiveAndEnabled() || !intro_->GetCurrentAnimatorStateInfo().IsName(kIntroState)))
        intro_ = nullptr;
    if (intro_ && eng::Input::of(*this).anyInputDown()) {
        intro_->Play(kIntroState, 1);
        intro_ = nullptr;
    }
    if (!enablePlayerFollow || isZoominOut || !player) return;
    FitBoundsToView(Size());
    const eng::Vec3 here = transform().position();
    const eng::Vec3 hero = player->transform.position() + eng::Vec3{0, lookUp, 0};
    eng::Vec3 p = eng::mathf::SmoothDamp(here, {hero.x, hero.y, here.z}, velocity, smoothTime,
                                         std::numeric_limits<float>::infinity(), time().deltaTime());
    // A new shape of the window shows at once where the view belongs: a glide
    // there would leave the hero off screen for its first frames.
    const float aspect = camera_ ? camera_->aspect() : 0;
    if (aspect != lastAspect_) {
        if (lastAspect_ > 0) {
            p = {hero.x, hero.y, here.z};
            velocity = {};
        }
        lastAspect_ = aspect;
    }
    p.x = eng::mathf::Clamp(p.x, minCameraPos.x, maxCameraPos.x);
    p.y = eng::mathf::Clamp(p.y, minCameraPos.y, maxCameraPos.y);
    p.z = eng::mathf::Clamp(p.z, minCameraPos.z, maxCameraPos.z);
    transform().setPosition(p);
}

FollowPlayer::ZoomPlan FollowPlayer::PlanZoomOut(eng::Vec3 position, float size, float zoomPercentage, float aspect,
                                                eng::Vec3 minPos, eng::Vec3 maxPos) {
    ZoomPlan z;
    z.initialPosition = position;
    z.s0 = size;
    z.aspect = aspect;
    // What the normal view may show: its bounds widened by its own half extents.
    z.shownMin = {minPos.x - size * aspect, minPos.y - size};
    z.shownMax = {maxPos.x + size * aspect, maxPos.y + size};
    // A level smaller than the enlarged view caps the zoom, so nothing beyond it shows.
    const float fits = std::min((z.shownMax.x - z.shownMin.x) / (2 * aspect), (z.shownMax.y - z.shownMin.y) / 2);
    z.target = std::max(size, std::min(size * (1 + zoomPercentage), fits));
    return z;
}

float FollowPlayer::Ease(float t) {
    t = eng::mathf::Clamp01(t);
    return t * t * (3 - 2 * t);
}

FollowPlayer::View FollowPlayer::Fit(const ZoomPlan& z, View v) {
    const float halfW = v.size * z.aspect;
    // Grows in place, pushed off an edge it would cross.
    v.position.x = std::clamp(v.position.x, z.shownMin.x + halfW, std::max(z.shownMin.x + halfW, z.shownMax.x - halfW));
    v.position.y =
        std::clamp(v.position.y, z.shownMin.y + v.size, std::max(z.shownMin.y + v.size, z.shownMax.y - v.size));
    return v;
}

FollowPlayer::View FollowPlayer::ZoomOutStep(const ZoomPlan& z, float t) {
    const float size = z.s0 + (z.target - z.s0) * Ease(t);
    return Fit(z, {z.initialPosition, size});
}

eng::Routine FollowPlayer::ZoomOut() {
    enablePlayerFollow = false;
    initialPosition = transform().position();
    plan_ = PlanZoomOut(initialPosition, Size(), zoomPercentage, camera_ ? camera_->aspect() : 16.0f / 9, minCameraPos,
                        maxCameraPos);
    float elapsed = 0;
    while (elapsed < zoomOutAnimationDuration) {
        if (isZoominOut) {
            StartCoroutine(ZoomReturn());
            co_return;
        }
        const View v = ZoomOutStep(plan_, elapsed / zoomOutAnimationDuration);
        SetSize(v.size);
        transform().setPosition(v.position);
        elapsed += time().deltaTime();
        co_await eng::NextFrame{};
    }
    const View last = ZoomOutStep(plan_, 1);
    SetSize(last.size);
    transform().setPosition(last.position);
}

eng::Routine FollowPlayer::ZoomReturn() {
    isZoominOut = true;
    // Eased from wherever the zoom-out got to; both ends lie inside the bounds,
    // and so does every view between them.
    const eng::Vec3 fromPosition = transform().position();
    const float fromSize = Size();
    float elapsed = 0;
    while (elapsed < zoomInAnimationDuration) {
        const float e = Ease(elapsed / zoomInAnimationDuration);
        transform().setPosition(eng::Vec3::Lerp(fromPosition, initialPosition, e));
        SetSize(fromSize + (initialSize - fromSize) * e);
        elapsed += time().deltaTime();
        co_await eng::NextFrame{};
    }
    transform().setPosition(initialPosition);
    SetSize(initialSize);
    isZoominOut = false;
    enablePlayerFollow = true;
}

}  // namespace game

