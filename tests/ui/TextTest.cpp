/*
 * Follows text from markup to pixels: the parser splits it into coloured runs, the layout breaks
 * them into lines of pieces, and the result is rasterised and placed in the draw list. Text sizes
 * are checked after scaling to the screen, and widths are compared with each other instead of with
 * fixed numbers, so the tests do not depend on exact glyph sizes. The draw list is filled by
 * running a frame, while layout() can be asked directly after a change. Filled images are checked
 * through the same draw list.
 */
#include "UiFixture.hpp"
#include "engine/ui/RichText.hpp"

#include <SDL_ttf.h>

#include "engine/ui/Font.hpp"

using namespace uitest;
using eng::Color;
using eng::TextRun;

// A plain TEST, because the parser needs no engine or fonts, just the text and a base colour.
TEST(RichText, SplitsMarkupIntoColouredRuns) {
    const Color base{1, 1, 1, 1};
    const Color red{1, 0, 0, 1};
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    // The third value of a run is bold, and colour and bold nest independently: green inside bold
    // stays bold, and the base colour returns after it. Eight hex digits carry alpha, so 80 gives
    // 128/255, about 0.5. Rejected markup stays in the text as written and does not split the run.
    // Empty text gives no runs, not one empty run.
    const Case cases[] = {
        {"plain", {{"plain", base}}},
        {"Opens <color=#FF0000>x3</color> cards", {{"Opens ", base}, {"x3", red}, {" cards", base}}},
        {"<color=#ff000080>half</color>", {{"half", {1, 0, 0, 128 / 255.0f}}}},
        {"<color=red>r</color><b>b</b>", {{"r", red}, {"b", base, true}}},
        {"<b>bold <color=#00FF00>green</color> bold</b>",
         {{"bold ", base, true}, {"green", {0, 1, 0, 1}, true}, {" bold", base, true}}},
        // Not markup: unknown tags, bad colours, a closing tag with nothing open, a lone '<'.
        {"a <size=3>b</size>", {{"a <size=3>b</size>", base}}},
        {"<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", base}}},
        {"x</b> 1 < 2", {{"x</b> 1 < 2", base}}},
        // A tag left open lasts to the end.
        {"<color=#FF0000>open", {{"open", red}}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(eng::parseRichText(c.text, base), c.runs) << c.text;
}

TEST_F(UiTest, TextIsRasterisedAtItsSizeOnScreen) {
    auto* root = build(R"({
      "name": "Canvas", "components": [ { "type": "Canvas" } ],
      "children": [ { "name": "Title", "components": [ { "type": "RectTransform", "sizeDelta": [800, 100] },
          { "type": "Text", "text": "Level <color=#FFCC00>3</color>", "fontSize": 36, "alignment": "MiddleCenter" } ] } ]
    })");
    auto* text = get<eng::Text>(root, "Title");
    struct Case {
        float w, h;
        int pixels;
    };
    // The font size of 36 is in reference units: at 1280x720 the scale is 2/3, which gives 24
    // pixels, and at 3840x2160 it is 2, which gives 72.
    for (const Case& c : {Case{1920, 1080, 36}, Case{1280, 720, 24}, Case{3840, 2160, 72}}) {
        screen(c.w, c.h);
        engine.frames(1);
        EXPECT_EQ(text->pixelFontSize(), c.pixels) << c.w;
        // Drawn at exactly the size it was rasterised at, on whole pixels.
        bool seen = false;
        for (auto& cmd : ui->drawList()) {
            if (cmd.source != text) continue;
            seen = true;
            // An assertion, since the next lines read through cmd.text.
            ASSERT_TRUE(cmd.text);
            EXPECT_EQ(cmd.dst.w, float(cmd.text->width));
            EXPECT_EQ(cmd.dst.h, float(cmd.text->height));
            EXPECT_EQ(cmd.dst.x, std::round(cmd.dst.x));
            EXPECT_EQ(cmd.dst.y, std::round(cmd.dst.y));
            // Centred in its box.
            EXPECT_NEAR(cmd.dst.x + cmd.dst.w / 2, c.w / 2, 1.0f);
            EXPECT_NEAR(cmd.dst.y + cmd.dst.h / 2, c.h / 2, 1.0f);
        }
        EXPECT_TRUE(seen);
    }
    auto runs = text->runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].text, "3");
    // CC is 204 of 255, so green is 0.8. Six hex digits say nothing about alpha, which is taken
    // from the text's own colour.
    EXPECT_EQ(runs[1].color, (Color{1, 0.8f, 0, text->color.a}));
}

