#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/ui/RichText.hpp"

typedef struct _TTF_Font TTF_Font;
struct SDL_Surface;

namespace eng {

class Assets;

// Fonts by family name, opened with SDL_ttf at exact pixel sizes. Families
// come from data/fonts/fonts.json:
//   { "default": "Quicksand", "families": { "Quicksand": { "regular": [files...], "bold": [files...] } } }
// Each list names candidate files (under data/, or absolute system paths);
// the first that exists is used. Without a bold file, bold is synthesised.
// `"digits": "Other"` draws the digits 0-9 with another family (a face whose
// zero reads as a zero), the rest with this one.
// One per engine (its UI system's); fonts open once per family and size.
class FontLibrary {
public:
    explicit FontLibrary(Assets& assets) : assets_(assets) {}
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // nullptr when no file of the family can be opened (logged once).
    TTF_Font* get(const std::string& family, int pixelSize, bool bold);
    // True when `get(family, size, true)` returned the regular face, to embolden.
    bool needsSyntheticBold(const std::string& family);
    const std::string& defaultFamily();
    // The family that draws this family's digits: itself unless it names another.
    const std::string& digitsFamily(const std::string& family);
    // Forgets the configuration and closes every font (tests, data reloads).
    void reset();

private:
    struct Family {
        std::string regular, bold;  // resolved files, empty when missing
        std::string digits;         // family of the digits, empty for this one
    };
    void loadConfig();
    const Family* family(const std::string& name);

    Assets& assets_;
    bool configured_ = false;
    std::string default_ = "Quicksand";
    std::map<std::string, std::vector<std::string>> regularCandidates_, boldCandidates_;
    std::map<std::string, std::string> digitsFamilies_;
    std::map<std::string, Family> families_;
    std::map<std::pair<std::string, int>, TTF_Font*> open_;
    std::map<std::string, bool> warned_;
};

struct TextStyle {
    FontLibrary* fonts = nullptr;  // where the family's faces come from; none draws nothing
    std::string family;
    int pixelSize = 14;
    float lineSpacing = 1;
    int outline = 0;  // pixels, 0 for none
    Color outlineColor{0, 0, 0, 1};
};

// Text broken into lines at a pixel size.
struct TextLayout {
    struct Piece {
        std::string text;
        Color color;
        bool bold = false, italic = false;
        int x = 0, width = 0;
    };
    struct Line {
        std::vector<Piece> pieces;
        int width = 0;
    };
    std::vector<Line> lines;
    int width = 0, height = 0;  // pixels
    int lineHeight = 0;
    bool fits = true;  // everything fitted the box it was laid out for
    int pixelSize = 0;
};

// Breaks runs into lines no wider than maxWidth (when > 0) and keeps only the
// lines that fit maxHeight (when > 0; the first line always stays).
TextLayout layoutText(const std::vector<TextRun>& runs, const TextStyle& style, int maxWidth, int maxHeight,
                      float alignAcross);
// The laid-out text as a straight-alpha ARGB8888 surface (the caller frees it).
SDL_Surface* renderText(const TextLayout& layout, const TextStyle& style);

}  // namespace eng
