/*
 * Works out and writes the sizes and positions of interface rectangles that are governed by layout
 * groups and size fitters. A rebuild walks the branch once for widths and then once for heights,
 * because a flexible grid's row count depends on the width it was given. Parents run before
 * children, so sizes settle from the top down. A group learns what a child wants through
 * LayoutUtility, which may in turn ask a group on that child, and places it by an inset from its
 * own left or top edge. Child lists and sizes are gathered afresh on each call.
 */
#include "engine/ui/Layout.hpp"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Registry.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Lookup.hpp"

namespace eng {

// Names stand in enumerator order. The array is static because the returned span only points at
// its storage.
std::span<const char* const> enumNames(GridLayoutGroup::Corner) {
    static const char* n[] = {"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"};
    return n;
}
std::span<const char* const> enumNames(GridLayoutGroup::Axis) {
    static const char* n[] = {"Horizontal", "Vertical"};
    return n;
}
std::span<const char* const> enumNames(GridLayoutGroup::Constraint) {
    static const char* n[] = {"Flexible", "FixedColumnCount", "FixedRowCount"};
    return n;
}
std::span<const char* const> enumNames(ContentSizeFitter::FitMode) {
    static const char* n[] = {"Unconstrained", "MinSize", "PreferredSize"};
    return n;
}

// One number sets all four sides, so 8 gives 8 everywhere. The object form changes just the sides
// it names and leaves the others at the value v already had, while an array must have exactly four
// entries.
void readField(const nlohmann::json& j, RectOffset& v, LoadContext& ctx) {
    if (j.is_number()) {
        float f = j.get<float>();
        v = {f, f, f, f};
    } else if (j.is_array() && j.size() == 4) {
        readField(j[0], v.left, ctx);
        readField(j[1], v.right, ctx);
        readField(j[2], v.top, ctx);
        readField(j[3], v.bottom, ctx);
    } else if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "left") readField(it.value(), v.left, ctx);
            else if (it.key() == "right") readField(it.value(), v.right, ctx);
            else if (it.key() == "top") readField(it.value(), v.top, ctx);
            else if (it.key() == "bottom") readField(it.value(), v.bottom, ctx);
            else ctx.fail("unknown side \"" + it.key() + "\"");
        }
    } else {
        ctx.fail("expected { \"left\", \"right\", \"top\", \"bottom\" } or [left, right, top, bottom]");
    }
}