TEST_F(UiTest, TextWrapsTruncatesAndFitsItsBox) {
    auto* root = build(R"({
      "name": "Canvas", "components": [ { "type": "Canvas" } ],
      "children": [ { "name": "Body", "components": [ { "type": "RectTransform", "sizeDelta": [300, 400] },
          { "type": "Text", "text": "the quick brown fox jumps over the lazy dog again and again", "fontSize": 40 } ] } ]
    })");
    auto* text = get<eng::Text>(root, "Body");
    const auto& wrapped = text->layout();
    EXPECT_GT(wrapped.lines.size(), 2u);
    for (auto& l : wrapped.lines) EXPECT_LE(l.width, 300);
    // Every word is kept, in order, across the lines.
    std::string joined;
    // The bar after each piece keeps the search from finding a word that was cut in two: "qui" and
    // "ck" would join as "qui|ck|".
    for (auto& l : wrapped.lines)
        for (auto& p : l.pieces) joined += p.text + "|";
    EXPECT_NE(joined.find("quick"), std::string::npos);
    // Truncated to the box height.
    text->rectTransform()->setSizeDelta({300, 100});
    EXPECT_LE(text->layout().height, 100);
    // A text that had to drop lines reports that it does not fit, even though its height is within
    // the box.
    EXPECT_FALSE(text->layout().fits);
    // Best fit shrinks the font until everything fits.
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 8;
    text->resizeTextMaxSize = 40;
    const auto& fitted = text->layout();
    // Strictly below 40, because that size was just shown not to fit this box.
    EXPECT_LT(text->bestFitSize(), 40);
    EXPECT_GE(text->bestFitSize(), 8);
    EXPECT_TRUE(fitted.fits);
    EXPECT_LE(fitted.height, 100);
    // Explicit line breaks always break.
    text->resizeTextForBestFit = false;
    // The box is now wide enough that no line wraps by itself, so the line count comes from the
    // breaks alone. The empty line between the two breaks counts, which makes four.
    text->rectTransform()->setSizeDelta({1000, 1000});
    text->text = "one\ntwo\n\nfour";
    EXPECT_EQ(text->layout().lines.size(), 4u);
    // Preferred size for layouts: one line wide.
    text->text = "wide";
    EXPECT_GT(text->preferredWidth(), 0);
    // Far below the box's 1000, so the preferred width is measured from the text and not from the
    // box.
    EXPECT_LT(text->preferredWidth(), 200);
}

TEST_F(UiTest, FilledBarsAndPlainRectanglesReachTheDrawList) {
    auto* root = build(R"({
      "name": "Canvas", "components": [ { "type": "Canvas" } ],
      "children": [
        { "name": "Bar", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
            "sizeDelta": [400, 40] }, { "type": "Image", "imageType": "Filled", "fillAmount": 0.25, "color": "#00FF00" } ] },
        { "name": "Ring", "components": [ { "type": "RectTransform", "sizeDelta": [100, 100] },
            { "type": "Image", "sprite": "art/ui/ring.svg", "imageType": "Filled", "fillMethod": "Radial360", "fillOrigin": 2,
              "fillAmount": 0.5 } ] },
        { "name": "Hidden", "active": false, "components": [ { "type": "Image" } ] }
      ]
    })");
    (void)root;
    engine.frames(1);
    int bars = 0, rings = 0;
    for (auto& cmd : ui->drawList()) {
        if (cmd.kind == eng::UiDrawCommand::Kind::Rect) {
            ++bars;
            // A plain bar draws its filled part only.
            EXPECT_EQ(cmd.dst.w, 100);
            EXPECT_EQ(cmd.dst.h, 40);
            EXPECT_EQ(cmd.dst.y, 1080 - 40);
        }
        if (cmd.kind == eng::UiDrawCommand::Kind::Sprite) {
            ++rings;
            // Unlike the plain bar, a sprite hands its fill settings on in the command.
            EXPECT_TRUE(cmd.filled);
            EXPECT_EQ(cmd.fill.method, eng::FillMethod::Radial360);
            EXPECT_FLOAT_EQ(cmd.fill.amount, 0.5f);
            EXPECT_EQ(cmd.fill.origin, 2);
        }
    }
    // Exact counts show that the loop met both images. The hidden image has no sprite, just like
    // the bar, so it would have raised this count to 2.
    EXPECT_EQ(bars, 1);
    EXPECT_EQ(rings, 1);
}

