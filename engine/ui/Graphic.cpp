/*
 * Works out where interface graphics land on the screen and turns an Image's settings into a draw
 * command. Awake makes sure there is a RectTransform, whose rectangle populate() adjusts in local
 * units for aspect and fill. screenBox() then converts the result to pixels, so those adjustments
 * have to come first.
 */
#include "engine/ui/Graphic.hpp"

#include <cmath>

#include "engine/core/Registry.hpp"
#include "engine/ui/Lookup.hpp"
#include "engine/ui/RectTransform.hpp"

namespace eng {

std::span<const char* const> enumNames(Image::Type) {
    // Static because the returned span only points at the array.
    static const char* names[] = {"Simple", "Filled", "Sliced"};
    return names;
}
std::span<const char* const> enumNames(Image::FillMethod) {
    static const char* names[] = {"Horizontal", "Vertical", "Radial360"};
    return names;
}

RectTransform* Graphic::rectTransform() const { return uiGet<RectTransform>(gameObject()); }

void Graphic::Awake() {
    if (!rectTransform()) gameObject().AddComponent<RectTransform>();
}

// Measures the transformed edges, so w and h are right under rotation too. dst is the unrotated
// box around the transformed middle, with y flipped to run downwards: for a screen height of 1080,
// a middle at (200, 1000) and a size of 100 by 40, it starts at (150, 60).
Graphic::ScreenBox Graphic::screenBox(float screenHeight, float lx, float ly, float lw, float lh) const {
    Transform& t = transform();
    Vec3 c0 = t.TransformPoint({lx, ly, 0});
    Vec3 cx = t.TransformPoint({lx + lw, ly, 0});
    Vec3 cy = t.TransformPoint({lx, ly + lh, 0});
    Vec3 mid = t.TransformPoint({lx + lw / 2, ly + lh / 2, 0});
    Vec2 ax = (cx - c0).xy(), ay = (cy - c0).xy();
    float w = ax.magnitude(), h = ay.magnitude();
    ScreenBox b;
    b.scale = {lw != 0 ? w / std::fabs(lw) : 0, lh != 0 ? h / std::fabs(lh) : 0};
    // Negated because flipping y reverses the direction of rotation.
    b.angle = -std::atan2(ax.y, ax.x) * kRad2Deg;
    // Rounding noise in the transform would otherwise keep an upright box from being aligned to
    // pixels.
    if (std::fabs(b.angle) < 0.01f) b.angle = 0;
    float sx = mid.x - w / 2, sy = (screenHeight - mid.y) - h / 2;
    if (b.angle == 0) {
        // Whole pixels keep edges and text sharp.
        float x0 = std::round(sx), y0 = std::round(sy);
        // Both edges are rounded, not the size, so boxes that touch still touch. An x of 10.4 and
        // a width of 20.3 give edges 10 and 31, and a neighbour starting at 30.7 also begins at
        // 31.
        b.dst = {x0, y0, std::round(sx + w) - x0, std::round(sy + h) - y0};
    } else {
        b.dst = {sx, sy, w, h};
    }
    return b;
}

void Graphic::Fields(FieldSet& f) {
    f("color", &Graphic::color)("raycastTarget", &Graphic::raycastTarget);
}

static Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

void Image::SetNativeSize() {
    if (!sprite) return;
    if (auto* rt = rectTransform()) {
        rt->setAnchorMax(rt->anchorMin());
        rt->setSizeDelta(sprite.pixelSize());
    }
}

// Without a sprite `out` is left untouched.
bool Image::preferredSize(Vec2& out) {
    if (!sprite) return false;
    out = sprite.pixelSize();
    return true;
}

// Adds at most one command; an empty rectangle or a fill of zero adds none.
void Image::populate(const UiDrawContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    if (r.width <= 0 || r.height <= 0) return;
    if (sprite && preserveAspect) {
        Vec2 ps = sprite.pixelSize();
        if (ps.x > 0 && ps.y > 0) {
            float aspect = ps.x / ps.y;
            Vec2 pv = rt->pivot();
            // Shrinks the axis that is too long and shares the spare room by the pivot. A square
            // sprite in 200 by 100 becomes 100 wide and moves right by 50 at pivot 0.5.
            if (r.width / r.height > aspect) {
                float w = r.height * aspect;
                r.x += (r.width - w) * pv.x;
                r.width = w;
            } else {
                float h = r.width / aspect;
                r.y += (r.height - h) * pv.y;
                r.height = h;
            }
        }
    }
    UiDrawCommand c;
    c.source = this;
    c.color = times(color, stateTint);
    if (type == Type::Filled) {
        float amount = mathf::Clamp01(fillAmount);
        if (amount <= 0) return;
        // A full amount needs no clipping and is drawn as an ordinary image.
        if (amount < 1) {
            c.filled = true;
            c.fill.amount = amount;
            c.fill.origin = fillOrigin;
            c.fill.clockwise = fillClockwise;
            c.fill.method = fillMethod == FillMethod::Horizontal ? eng::FillMethod::Horizontal
                            : fillMethod == FillMethod::Vertical ? eng::FillMethod::Vertical
                                                                 : eng::FillMethod::Radial360;
        }
    }
    if (!sprite && c.filled && fillMethod != FillMethod::Radial360) {
        // A plain bar: draw just the filled part.
        if (fillMethod == FillMethod::Horizontal) {
            float w = r.width * c.fill.amount;
            // Origin 1 fills from the far end: at a width of 200 and an amount of 0.25 the bar is
            // 50 wide and starts 150 further on.
            if (fillOrigin == 1) r.x += r.width - w;
            r.width = w;
        } else {
            float h = r.height * c.fill.amount;
            if (fillOrigin == 1) r.y += r.height - h;
            r.height = h;
        }
        // The rectangle itself now expresses the fill, so applying it again would cut the bar
        // twice.
        c.filled = false;
    }
    ScreenBox b = screenBox(ctx.screenHeight, r.x, r.y, r.width, r.height);
    c.dst = b.dst;
    c.angle = b.angle;
    if (sprite) {
        c.kind = UiDrawCommand::Kind::Sprite;
        c.sprite = sprite;
        if (type == Type::Sliced && !c.filled) {
            // Zero or a negative multiplier counts as 1, which keeps the division below valid. A
            // scale of 2 with a multiplier of 4 gives a pictureScale of 0.5.
            float m = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1;
            c.sliced = true;
            c.border[0] = border.left;
            c.border[1] = border.right;
            c.border[2] = border.top;
            c.border[3] = border.bottom;
            c.pictureScale = b.scale / m;
            c.angle = 0;
        }
    }
    ctx.add(std::move(c));
}

void Image::Fields(FieldSet& f) {
    Graphic::Fields(f);
    f("sprite", &Image::sprite)("imageType", &Image::type)("fillMethod", &Image::fillMethod)("fillOrigin", &Image::fillOrigin);
    f("fillAmount", &Image::fillAmount)("fillClockwise", &Image::fillClockwise)("preserveAspect", &Image::preserveAspect);
    f("border", &Image::border)("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier);
}

}  // namespace eng