static float& at(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
// This overload is the one that takes temporaries such as rect().size(), which cannot bind to a
// non-const reference.
static float at(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

void LayoutElement::Fields(FieldSet& f) {
    f("ignoreLayout", &LayoutElement::ignoreLayout)("minWidth", &LayoutElement::minWidth)("minHeight", &LayoutElement::minHeight);
    f("preferredWidth", &LayoutElement::preferredWidth)("preferredHeight", &LayoutElement::preferredHeight);
    f("flexibleWidth", &LayoutElement::flexibleWidth)("flexibleHeight", &LayoutElement::flexibleHeight);
}

// --- what a rectangle asks ------------------------------------------------------

static LayoutGroup* groupOn(const GameObject& o) {
    // Exact classes are compared, so a new group class, or a subclass of one listed here, is
    // ignored by the layout until it is added to this list.
    return uiGetAny<LayoutGroup, GridLayoutGroup, HorizontalLayoutGroup, VerticalLayoutGroup>(o);
}

// A disabled element counts as absent, so the size queries fall through to the group or the
// graphics.
static LayoutElement* elementOf(RectTransform& rt) {
    auto* e = uiGet<LayoutElement>(rt.gameObject());
    return e && e->enabled() ? e : nullptr;
}
static LayoutGroup* groupOf(RectTransform& rt) {
    auto* g = groupOn(rt.gameObject());
    return g && g->enabled() ? g : nullptr;
}

// The element's own value wins over the group, and 0 is a real answer: minWidth 0 hides whatever
// the group's children need. Graphics contribute no minimum.
float LayoutUtility::GetMinSize(RectTransform& rt, int axis) {
    if (auto* e = elementOf(rt)) {
        float v = axis == 0 ? e->minWidth : e->minHeight;
        if (v >= 0) return v;
    }
    if (auto* g = groupOf(rt)) return g->minSize(axis);
    return 0;
}

// Sources are tried in the order element, group, graphics, and the first one with an answer ends
// the search. An element's preference cannot undercut the minimum: preferredWidth 80 with minWidth
// 100 gives 100.
float LayoutUtility::GetPreferredSize(RectTransform& rt, int axis) {
    if (auto* e = elementOf(rt)) {
        float v = axis == 0 ? e->preferredWidth : e->preferredHeight;
        if (v >= 0) return std::max(v, GetMinSize(rt, axis));
    }
    if (auto* g = groupOf(rt)) return std::max(g->preferredSize(axis), g->minSize(axis));
    std::vector<Graphic*> graphics;
    graphicsOf(rt.gameObject(), graphics);
    // With several graphics on one object, the first enabled one that reports a size decides;
    // sizes are not combined.
    for (auto* gr : graphics) {
        Vec2 p;
        if (gr->enabled() && gr->preferredSize(p)) return std::max(at(p, axis), GetMinSize(rt, axis));
    }
    return GetMinSize(rt, axis);
}

// The result is a weight for sharing out spare space, not a length: a child with 2 gets twice the
// extra of a child with 1.
float LayoutUtility::GetFlexibleSize(RectTransform& rt, int axis) {
    if (auto* e = elementOf(rt)) {
        float v = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
        if (v >= 0) return v;
    }
    if (auto* g = groupOf(rt)) return g->flexibleSize(axis);
    return 0;
}

// --- groups -------------------------------------------------------------------------

std::vector<RectTransform*> LayoutGroup::rectChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* t : transform().children()) {
        GameObject& g = t->gameObject();
        // A skipped child takes no cell and no spacing, so the others close the gap.
        if (!g.activeInHierarchy() || g.isDestroying()) continue;
        auto* rt = uiGet<RectTransform>(g);
        if (!rt) continue;
        if (auto* e = uiGet<LayoutElement>(g); e && e->enabled() && e->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

float LayoutGroup::startOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    float available = at(rect()->rect().size(), axis);
    float surplus = available - required;
    float align = axis == 0 ? anchorAcross(childAlignment) : anchorDown(childAlignment);
    return (axis == 0 ? padding.left : padding.top) + surplus * align;
}

// For axis 1, pos is measured down from the top edge although y points up. The call also pins the
// child's anchors on this axis to that edge, replacing the ones it had.
void LayoutGroup::setChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}
void LayoutGroup::setChildAlongAxis(RectTransform& child, int axis, float pos) {
    // The size is read before the anchors move, so a child stretched by its anchors keeps its
    // present size as a fixed one.
    setChildAlongAxis(child, axis, pos, at(child.rect().size(), axis));
}

void LayoutGroup::Fields(FieldSet& f) { f("padding", &LayoutGroup::padding)("childAlignment", &LayoutGroup::childAlignment); }

// --- grid ---------------------------------------------------------------------------

int GridLayoutGroup::columnsThatFit() const {
    float width = rect()->rect().width;
    // A row of n cells has n - 1 gaps, so one spacing is added before dividing: a width of 320
    // with cells of 100 and gaps of 10 gives 330 / 110 = 3. The 0.001 keeps rounding from losing a
    // column that fits exactly.
    return std::max(1, int(std::floor((width - padding.horizontal() + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
}

float GridLayoutGroup::minSize(int axis) {
    int n = int(rectChildren().size());
    if (axis == 0) {
        // A fixed row count rounds the columns up: five children in two rows need (5 + 1) / 2 = 3.
        // A flexible grid can shrink to a single column.
        int cols = constraint == Constraint::FixedColumnCount ? constraintCount
                   : constraint == Constraint::FixedRowCount  ? (n + constraintCount - 1) / std::max(1, constraintCount)
                                                              : 1;
        return padding.horizontal() + (cellSize.x + spacing.x) * cols - spacing.x;
    }
    return preferredSize(1);
}

float GridLayoutGroup::preferredSize(int axis) {
    int n = int(rectChildren().size());
    int k = std::max(1, constraintCount);
    if (axis == 0) {
        // A flexible grid aims at a near square: ten children give ceil(3.16) = 4 columns.
        int cols = constraint == Constraint::FixedColumnCount ? k
                   : constraint == Constraint::FixedRowCount  ? (n + k - 1) / k
                                                              : int(std::ceil(std::sqrt(float(n))));
        // An empty grid still counts as one cell, which keeps the trailing spacing subtraction
        // from eating into the padding.
        cols = std::max(cols, 1);
        return padding.horizontal() + (cellSize.x + spacing.x) * cols - spacing.x;
    }
    // The flexible case reads the grid's current width, so the width pass must have run before
    // this height means anything.
    int rows = constraint == Constraint::FixedColumnCount ? (n + k - 1) / k
               : constraint == Constraint::FixedRowCount  ? k
                                                          : (n + columnsThatFit() - 1) / columnsThatFit();
    rows = std::max(rows, 1);
    return padding.vertical() + (cellSize.y + spacing.y) * rows - spacing.y;
}

void GridLayoutGroup::setLayout(int axis) {
    auto kids = rectChildren();
    int n = int(kids.size());
    if (n == 0) return;
    Vec2 size = rect()->rect().size();
    int k = std::max(1, constraintCount);
    int countX, countY;
    if (constraint == Constraint::FixedColumnCount) {
        countX = k;
        countY = (n + k - 1) / k;
    } else if (constraint == Constraint::FixedRowCount) {
        countY = k;
        countX = (n + k - 1) / k;
    } else {
        countX = columnsThatFit();
        countY = std::max(1, int(std::floor((size.y - padding.vertical() + spacing.y + 0.001f) / (cellSize.y + spacing.y))));
    }
    // Relies on the enumerator order of Corner: odd values are the right-hand corners, and values
    // from 2 up are the lower ones.
    int cornerX = int(startCorner) % 2, cornerY = int(startCorner) / 2;
    int perMain, actualX, actualY;
    // perMain is how many children fill one line before the next begins. The actual counts are
    // limited to the cells in use, so alignment moves the occupied block: two children in a grid
    // with room for five columns are centred as a block of two.
    if (startAxis == Axis::Horizontal) {
        perMain = countX;
        actualX = std::clamp(countX, 1, n);
        actualY = std::clamp(countY, 1, (n + perMain - 1) / perMain);
    } else {
        perMain = countY;
        actualY = std::clamp(countY, 1, n);
        actualX = std::clamp(countX, 1, (n + perMain - 1) / perMain);
    }
    Vec2 required{actualX * cellSize.x + (actualX - 1) * spacing.x, actualY * cellSize.y + (actualY - 1) * spacing.y};
    float start = startOffset(axis, at(required, axis));
    for (int i = 0; i < n; ++i) {
        int px, py;
        if (startAxis == Axis::Horizontal) {
            px = i % perMain;
            py = i / perMain;
        } else {
            px = i / perMain;
            py = i % perMain;
        }
        // Starting from the right or the bottom mirrors the cell index. With five children in
        // three columns and two rows, child 4 lands in column 1, row 1; a lower start corner turns
        // that into row 2 - 1 - 1 = 0, the top one.
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        int p = axis == 0 ? px : py;
        setChildAlongAxis(*kids[size_t(i)], axis, start + (at(cellSize, axis) + at(spacing, axis)) * p, at(cellSize, axis));
    }
}

void GridLayoutGroup::Fields(FieldSet& f) {
    LayoutGroup::Fields(f);
    f("cellSize", &GridLayoutGroup::cellSize)("spacing", &GridLayoutGroup::spacing)("startCorner", &GridLayoutGroup::startCorner);
    f("startAxis", &GridLayoutGroup::startAxis)("constraint", &GridLayoutGroup::constraint);
    f("constraintCount", &GridLayoutGroup::constraintCount);
}

// --- rows and columns -------------------------------------------------------------------

HorizontalOrVerticalLayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::childSizes(RectTransform& child, int axis,
                                                                                   bool control, bool forceExpand) const {
    Sizes s;
    // A child whose size is not controlled asks for exactly the size it has, so it neither shrinks
    // nor grows, though its slot may.
    if (!control) {
        s.min = s.preferred = at(child.rect().size(), axis);
    } else {
        s.min = LayoutUtility::GetMinSize(child, axis);
        s.preferred = std::max(s.min, LayoutUtility::GetPreferredSize(child, axis));
        s.flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Forced expansion gives each child a weight of at least 1; a larger weight of its own is
    // kept.
    if (forceExpand) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

HorizontalOrVerticalLayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::calc(int axis) {
    float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    // True when the axis runs across the stacking direction: the heights of a row or the widths of
    // a column. There the largest child decides, while along the stacking direction the children
    // add up.
    bool alongOther = vertical_ != (axis == 1);
    Sizes total{pad, pad, 0};
    auto kids = rectChildren();
    for (auto* c : kids) {
        Sizes s = childSizes(*c, axis, control, expand);
        if (alongOther) {
            total.min = std::max(s.min + pad, total.min);
            total.preferred = std::max(s.preferred + pad, total.preferred);
            total.flexible = std::max(s.flexible, total.flexible);
        } else {
            total.min += s.min + spacing;
            total.preferred += s.preferred + spacing;
            total.flexible += s.flexible;
        }
    }
    // The loop added a spacing after the last child too. Children of 100 and 60 with spacing 10
    // and total padding 10 give 10 + 110 + 70 - 10 = 180.
    if (!alongOther && !kids.empty()) {
        total.min -= spacing;
        total.preferred -= spacing;
    }
    total.preferred = std::max(total.min, total.preferred);
    return total;
}

void HorizontalOrVerticalLayoutGroup::setLayout(int axis) {
    float size = at(rect()->rect().size(), axis);
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float align = axis == 0 ? anchorAcross(childAlignment) : anchorDown(childAlignment);
    bool alongOther = vertical_ != (axis == 1);
    auto kids = rectChildren();
    if (alongOther) {
        float inner = size - (axis == 0 ? padding.horizontal() : padding.vertical());
        for (auto* c : kids) {
            Sizes s = childSizes(*c, axis, control, expand);
            // A child with a flexible weight fills the inner space, and one without stops at its
            // preferred size: with 80 inside, a preference of 50 gives 50, or 80 if flexible. A
            // minimum of 90 wins over both and overflows the padding.
            float required = std::clamp(inner, s.min, s.flexible > 0 ? size : s.preferred);
            float start = startOffset(axis, required);
            if (control) {
                setChildAlongAxis(*c, axis, start, required);
            } else {
                // The slot may be larger than the child, which is then aligned inside it: a child
                // of 50 in a slot of 80 with align 0.5 moves by 15.
                float inCell = (required - at(c->rect().size(), axis)) * align;
                setChildAlongAxis(*c, axis, start + inCell);
            }
        }
        return;
    }
    Sizes total = calc(axis);
    float pos = axis == 0 ? padding.left : padding.top;
    float flexMul = 0;
    float surplus = size - total.preferred;
    if (surplus > 0) {
        // Without any flexible child, the surplus shifts the whole line by the alignment.
        // startOffset adds the padding itself, so it is taken out here to avoid counting it twice.
        if (total.flexible == 0) pos = startOffset(axis, total.preferred - (axis == 0 ? padding.horizontal() : padding.vertical()));
        else flexMul = surplus / total.flexible;
    }
    // Between the total minimum and preferred size, children grow in step: with totals of 125 and
    // 225 and a size of 175 the fraction is 0.5, so a child of 50 to 100 gets 75. Below the
    // minimum it stays 0 and the line overflows. The comparison avoids dividing by zero.
    float lerpT = total.min != total.preferred ? mathf::Clamp01((size - total.min) / (total.preferred - total.min)) : 0;
    for (auto* c : kids) {
        Sizes s = childSizes(*c, axis, control, expand);
        float childSize = s.min + (s.preferred - s.min) * lerpT + s.flexible * flexMul;
        if (control) {
            setChildAlongAxis(*c, axis, pos, childSize);
        } else {
            float inCell = (childSize - at(c->rect().size(), axis)) * align;
            setChildAlongAxis(*c, axis, pos + inCell);
        }
        // Advances by the slot and not by the child's own size, so an uncontrolled child cannot
        // pull its neighbours closer.
        pos += childSize + spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::Fields(FieldSet& f) {
    LayoutGroup::Fields(f);
    f("spacing", &HorizontalOrVerticalLayoutGroup::spacing);
    f("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth);
    f("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
    f("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth);
    f("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
}

// --- fitter and rebuild -------------------------------------------------------------------

void ContentSizeFitter::apply(int axis) {
    FitMode m = axis == 0 ? horizontalFit : verticalFit;
    if (m == FitMode::Unconstrained) return;
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    float v = m == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis) : LayoutUtility::GetPreferredSize(*rt, axis);
    // Differences up to 1e-4 count as rounding and cause no write.
    if (std::fabs(at(rt->rect().size(), axis) - v) > 1e-4f)
        rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, v);
}

void ContentSizeFitter::Fields(FieldSet& f) {
    f("horizontalFit", &ContentSizeFitter::horizontalFit)("verticalFit", &ContentSizeFitter::verticalFit);
}

// The fitter goes first so that the group on the same object divides the fitted size, not the old
// one. An inactive object ends the walk for its whole branch.
static void layoutAxis(GameObject& o, int axis) {
    if (!o.activeInHierarchy() || o.isDestroying()) return;
    if (auto* f = uiGet<ContentSizeFitter>(o); f && f->enabled()) f->apply(axis);
    if (auto* g = groupOn(o); g && g->enabled()) g->setLayout(axis);
    for (Transform* t : o.transform.children()) layoutAxis(t->gameObject(), axis);
}

// Rewrites positions once sizes are final, because a child anchored to a resized parent has a new
// anchor point even if no group placed it.
static void syncTree(GameObject& o) {
    if (!o.activeInHierarchy() || o.isDestroying()) return;
    if (auto* rt = uiGet<RectTransform>(o)) rt->sync();
    for (Transform* t : o.transform.children()) syncTree(t->gameObject());
}

// Ancestors are brought up to date first. The width pass covers the whole branch before any height
// is worked out.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    root.syncChain();
    layoutAxis(root.gameObject(), 0);
    layoutAxis(root.gameObject(), 1);
    syncTree(root.gameObject());
}

}  // namespace eng
