#pragma once
#include <span>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"

namespace eng {

class Canvas;
class FieldSet;

// An axis-aligned rectangle: lower-left corner and size, y up.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width / 2, y + height / 2}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

// A Vec2 a designer may leave out (a shorthand field applied once loaded).
struct OptionalVec2 {
    bool set = false;
    Vec2 value;
};
struct LoadContext;
void readField(const nlohmann::json& j, OptionalVec2& v, LoadContext& ctx);

// Where content sits inside a rectangle (text alignment, layout groups).
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
std::span<const char* const> enumNames(TextAnchor);
// 0, 0.5 or 1 across (left to right) and down (top to bottom).
inline float anchorAcross(TextAnchor a) { return float(int(a) % 3) * 0.5f; }
inline float anchorDown(TextAnchor a) { return float(int(a) / 3) * 0.5f; }

// The placement of a user-interface object inside its parent's rectangle.
//
// Anchors (0..1 of the parent's size) say which part of the parent the
// rectangle follows; the pivot (0..1 of the own size) is the point that
// anchoredPosition places, relative to the anchors' reference point. Units are
// those of the canvas' reference resolution (1920x1080).
//
// The core Transform stays the object's pose: this component writes the
// pivot's position (relative to the parent's pivot) into the Transform's local
// x and y whenever its rectangle changes, and adopts the Transform's position
// when other code moved it. Scale and rotation are the Transform's own. So a
// user-interface object's world position is in screen pixels, origin at the
// lower-left corner, y up, the same for every canvas.
class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Top, Bottom };

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 anchoredPosition() const;
    Vec2 sizeDelta() const { return sizeDelta_; }
    void setAnchorMin(Vec2 v);
    void setAnchorMax(Vec2 v);
    void setPivot(Vec2 v);
    void setAnchoredPosition(Vec2 v);
    void setSizeDelta(Vec2 v);
    // Both anchors at once (a point when min == max).
    void setAnchors(Vec2 min, Vec2 max);

    // Lower-left and upper-right corners relative to their anchors.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void setOffsetMin(Vec2 v);
    void setOffsetMax(Vec2 v);

    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Places the rectangle `inset` from one edge of the parent with a fixed size
    // (what layout groups do to their children).
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // In the object's own space, relative to the pivot.
    Rect rect() const;
    Vec2 size() const { return rect().size(); }
    // The parent rectangle's size (the canvas' for a canvas' children).
    Vec2 parentSize() const;
    RectTransform* parentRect() const;
    // The nearest canvas above (or on) this object.
    Canvas* canvas() const;

    // Corners in screen pixels (y up): lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(Vec3 out[4]) const;
    Rect worldRect() const;  // the corners' bounding box
    bool ContainsScreenPoint(Vec2 screen) const;
    // A screen point in this rectangle's own space (relative to the pivot).
    Vec2 ScreenToLocal(Vec2 screen) const;

    // Writes the rectangle's placement into the Transform, first adopting a
    // position other code gave the Transform.
    void sync() const;
    // The same for every rectangle from the root down to this one.
    void syncChain() const;

    // While set, reading corners trusts the Transforms as they are (the user
    // interface sets it while it raycasts and draws, right after laying out).
    struct TrustTransforms {
        TrustTransforms() { ++depth_; }
        ~TrustTransforms() { --depth_; }
    };

    static void Fields(FieldSet& f);
    void OnValidate() override;
    void Awake() override;

private:
    Vec2 anchorReference() const;
    void adopt() const;
    void write() const;

    Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
    mutable Vec2 anchoredPosition_{};
    Vec2 sizeDelta_{100, 100};
    OptionalVec2 initialOffsetMin_, initialOffsetMax_;
    mutable Vec2 written_{};
    mutable bool hasWritten_ = false;
    static inline int depth_ = 0;
    // Looked up often while laying out; kept while the parent stays the same.
    mutable Ref<RectTransform> parentCache_;
    mutable const Transform* parentCacheFor_ = nullptr;
    mutable Ref<Canvas> canvasCache_;
    mutable bool canvasChecked_ = false;
    friend class Canvas;
    Canvas* ownCanvas() const;
};

}  // namespace eng
