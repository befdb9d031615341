/*
 * Computes how large UI canvases are drawn and where they sit, and combines group settings along
 * the parent chain. A root canvas derives its scale from the screen and reference sizes, nested
 * canvases take the root's, and size() and placeOnScreen() build on that scale. Awake places the
 * canvas, while enabling and disabling report it to the UiSystem if there is one. The CanvasGroup
 * queries keep no state: each call climbs from the object towards the scene root.
 */
#include "engine/ui/Canvas.hpp"

#include <cmath>

#include "engine/core/Registry.hpp"
#include "engine/ui/Lookup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiSystem.hpp"

namespace eng {

std::span<const char* const> enumNames(Canvas::ScreenMatchMode) {
    // Static, so the returned span stays valid after the call.
    static const char* names[] = {"Expand", "Shrink", "MatchWidthOrHeight", "ConstantPixelSize"};
    return names;
}

// The nearest canvas on a parent of `t`.
static Canvas* canvasAbove(const Transform& t) {
    // Starts at the parent, so a canvas on `t` itself is not found.
    for (const Transform* p = t.parent(); p; p = p->parent())
        if (auto* c = uiGet<Canvas>(p->gameObject())) return c;
    return nullptr;
}

Vec2 Canvas::screenSize() const { return UiSystem::screenSizeOf(scene().engine()); }

float Canvas::scale() const {
    if (!isRootCanvas()) {
        Canvas* root = canvasAbove(transform());
        return root ? root->scale() : 1.0f;
    }
    Vec2 s = screenSize();
    // Keeps zero or negative sizes away from the divisions and logarithms below.
    if (s.x <= 0 || s.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    // With a 1600x1800 screen and an 800x600 reference these are 2 and 3, so Expand gives 2 and
    // Shrink gives 3.
    float sx = s.x / referenceResolution.x, sy = s.y / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand: return std::min(sx, sy);
        case ScreenMatchMode::Shrink: return std::max(sx, sy);
        case ScreenMatchMode::MatchWidthOrHeight: {
            // Averaged in log space so halving one side and doubling the other cancel out.
            float t = mathf::Clamp01(matchWidthOrHeight);
            // At t = 0 only the width counts, at 1 only the height. For sx = 2, sy = 0.5 and t =
            // 0.5 the exponents 1 and -1 cancel and give 1, where a plain average would give 1.25.
            return std::exp2(std::log2(sx) * (1 - t) + std::log2(sy) * t);
        }
        // A factor of zero or less falls back to 1, which also keeps size() from dividing by zero.
        case ScreenMatchMode::ConstantPixelSize: return scaleFactor > 0 ? scaleFactor : 1;
    }
    return 1;
}

Vec2 Canvas::size() const {
    float s = scale();
    // The screen measured in canvas units: 1920x1080 at scale 2 is 960x540.
    return screenSize() / s;
}

bool Canvas::isRootCanvas() const {
    Transform* p = transform().parent();
    return !p || !canvasAbove(transform());
}

int Canvas::effectiveSortingOrder() const {
    // Climbs from canvas to canvas until one is a sorting root and uses that one's order; if none
    // is, the result is 0.
    for (const Canvas* c = this; c;) {
        if (c->isSortingRoot()) return c->sortingOrder;
        Transform* p = c->transform().parent();
        c = p ? canvasAbove(c->transform()) : nullptr;
    }
    return 0;
}

void Canvas::placeOnScreen() {
    if (!isRootCanvas()) return;
    Vec2 s = screenSize();
    float k = scale();
    Vec3 want{s.x / 2, s.y / 2, 0};
    Transform& t = transform();
    Vec3 parentScale = t.parent() ? t.parent()->lossyScale() : Vec3{1, 1, 1};
    // Divides out the parent's scale so the canvas ends up at k overall: k = 2 under a parent
    // scaled by 4 gives 0.5. A zero parent scale counts as 1 to avoid dividing by zero.
    Vec3 scale{k / (parentScale.x ? parentScale.x : 1), k / (parentScale.y ? parentScale.y : 1), 1};
    // Each setter runs only on a difference, so a canvas already in place is not touched.
    if (t.position() != want) t.setPosition(want);
    if (t.localScale() != scale) t.setLocalScale(scale);
    if (t.rotation().x != 0 || t.rotation().y != 0 || t.rotation().z != 0) t.setRotation(Quat::identity());
}

void Canvas::Awake() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) rt = gameObject().AddComponent<RectTransform>();
    rt->canvasChecked_ = false;
    placeOnScreen();
}

void Canvas::OnEnable() {
    if (auto* ui = UiSystem::of(scene().engine())) ui->canvasEnabled(*this);
}
void Canvas::OnDisable() {
    if (auto* ui = UiSystem::of(scene().engine())) ui->canvasDisabled(*this);
}

void Canvas::Fields(FieldSet& f) {
    f("sortingOrder", &Canvas::sortingOrder)("overrideSorting", &Canvas::overrideSorting);
    f("referenceResolution", &Canvas::referenceResolution)("screenMatchMode", &Canvas::screenMatchMode);
    f("matchWidthOrHeight", &Canvas::matchWidthOrHeight)("scaleFactor", &Canvas::scaleFactor);
}

// --- groups ------------------------------------------------------------------

static std::vector<CanvasGroup*> groupsOn(const GameObject& o) {
    std::vector<CanvasGroup*> out;
    // Disabled groups are included, so callers must test enabled() themselves; groups being
    // destroyed are left out.
    for (auto& c : o.components())
        if (isExactly<CanvasGroup>(*c) && !c->isDestroying()) out.push_back(static_cast<CanvasGroup*>(c.get()));
    return out;
}

// Multiplies the alphas of the enabled groups on the object and its parents: 0.5 under 0.5 gives
// 0.25. A group with ignoreParentGroups still counts itself and the others on its object, and the
// climb ends after that object. Without groups the result is 1.
float CanvasGroup::alphaOf(const GameObject& o) {
    float a = 1;
    for (const Transform* t = &o.transform; t; t = t->parent()) {
        bool stop = false;
        for (auto* g : groupsOn(t->gameObject())) {
            if (!g->enabled()) continue;
            a *= g->alpha;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return a;
}

// One enabled group that is not interactable decides the answer, unless a group below it has
// ignoreParentGroups and ends the climb first. Disabled groups neither refuse nor stop it.
bool CanvasGroup::interactableOf(const GameObject& o) {
    for (const Transform* t = &o.transform; t; t = t->parent()) {
        bool stop = false;
        for (auto* g : groupsOn(t->gameObject())) {
            if (!g->enabled()) continue;
            if (!g->interactable) return false;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return true;
}

// Follows the same climb as interactableOf, with blocksRaycasts as the deciding flag; an object
// under no group blocks raycasts.
bool CanvasGroup::blocksRaycastsOf(const GameObject& o) {
    for (const Transform* t = &o.transform; t; t = t->parent()) {
        bool stop = false;
        for (auto* g : groupsOn(t->gameObject())) {
            if (!g->enabled()) continue;
            if (!g->blocksRaycasts) return false;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return true;
}

void CanvasGroup::Fields(FieldSet& f) {
    f("alpha", &CanvasGroup::alpha)("interactable", &CanvasGroup::interactable);
    f("blocksRaycasts", &CanvasGroup::blocksRaycasts)("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

void RectMask2D::Fields(FieldSet&) {}

}  // namespace eng