// Dosis draws its zero with a dot inside; the counters take their digits from
// Quicksand, on the same line as the letters around them.
TEST_F(UiTest, DigitsComeFromTheFamilysDigitFace) {
    auto& fonts = ui->fonts();
    ASSERT_EQ(fonts.digitsFamily("Dosis"), "Quicksand");
    EXPECT_EQ(fonts.digitsFamily("Quicksand"), "Quicksand") << "a family without a digit face keeps its own";
    // Measures a string through the same layout code for either family. Quicksand keeps its own
    // digits, so its widths can serve as the expected values for digits inside Dosis text.
    auto width = [&fonts](const std::string& family, const std::string& s) {
        eng::TextStyle style;
        style.fonts = &fonts;
        style.family = family;
        style.pixelSize = 48;
        return eng::layoutText({{s, {1, 1, 1, 1}}}, style, 0, 0, 0).width;
    };
    struct Case {
        const char* text;
        int expected;
    };
    // Mixed strings are expected to be the plain sum of their parts, with no adjustment where the
    // face changes: "3/34" is three parts, with the slash from Dosis.
    const Case cases[] = {
        {"0", width("Quicksand", "0")},
        {"1234567890", width("Quicksand", "1234567890")},
        {"x", width("Dosis", "x")},
        {"x10", width("Dosis", "x") + width("Quicksand", "10")},
        {"3/34", width("Quicksand", "3") + width("Dosis", "/") + width("Quicksand", "34")},
    };
    for (const auto& c : cases) EXPECT_EQ(width("Dosis", c.text), c.expected) << c.text;
    // Dosis's own zero, measured on its face, is narrower: the cases can tell the faces apart.
    int ownZero = 0, h = 0;
    // Measured directly with SDL_ttf, because width() would already swap the digit for
    // Quicksand's. The call returns 0 on success.
    ASSERT_EQ(TTF_SizeUTF8(fonts.get("Dosis", 48, false), "0", &ownZero, &h), 0);
    ASSERT_NE(ownZero, width("Quicksand", "0"));

    // Drawn, the mixed text is as wide as laid out and has ink in both parts.
    eng::TextStyle style;
    style.fonts = &fonts;
    style.family = "Dosis";
    style.pixelSize = 48;
    eng::TextLayout layout = eng::layoutText({{"x10", {1, 1, 1, 1}}}, style, 0, 0, 0);
    SDL_Surface* s = eng::renderText(layout, style);
    ASSERT_NE(s, nullptr);
    EXPECT_GE(s->w, layout.width);
    // Looks for a pixel more than half opaque in the columns from x0 up to but not including x1.
    // The alpha is read from the top byte of each 32-bit pixel. Rows are stepped by the pitch,
    // which is in bytes and may exceed the visible width, hence the division by 4.
    auto inkIn = [&](int x0, int x1) {
        const auto* px = static_cast<const uint32_t*>(s->pixels);
        for (int y = 0; y < s->h; ++y)
            for (int x = x0; x < x1 && x < s->w; ++x)
                if ((px[y * (s->pitch / 4) + x] >> 24) > 128) return true;
        return false;
    };
    const int xWidth = width("Dosis", "x");
    EXPECT_TRUE(inkIn(0, xWidth));
    // The width check alone would pass if the digits left an empty gap, so the part after the
    // letter is searched separately.
    EXPECT_TRUE(inkIn(xWidth, layout.width));
    // The surface belongs to the caller and is freed after the last use of inkIn, which reads its
    // pixels.
    SDL_FreeSurface(s);
}
