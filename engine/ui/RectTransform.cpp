/*
 * Turns anchors, pivot, anchored position and size delta into a rectangle and a local position on
 * the Transform. rect() works the size out on each call from the parent's, climbing until a root
 * canvas or a parent without a RectTransform. The position lives both here and on the Transform,
 * so adopt() first takes over a move made directly on the Transform, then write() stores the
 * computed place. Code that changes the anchors, pivot or size must keep that order.
 */
#include "engine/ui/RectTransform.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/Registry.hpp"
#include "engine/ui/Canvas.hpp"

namespace eng {

// The flag tells a given value of zero from no value at all; OnValidate() relies on it.
void readField(const nlohmann::json& j, OptionalVec2& v, LoadContext& ctx) {
    readField(j, v.value, ctx);
    v.set = true;
}

std::span<const char* const> enumNames(TextAnchor) {
    static const char* names[] = {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                  "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
    return names;
}

static Vec2 lerp2(Vec2 a, Vec2 b, Vec2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
static Vec2 mul2(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform().parent();
    if (!p) return nullptr;
    // The cached parent holds only while the Transform still has the same parent, so reparenting
    // leads to a new lookup. A parent without a RectTransform is not cached, which lets one added
    // later be found.
    if (parentCacheFor_ == p)
        if (RectTransform* c = parentCache_.get()) return c;
    RectTransform* r = p->gameObject().GetComponent<RectTransform>();
    parentCache_ = r;
    parentCacheFor_ = r ? p : nullptr;
    return r;
}

Canvas* RectTransform::ownCanvas() const {
    // The flag remembers a missing canvas too, so rect() does not search the components again on
    // each call.
    if (!canvasChecked_) {
        canvasCache_ = GetComponent<Canvas>();
        canvasChecked_ = true;
    }
    return canvasCache_.get();
}

Canvas* RectTransform::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

Vec2 RectTransform::parentSize() const {
    if (RectTransform* p = parentRect()) return p->rect().size();
    return {};
}

Rect RectTransform::rect() const {
    if (auto* c = ownCanvas(); c && c->isRootCanvas()) {
        Vec2 s = c->size();
        return {-s.x / 2, -s.y / 2, s.x, s.y};
    }
    Vec2 ps = parentSize();
    // Anchors from 0 to 1 in a parent 400 wide with a size delta of -20 give 380. The rectangle is
    // relative to the pivot, so a pivot of 0.5 puts its left edge at -190.
    Vec2 s = mul2(anchorMax_ - anchorMin_, ps) + sizeDelta_;
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

// The point, in the parent's space, from which the anchored position is measured. In a parent
// spanning -200 to 200, anchors 0.25 and 0.75 lie at -100 and 100, and a pivot of 0.5 picks 0.
// Without a parent rectangle it is the origin.
Vec2 RectTransform::anchorReference() const {
    RectTransform* p = parentRect();
    if (!p) return {};
    Rect pr = p->rect();
    Vec2 ps = pr.size();
    Vec2 lo = pr.min() + mul2(anchorMin_, ps);
    Vec2 hi = pr.min() + mul2(anchorMax_, ps);
    return lerp2(lo, hi, pivot_);
}

void RectTransform::adopt() const {
    if (!hasWritten_) return;
    Vec2 cur = transform().localPosition().xy();
    // A parent that changed size does not count as a move: the Transform still holds the written
    // value, so the anchored position stays and write() shifts the object.
    if (cur == written_) return;
    // Someone moved the Transform: its position is now the truth.
    anchoredPosition_ = cur - anchorReference();
    written_ = cur;
}

void RectTransform::write() const {
    Vec2 want = anchorReference() + anchoredPosition_;
    Vec3 cur = transform().localPosition();
    // The z set on the Transform is kept, and an unchanged position is not set again.
    if (!hasWritten_ || cur.x != want.x || cur.y != want.y) transform().setLocalPosition({want.x, want.y, cur.z});
    written_ = want;
    hasWritten_ = true;
}

void RectTransform::sync() const {
    if (auto* c = ownCanvas(); c && c->isRootCanvas()) {
        c->placeOnScreen();
        return;
    }
    adopt();
    write();
}

void RectTransform::syncChain() const {
    if (depth_ > 0) return;
    // World positions depend on the ancestors' Transforms as well, so those are synced first.
    if (RectTransform* p = parentRect()) p->syncChain();
    sync();
}

Vec2 RectTransform::anchoredPosition() const {
    adopt();
    return anchoredPosition_;
}

void RectTransform::setAnchorMin(Vec2 v) {
    // Must come before the new anchor is stored, because adopt() converts an outside move using
    // the anchors that were in force when it happened.
    adopt();
    anchorMin_ = v;
    write();
}
void RectTransform::setAnchorMax(Vec2 v) {
    adopt();
    anchorMax_ = v;
    write();
}
void RectTransform::setAnchors(Vec2 lo, Vec2 hi) {
    adopt();
    anchorMin_ = lo;
    anchorMax_ = hi;
    write();
}
void RectTransform::setPivot(Vec2 v) {
    adopt();
    pivot_ = v;
    write();
}
void RectTransform::setAnchoredPosition(Vec2 v) {
    // No adopt() here: the new value replaces any outside move.
    anchoredPosition_ = v;
    write();
}
void RectTransform::setSizeDelta(Vec2 v) {
    adopt();
    sizeDelta_ = v;
    write();
}

Vec2 RectTransform::offsetMin() const { return anchoredPosition() - mul2(sizeDelta_, pivot_); }
Vec2 RectTransform::offsetMax() const { return anchoredPosition() + mul2(sizeDelta_, Vec2{1, 1} - pivot_); }

// Moves the lower-left corner and leaves the upper-right one in place. With size delta 100, pivot
// 0.5 and position 0 the offsets are -50 and 50; setting -30 gives size delta 80 and position 10,
// so the upper offset is still 10 + 40 = 50.
void RectTransform::setOffsetMin(Vec2 v) {
    Vec2 offset = v - offsetMin();
    adopt();
    sizeDelta_ -= offset;
    anchoredPosition_ += mul2(offset, Vec2{1, 1} - pivot_);
    write();
}
void RectTransform::setOffsetMax(Vec2 v) {
    Vec2 offset = v - offsetMax();
    adopt();
    sizeDelta_ += offset;
    anchoredPosition_ += mul2(offset, pivot_);
    write();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    adopt();
    Vec2 ps = parentSize();
    // Takes off what the anchors already span: 300 wide in a parent of 400 with anchors 0 and 1
    // needs a size delta of -100.
    if (axis == Axis::Horizontal) sizeDelta_.x = size - ps.x * (anchorMax_.x - anchorMin_.x);
    else sizeDelta_.y = size - ps.y * (anchorMax_.y - anchorMin_.y);
    write();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    adopt();
    bool vertical = edge == Edge::Top || edge == Edge::Bottom;
    bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    float anchor = fromEnd ? 1.0f : 0.0f;
    float& amin = vertical ? anchorMin_.y : anchorMin_.x;
    float& amax = vertical ? anchorMax_.y : anchorMax_.x;
    float& sd = vertical ? sizeDelta_.y : sizeDelta_.x;
    float& ap = vertical ? anchoredPosition_.y : anchoredPosition_.x;
    float pv = vertical ? pivot_.y : pivot_.x;
    // With both anchors on one edge the parent's size drops out, so the size delta is the size
    // itself. The other axis is untouched.
    amin = amax = anchor;
    sd = size;
    // From the top or right the position is negative: inset 10, size 50 and pivot 0.5 give -10 -
    // 25 = -35, which puts the top edge at -10.
    ap = fromEnd ? -inset - size * (1 - pv) : inset + size * pv;
    write();
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    syncChain();
    Rect r = rect();
    // Corners go lower-left, upper-left, upper-right, lower-right.
    out[0] = transform().TransformPoint({r.xMin(), r.yMin(), 0});
    out[1] = transform().TransformPoint({r.xMin(), r.yMax(), 0});
    out[2] = transform().TransformPoint({r.xMax(), r.yMax(), 0});
    out[3] = transform().TransformPoint({r.xMax(), r.yMin(), 0});
}

// The upright box around all four corners, so a rotated rectangle reports more than its own size:
// a square of 100 turned by 45 degrees gives about 141.
Rect RectTransform::worldRect() const {
    Vec3 c[4];
    GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 RectTransform::ScreenToLocal(Vec2 screen) const {
    syncChain();
    return transform().InverseTransformPoint({screen.x, screen.y, 0}).xy();
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const { return rect().Contains(ScreenToLocal(screen)); }

// Offsets from data are applied once and then cleared, so a later call does not undo changes made
// since. Each setter preserves the opposite corner, so when both are given both hold.
void RectTransform::OnValidate() {
    if (initialOffsetMin_.set) {
        setOffsetMin(initialOffsetMin_.value);
        initialOffsetMin_.set = false;
    }
    if (initialOffsetMax_.set) {
        setOffsetMax(initialOffsetMax_.value);
        initialOffsetMax_.set = false;
    }
    // Data placement wins over the object's "position": write it now, before
    // an Instantiate call moves the new object.
    hasWritten_ = false;
    write();
}

void RectTransform::Awake() {
    // If a position was already written, a move made on the Transform since then is left for
    // adopt() to pick up.
    if (!hasWritten_) write();
}

void RectTransform::Fields(FieldSet& f) {
    f("anchorMin", &RectTransform::anchorMin_)("anchorMax", &RectTransform::anchorMax_)("pivot", &RectTransform::pivot_);
    f("anchoredPosition", &RectTransform::anchoredPosition_)("sizeDelta", &RectTransform::sizeDelta_);
    // Offsets go into holding fields because turning them into position and size needs the final
    // pivot and size delta; the order of fields in the data then does not matter.
    f("offsetMin", &RectTransform::initialOffsetMin_)("offsetMax", &RectTransform::initialOffsetMax_);
}

}  // namespace eng
