#pragma once
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/Layout.hpp"

namespace eng {

class FieldSet;
class RectTransform;
struct TextImage;

// One thing to draw, in output pixels (origin top-left, y down). The user
// interface turns its visible graphics into a list of these every frame; the
// renderer backend draws them, tests can read them.
struct UiDrawCommand {
    enum class Kind { Rect, Sprite, Text };
    Kind kind = Kind::Rect;
    RectF dst;
    Color color;      // final tint: own colour x transition tint x group alpha
    float angle = 0;  // degrees clockwise on screen, about the centre of dst
    Sprite sprite;
    bool filled = false;
    Fill fill;
    // Nine-slice: corners keep their size, edges and centre stretch.
    bool sliced = false;
    float border[4] = {0, 0, 0, 0};  // left, right, top, bottom in the picture's pixels
    Vec2 pictureScale{1, 1};         // output pixels per picture pixel
    std::shared_ptr<const TextImage> text;
    bool clipped = false;
    RectI clip;
    const Component* source = nullptr;
};

struct UiDrawContext {
    std::vector<UiDrawCommand>* out = nullptr;
    float screenHeight = 0;
    float alpha = 1;  // of the canvas groups above
    bool clipped = false;
    RectI clip;
    void add(UiDrawCommand c) const {
        c.color.a *= alpha;
        if (c.color.a <= 0) return;
        c.clipped = clipped;
        c.clip = clip;
        out->push_back(std::move(c));
    }
};

// Something visible on a canvas: colour, and whether it catches the pointer.
class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;
    // Multiplied in while drawing; controls set it for their pressed and disabled looks.
    Color stateTint{1, 1, 1, 1};

    float alpha() const { return color.a; }
    void setAlpha(float a) { color.a = a; }
    RectTransform* rectTransform() const;

    virtual void populate(const UiDrawContext& ctx) = 0;
    // The size the graphic would like (reference units); false when it has none.
    virtual bool preferredSize(Vec2& out) { (void)out; return false; }

    // The rectangle on screen (output pixels, y down) and its rotation.
    struct ScreenBox {
        RectF dst;
        float angle = 0;
        Vec2 scale{1, 1};  // output pixels per local unit
    };
    // `local` is a rectangle in the object's own space.
    ScreenBox screenBox(float screenHeight, float lx, float ly, float lw, float lh) const;

    static void Fields(FieldSet& f);
    void Awake() override;
};

// A picture (or a plain coloured rectangle without one).
class Image : public Graphic {
public:
    enum class Type { Simple, Filled, Sliced };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    Sprite sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool preserveAspect = false;
    // Sliced: the picture's corners, in its own pixels (left, right, top, bottom).
    RectOffset border;
    // Sliced: picture pixels per reference unit (2 draws the corners at half size).
    float pixelsPerUnitMultiplier = 1;

    // Sizes the rectangle to the picture's own size.
    void SetNativeSize();

    void populate(const UiDrawContext& ctx) override;
    bool preferredSize(Vec2& out) override;
    static void Fields(FieldSet& f);
};
std::span<const char* const> enumNames(Image::Type);
// The enabled-or-not graphics of an object, without a dynamic_cast for the usual ones.
void graphicsOf(const GameObject& o, std::vector<Graphic*>& out);
std::span<const char* const> enumNames(Image::FillMethod);

}  // namespace eng
