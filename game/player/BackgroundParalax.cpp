/*
 * Lays copies of each backdrop sprite side by side, scrolls the camera's own object and shifts the
 * backdrop after it. Start measures the view, builds the tiles and places the far objects. From
 * then on Update moves the camera, and LateUpdate recycles tiles and applies the parallax for the
 * distance moved since the last frame. The old camera position and half-width are overwritten at
 * the very end, because both loops measure against them.
 */
#include "game/player/BackgroundParalax.hpp"

#include <algorithm>
#include <limits>

#include <cmath>
#include <string>

#include "engine/core/Registry.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"

namespace game {

void BackgroundParalax::Fields(eng::FieldSet& f) {
    f("levels", &BackgroundParalax::levels)("choke", &BackgroundParalax::choke)(
        "scrollSpeed", &BackgroundParalax::scrollSpeed)("farObjects", &BackgroundParalax::farObjects);
}

// With the camera at z -10, a layer at z 20 gives 1 - 0.5 = 0.5 and moves half as far as the
// camera; one at z 100 gives 0.9 and almost keeps its place in the view. The cap at 1 stops near
// layers from getting a negative factor.
float BackgroundParalax::ParallaxFactor(float cameraZ, float layerZ) {
    if (layerZ == 0) return 0;
    return 1 - std::min(1.0f, std::fabs(cameraZ / layerZ));
}

// Copies overlap by choke: half-width 9, width 8 and choke 0.5 give 18 / 7.5 = 2.4, rounded up to
// 3. LoadTiles adds one more.
int BackgroundParalax::TileCount(float halfWidth, float width, float choke) {
    const float step = width - choke;
    if (step <= 0) return 0;
    return int(std::ceil(2 * halfWidth / step));
}

float BackgroundParalax::SpriteWidth(const eng::GameObject& o) {
    auto* r = o.GetComponent<eng::SpriteRenderer>();
    return r && r->sprite ? r->bounds().width() : 0;
}

void BackgroundParalax::Start() {
    camera_ = GetComponent<eng::Camera>();
    if (camera_) screenBounds = camera_->ViewportToWorldPoint({1, 1, 0}).xy();
    for (auto& layer : levels)
        if (layer) LoadTiles(*layer);
    lastScreenPosition = transform().position();
    farHalfWidth_ = ViewHalfWidth();
    farShares_.clear();
    for (auto& far : farObjects) {
        const float share = far ? far->transform.position().x : 0;
        // Stored for empty refs too, so that indexes match farObjects.
        farShares_.push_back(share);
        // The object still stands at x = share, hence the subtraction. Share -0.5, half-width 10
        // and camera x 3 shift it by -1.5 to -2, half way to the left edge.
        if (far) far->transform.Translate({lastScreenPosition.x + share * farHalfWidth_ - share, 0, 0});
    }
}

float BackgroundParalax::ViewHalfWidth() const {
    return camera_ ? camera_->orthographicSize * camera_->aspect() : 0;
}

void BackgroundParalax::LoadTiles(eng::GameObject& layer) {
    const float w = SpriteWidth(layer);
    if (w <= choke) return;  // nothing sensible to tile
    const int n = TileCount(screenBounds.x, w, choke);
    const eng::Vec3 at = layer.transform.position();
    for (int i = 0; i <= n; ++i) {
        eng::GameObject* tile = scene().Clone(layer, &layer.transform, true);
        if (!tile) return;
        tile->transform.setPosition({(w - choke) * float(i), at.y, at.z});
        tile->name = layer.name + std::to_string(i);
    }
    // Cleared only after the loop, since the clones take their sprite from the layer.
    if (auto* r = layer.GetComponent<eng::SpriteRenderer>()) r->sprite = {};
}

void BackgroundParalax::Update() {
    eng::Vec3 noVelocity{};
    const eng::Vec3 p = transform().position();
    transform().setPosition(eng::mathf::SmoothDamp(p, {p.x + scrollSpeed, p.y, p.z}, noVelocity, 0.3f,
                                                   std::numeric_limits<float>::infinity(), time().deltaTime()));
}

void BackgroundParalax::Recycle(eng::GameObject& layer) {
    eng::Transform& t = layer.transform;
    if (t.childCount() == 0) return;
    // Child order must stay left to right: LoadTiles creates the tiles that way, and the sibling
    // moves below keep it. At most one tile moves per call.
    eng::Transform* first = t.GetChild(0);
    eng::Transform* last = t.GetChild(t.childCount() - 1);
    const float h = SpriteWidth(last->gameObject()) / 2 - choke;
    const float camX = transform().position().x;
    const eng::Vec3 lp = last->position(), fp = first->position();
    if (camX + screenBounds.x > lp.x + h) {
        first->SetAsLastSibling();
        first->setPosition({lp.x + 2 * h, lp.y, lp.z});
    } else if (camX - screenBounds.x < fp.x - h) {
        last->SetAsFirstSibling();
        last->setPosition({fp.x - 2 * h, fp.y, fp.z});
    }
}

void BackgroundParalax::LateUpdate() {
    const eng::Vec3 cam = transform().position();
    for (auto& ref : levels) {
        eng::GameObject* layer = ref.get();
        if (!layer) continue;
        Recycle(*layer);
        const float f = ParallaxFactor(cam.z, layer->transform.position().z);
        layer->transform.Translate({(cam.x - lastScreenPosition.x) * f, 0, 0});
    }
    // A wider or narrower view (a resize, the idle zoom) keeps each far
    // object at its share of the width.
    const float halfWidth = ViewHalfWidth();
    for (size_t i = 0; i < farObjects.size() && i < farShares_.size(); ++i) {
        eng::GameObject* far = farObjects[i].get();
        if (!far) continue;
        const float f = ParallaxFactor(cam.z, far->transform.position().z);
        // The second term follows the view's width: share -0.5 and a half-width going from 10 to
        // 12 move the object by -1.
        far->transform.Translate({(cam.x - lastScreenPosition.x) * f + farShares_[i] * (halfWidth - farHalfWidth_), 0, 0});
    }
    farHalfWidth_ = halfWidth;
    lastScreenPosition = cam;
}

}  // namespace game

