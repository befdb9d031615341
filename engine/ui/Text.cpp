/*
 * Turns a label's string into pixels and queues them for drawing. populate() asks layout() for
 * lines measured in output pixels, rasterises them once into image_, and places that image inside
 * the rectangle in local units. layout() compares a Key of its inputs with the previous one and
 * recomputes only on a difference, dropping image_ at the same time, so an unchanged label costs a
 * comparison per draw. The preferred size methods bypass this cache and measure afresh.
 */
#include "engine/ui/Text.hpp"

#include <SDL.h>

#include <cmath>

#include "engine/core/Registry.hpp"
#include "engine/ui/Lookup.hpp"
#include "engine/ui/UiSystem.hpp"

namespace eng {

// The names stand in the order of the enumerators, so an enumerator's value is the index of its
// name; the two lists have to change together.
std::span<const char* const> enumNames(Text::FontStyle) {
    static const char* n[] = {"Normal", "Bold", "Italic", "BoldAndItalic"};
    return n;
}
std::span<const char* const> enumNames(Text::HorizontalWrapMode) {
    static const char* n[] = {"Wrap", "Overflow"};
    return n;
}
std::span<const char* const> enumNames(Text::VerticalWrapMode) {
    static const char* n[] = {"Truncate", "Overflow"};
    return n;
}

// Collects the live graphics of an object in component order, replacing what `out` held. The exact
// type tests come first so that common components avoid the dynamic_cast, which is left for other
// Graphic subclasses.
void graphicsOf(const GameObject& o, std::vector<Graphic*>& out) {
    out.clear();
    for (auto& c : o.components()) {
        if (c->isDestroying()) continue;
        if (isExactly<Image>(*c)) out.push_back(static_cast<Image*>(c.get()));
        else if (isExactly<Text>(*c)) out.push_back(static_cast<Text*>(c.get()));
        else if (isExactly<RectTransform>(*c)) continue;
        else if (auto* g = dynamic_cast<Graphic*>(c.get())) out.push_back(g);
    }
}

// The image owns its surface, so the pixels are freed with the last shared_ptr that holds the
// image.
TextImage::~TextImage() {
    if (surface) SDL_FreeSurface(surface);
}

std::vector<TextRun> Text::runs() const {
    bool bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
    bool italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
    Color base = color;
    if (supportRichText) return parseRichText(text, base, bold, italic);
    if (text.empty()) return {};
    return {TextRun{text, base, bold, italic}};
}

float Text::pixelScale() const {
    // Output pixels per reference unit along the label's height.
    return transform().lossyScale().y;
}

// Rounds to the nearest whole pixel: 33 units at scale 1.5 are 49.5, which gives 50. Mirrored
// scales count by their size, and a label without a RectTransform gets 0 x 0.
void Text::boxPixels(int& w, int& h) const {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    Vec3 s = transform().lossyScale();
    w = int(std::floor(r.width * std::fabs(s.x) + 0.5f));
    h = int(std::floor(r.height * std::fabs(s.y) + 0.5f));
}

TextStyle Text::style(int pixelSize) const {
    TextStyle st;
    if (auto* ui = UiSystem::of(scene().engine())) st.fonts = &ui->fonts();
    st.family = font;
    st.pixelSize = std::max(1, pixelSize);
    st.lineSpacing = lineSpacing;
    if (auto* o = uiGet<Outline>(gameObject()); o && o->enabled() && o->effectDistance > 0) {
        // A visible outline never rounds away: a distance of 2 at scale 0.2 is 0.4 pixels, which
        // becomes 1.
        st.outline = std::max(1, int(std::lround(o->effectDistance * std::fabs(pixelScale()))));
        st.outlineColor = o->effectColor;
    }
    return st;
}

// Holds the inputs that decide the layout and the pixels. Alpha is left out because populate()
// applies it when drawing, so fading a label does not rasterise it again.
Text::Key Text::key(float scale, int boxW, int boxH) const {
    Key k{text, font, fontSize, int(fontStyle), resizeTextMinSize, resizeTextMaxSize, int(alignment),
          int(horizontalOverflow), int(verticalOverflow), supportRichText, resizeTextForBestFit, lineSpacing,
          color.r, color.g, color.b, boxW, boxH, 0, scale, {}};
    if (auto* o = uiGet<Outline>(gameObject()); o && o->enabled()) {
        // Kept in hundredths as an integer, so 2 becomes 200 and smaller changes do not rebuild
        // the label.
        k.outline = int(std::lround(o->effectDistance * 100));
        k.outlineColor = o->effectColor;
    }
    return k;
}

const TextLayout& Text::layout() {
    float scale = std::fabs(pixelScale());
    int bw = 0, bh = 0;
    boxPixels(bw, bh);
    Key k = key(scale, bw, bh);
    if (hasLayout_ && k == layoutKey_) return layout_;
    layoutKey_ = k;
    hasLayout_ = true;
    // The image was rendered from the old layout; populate() makes a new one when it finds none.
    image_.reset();
    auto rs = runs();
    // Zero stands for no limit here and in clipH, so a box that has collapsed to nothing is raised
    // to 1 to keep its limit.
    int wrapW = horizontalOverflow == HorizontalWrapMode::Wrap ? std::max(1, bw) : 0;
    int clipH = verticalOverflow == VerticalWrapMode::Truncate ? std::max(1, bh) : 0;
    float across = anchorAcross(alignment);
    auto at = [&](int size) {
        return layoutText(rs, style(int(std::lround(size * scale))), wrapW, clipH, across);
    };
    if (resizeTextForBestFit) {
        // The largest size whose text fits the box, by bisection.
        int lo = std::max(1, resizeTextMinSize), hi = std::max(lo, resizeTextMaxSize);
        // Trial layouts pass no clip height, so that the full height of the text can be compared
        // with the box.
        TextLayout best = layoutText(rs, style(int(std::lround(lo * scale))), wrapW, 0, across);
        int bestSize = lo;
        auto fitsBox = [&](const TextLayout& l) { return l.fits && (bh <= 0 || l.height <= bh) && (bw <= 0 || l.width <= bw); };
        // With sizes 10 to 40 and 20 the largest that fits, the trials are 25 (no), 17 (yes), 21
        // (no), 19 (yes) and 20 (yes). This relies on no larger size fitting once a smaller one
        // fails.
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            TextLayout l = layoutText(rs, style(int(std::lround(mid * scale))), wrapW, 0, across);
            if (fitsBox(l)) {
                best = std::move(l);
                bestSize = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        fittedSize_ = bestSize;
        // The smallest size is the fallback even when it does not fit, so it is laid out again
        // with the clip height. A larger result has already passed fitsBox.
        layout_ = bestSize == std::max(1, resizeTextMinSize) ? at(bestSize) : std::move(best);
    } else {
        fittedSize_ = fontSize;
        layout_ = at(fontSize);
    }
    return layout_;
}

// Measures at fontSize, not at the best fit size, without wrapping or clipping. Dividing by the
// scale returns to reference units, hence the early exit at scale 0.
float Text::preferredWidth() {
    float scale = std::fabs(pixelScale());
    if (scale <= 0) return 0;
    TextLayout l = layoutText(runs(), style(int(std::lround(fontSize * scale))), 0, 0, 0);
    return l.width / scale;
}

float Text::preferredHeight() {
    float scale = std::fabs(pixelScale());
    if (scale <= 0) return 0;
    int bw = 0, bh = 0;
    boxPixels(bw, bh);
    int wrapW = horizontalOverflow == HorizontalWrapMode::Wrap ? std::max(1, bw) : 0;
    TextLayout l = layoutText(runs(), style(int(std::lround(fontSize * scale))), wrapW, 0, 0);
    return l.height / scale;
}

bool Text::preferredSize(Vec2& out) {
    out = {preferredWidth(), preferredHeight()};
    return true;
}

void Text::populate(const UiDrawContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt || text.empty()) return;
    const TextLayout& l = layout();
    if (l.width <= 0 || l.height <= 0) return;
    if (!image_) {
        image_ = std::make_shared<TextImage>();
        // If rendering gives no surface, image_ still exists, so it is not tried again until the
        // layout changes.
        image_->surface = renderText(l, style(l.pixelSize));
        image_->width = l.width;
        image_->height = l.height;
    }
    if (!image_->surface) return;
    // Place the block inside the rectangle by the alignment, in local units.
    Rect r = rt->rect();
    Vec3 s = transform().lossyScale();
    float sx = std::fabs(s.x) > 0 ? std::fabs(s.x) : 1, sy = std::fabs(s.y) > 0 ? std::fabs(s.y) : 1;
    float w = l.width / sx, h = l.height / sy;
    // The free space is shared out by the anchor: a 200 wide box with 80 wide text and a factor of
    // 0.5 leaves 60 on the left. Vertically the factor counts down from the top edge.
    float x = r.x + (r.width - w) * anchorAcross(alignment);
    float y = r.yMax() - h - (r.height - h) * anchorDown(alignment);
    ScreenBox b = screenBox(ctx.screenHeight, x, y, w, h);
    UiDrawCommand c;
    c.kind = UiDrawCommand::Kind::Text;
    c.source = this;
    c.text = image_;
    c.angle = b.angle;
    c.dst = b.dst;
    if (b.angle == 0) {
        // Exactly the rasterised size at a whole pixel: no resampling.
        c.dst.w = float(l.width);
        c.dst.h = float(l.height);
    }
    // The text colour is already in the pixels, so only the state tint and the alpha are applied
    // here.
    c.color = {stateTint.r, stateTint.g, stateTint.b, color.a * stateTint.a};
    ctx.add(std::move(c));
}

// A new member that affects the layout also belongs in Key, or layout() would go on returning the
// old result.
void Text::Fields(FieldSet& f) {
    Graphic::Fields(f);
    f("text", &Text::text)("font", &Text::font)("fontSize", &Text::fontSize)("fontStyle", &Text::fontStyle);
    f("lineSpacing", &Text::lineSpacing)("supportRichText", &Text::supportRichText)("alignment", &Text::alignment);
    f("horizontalOverflow", &Text::horizontalOverflow)("verticalOverflow", &Text::verticalOverflow);
    f("resizeTextForBestFit", &Text::resizeTextForBestFit)("resizeTextMinSize", &Text::resizeTextMinSize);
    f("resizeTextMaxSize", &Text::resizeTextMaxSize);
}

void Outline::Fields(FieldSet& f) {
    f("effectColor", &Outline::effectColor)("effectDistance", &Outline::effectDistance);
}

}  // namespace eng
