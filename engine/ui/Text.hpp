#pragma once
#include <memory>
#include <span>
#include <string>

#include "engine/ui/Font.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"

struct SDL_Surface;

namespace eng {

// Rendered text: the pixels of one label at its final size. The texture is
// made by the renderer backend on first use.
struct TextImage {
    SDL_Surface* surface = nullptr;
    int width = 0, height = 0;
    mutable TexturePtr texture;
    mutable const Renderer* textureOwner = nullptr;
    ~TextImage();
};

// A label drawn with SDL_ttf. Glyphs are rasterised at the size they appear
// on screen (fontSize x the canvas scale), never scaled afterwards.
class Text : public Graphic {
public:
    enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
    enum class HorizontalWrapMode { Wrap, Overflow };
    enum class VerticalWrapMode { Truncate, Overflow };

    std::string text;
    std::string font;  // a family of data/fonts/fonts.json; empty for the default
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1;
    bool supportRichText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    Text() { color = {50 / 255.0f, 50 / 255.0f, 50 / 255.0f, 1}; raycastTarget = false; }

    // The text split into coloured runs (markup removed when rich text is on).
    std::vector<TextRun> runs() const;
    // Laid out for the current rectangle and screen (pixels).
    const TextLayout& layout();
    // The pixel size the glyphs are rasterised at.
    int pixelFontSize() { return layout().pixelSize; }
    // The font size after best fit (reference units).
    int bestFitSize() { layout(); return fittedSize_; }
    // Width of the text on one line and height at the current width (reference units).
    float preferredWidth();
    float preferredHeight();

    void populate(const UiDrawContext& ctx) override;
    bool preferredSize(Vec2& out) override;
    static void Fields(FieldSet& f);

private:
    struct Key {
        std::string text, font;
        int fontSize, fontStyle, minSize, maxSize, alignment, hwrap, vwrap;
        bool rich, bestFit;
        float lineSpacing, r, g, b;
        int boxW, boxH, outline;
        float scale;
        Color outlineColor;
        bool operator==(const Key&) const = default;
    };
    Key key(float scale, int boxW, int boxH) const;
    float pixelScale() const;
    TextStyle style(int pixelSize) const;
    void boxPixels(int& w, int& h) const;

    Key layoutKey_{};
    bool hasLayout_ = false;
    TextLayout layout_;
    int fittedSize_ = 0;
    std::shared_ptr<TextImage> image_;
};
std::span<const char* const> enumNames(Text::FontStyle);
std::span<const char* const> enumNames(Text::HorizontalWrapMode);
std::span<const char* const> enumNames(Text::VerticalWrapMode);

// A dark edge around a label's glyphs (the cartoon look).
class Outline : public Component {
public:
    Color effectColor{0, 0, 0, 0.5f};
    float effectDistance = 2;  // reference units
    static void Fields(FieldSet& f);
};

}  // namespace eng
