#pragma once
#include <span>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/ui/RectTransform.hpp"

namespace eng {

class FieldSet;

// Space kept free inside a layout group's rectangle.
struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};
// { "left": 10, "right": 10, "top": 5, "bottom": 5 }, [left, right, top, bottom] or one number.
void readField(const nlohmann::json& j, RectOffset& v, LoadContext& ctx);

// Sizes a child asks of its layout group (a value below 0 means "no opinion").
class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
    static void Fields(FieldSet& f);
};

// Places the active children of its object.
class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Sizes along an axis (0 across, 1 up), from the children.
    virtual float minSize(int axis) = 0;
    virtual float preferredSize(int axis) = 0;
    virtual float flexibleSize(int /*axis*/) { return 0; }
    // Sets the children's rectangles along one axis.
    virtual void setLayout(int axis) = 0;

    std::vector<RectTransform*> rectChildren() const;
    static void Fields(FieldSet& f);

protected:
    RectTransform* rect() const { return GetComponent<RectTransform>(); }
    float startOffset(int axis, float requiredSpaceWithoutPadding) const;
    static void setChildAlongAxis(RectTransform& child, int axis, float pos, float size);
    static void setChildAlongAxis(RectTransform& child, int axis, float pos);
};

// Rows made from templates: equal cells filled row by row (or column by column).
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 cellSize{100, 100};
    Vec2 spacing{};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    float minSize(int axis) override;
    float preferredSize(int axis) override;
    void setLayout(int axis) override;
    static void Fields(FieldSet& f);

private:
    int columnsThatFit() const;
};
std::span<const char* const> enumNames(GridLayoutGroup::Corner);
std::span<const char* const> enumNames(GridLayoutGroup::Axis);
std::span<const char* const> enumNames(GridLayoutGroup::Constraint);

// Children side by side (horizontal) or stacked from the top (vertical).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false, childControlHeight = false;
    bool childForceExpandWidth = true, childForceExpandHeight = true;

    float minSize(int axis) override { return calc(axis).min; }
    float preferredSize(int axis) override { return calc(axis).preferred; }
    float flexibleSize(int axis) override { return calc(axis).flexible; }
    void setLayout(int axis) override;
    static void Fields(FieldSet& f);

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    struct Sizes {
        float min = 0, preferred = 0, flexible = 0;
    };
    Sizes calc(int axis);
    Sizes childSizes(RectTransform& child, int axis, bool control, bool forceExpand) const;
    bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

// Sizes its own rectangle to what its content asks (text, a layout group).
class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    void apply(int axis);
    static void Fields(FieldSet& f);
};
std::span<const char* const> enumNames(ContentSizeFitter::FitMode);

// What a layout asks of one rectangle, from whatever is on it.
struct LayoutUtility {
    static float GetMinSize(RectTransform& rt, int axis);
    static float GetPreferredSize(RectTransform& rt, int axis);
    static float GetFlexibleSize(RectTransform& rt, int axis);
};

struct LayoutRebuilder {
    // Runs fitters and layout groups of the branch at once (they also run
    // every frame before the pointer is routed and before drawing).
    static void ForceRebuildLayoutImmediate(RectTransform& root);
};

}  // namespace eng
