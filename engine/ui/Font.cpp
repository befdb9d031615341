/*
 * Turns styled text into pixels: a family name is resolved to font files and an open SDL_ttf
 * handle, layoutText breaks runs into lines of positioned pieces, and renderText draws the pieces
 * of that layout into a surface. Layout and drawing reach their fonts through faceFor, which sets
 * emphasis and outline on a handle shared by whoever uses the same file and size. A handle
 * therefore has to be fetched again before it is used with another style. Both steps split digits
 * from other text in forEachFace, which keeps measured and drawn positions in step.
 */
#include "engine/ui/Font.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.hpp"
#include "engine/core/Log.hpp"

namespace eng {

// Closing fonts needs a running SDL_ttf, so the library has to be destroyed before TTF_Quit is
// called.
FontLibrary::~FontLibrary() { reset(); }

// Leaves dangling any TTF_Font* that get() handed out, so callers must not keep one across this
// call. Clearing configured_ makes the next lookup read the configuration again.
void FontLibrary::reset() {
    for (auto& [k, f] : open_) TTF_CloseFont(f);
    open_.clear();
    families_.clear();
    regularCandidates_.clear();
    boldCandidates_.clear();
    digitsFamilies_.clear();
    configured_ = false;
}

void FontLibrary::loadConfig() {
    // Set before reading, so a missing or broken file is not read again on each lookup.
    configured_ = true;
    if (assets_.exists("fonts/fonts.json")) {
        try {
            const auto& j = assets_.json("fonts/fonts.json");
            if (j.contains("default") && j["default"].is_string()) default_ = j["default"].get<std::string>();
            if (j.contains("families") && j["families"].is_object())
                for (auto it = j["families"].begin(); it != j["families"].end(); ++it) {
                    // Copies one list of candidate files, skipping entries that are not strings. A
                    // missing key adds no entry to the map, which later shows up as an empty file
                    // name in Family.
                    auto read = [&](const char* key, std::map<std::string, std::vector<std::string>>& into) {
                        if (!it.value().contains(key)) return;
                        for (const auto& f : it.value()[key])
                            if (f.is_string()) into[it.key()].push_back(f.get<std::string>());
                    };
                    read("regular", regularCandidates_);
                    read("bold", boldCandidates_);
                    if (it.value().contains("digits") && it.value()["digits"].is_string())
                        digitsFamilies_[it.key()] = it.value()["digits"].get<std::string>();
                }
        } catch (const std::exception& ex) {
            log::error(std::string("fonts: ") + ex.what());
        }
    }
    // No family has a regular file listed, because the JSON is absent, broken or has none: fall
    // back to usual system font paths.
    if (regularCandidates_.empty()) {
        regularCandidates_["Quicksand"] = {"/usr/share/fonts/truetype/quicksand/Quicksand-Medium.ttf",
                                           "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
        boldCandidates_["Quicksand"] = {"/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf"};
    }
}

// Resolves a family once and caches the answer, including a failed one. The returned pointer
// refers to a std::map node, so it survives later insertions and stays valid until reset().
const FontLibrary::Family* FontLibrary::family(const std::string& requested) {
    if (!configured_) loadConfig();
    const std::string& name = requested.empty() ? default_ : requested;
    if (auto it = families_.find(name); it != families_.end()) return &it->second;
    // Picks the first candidate that exists, or "" if none does. Relative names go through
    // assets_. The error_code overload keeps exists() from throwing, so a path that cannot be
    // examined counts as missing.
    auto resolve = [this](const std::vector<std::string>& list) -> std::string {
        for (const auto& f : list) {
            std::filesystem::path p(f);
            if (p.is_relative()) p = assets_.path(f);
            std::error_code ec;
            if (std::filesystem::exists(p, ec)) return p.string();
        }
        return "";
    };
    Family fam;
    if (auto it = regularCandidates_.find(name); it != regularCandidates_.end()) fam.regular = resolve(it->second);
    if (auto it = boldCandidates_.find(name); it != boldCandidates_.end()) fam.bold = resolve(it->second);
    // A family that names itself for digits keeps the field empty, the same as naming none.
    if (auto it = digitsFamilies_.find(name); it != digitsFamilies_.end() && it->second != name) fam.digits = it->second;
    // Without a regular file the whole default Family is stored under the requested name, its bold
    // and digits included, so the next lookup is a plain cache hit. The recursion is one level
    // deep: the inner call has name == default_ and skips this branch.
    if (fam.regular.empty() && name != default_) {
        if (!warned_[name]) log::error("fonts: no font family \"" + name + "\"; using " + default_);
        warned_[name] = true;
        const Family* d = family(default_);
        families_[name] = d ? *d : Family{};
        return &families_[name];
    }
    // The default family is stored even when no file was found for it; get() then sees the empty
    // name and reports it.
    return &(families_[name] = fam);
}

const std::string& FontLibrary::defaultFamily() {
    if (!configured_) loadConfig();
    return default_;
}

// May return the argument itself rather than a stored string, so the caller has to keep that
// string alive while using the result.
const std::string& FontLibrary::digitsFamily(const std::string& name) {
    const Family* f = family(name);
    return f && !f->digits.empty() ? f->digits : name;
}

bool FontLibrary::needsSyntheticBold(const std::string& name) {
    const Family* f = family(name);
    return f && f->bold.empty();
}

// Opens on first use and reuses the handle afterwards. A failed open is not cached: the next call
// tries again, but the message is logged once per file.
TTF_Font* FontLibrary::get(const std::string& name, int pixelSize, bool bold) {
    const Family* f = family(name);
    if (!f) return nullptr;
    const std::string& file = bold && !f->bold.empty() ? f->bold : f->regular;
    if (file.empty()) {
        if (!warned_[name + "#file"]) log::error("fonts: no file found for the family \"" + name + "\"");
        warned_[name + "#file"] = true;
        return nullptr;
    }
    pixelSize = std::clamp(pixelSize, 1, 1000);
    // Keyed by file rather than family, so two families that resolve to the same file share one
    // handle, along with the style and outline last set on it.
    auto key = std::make_pair(file, pixelSize);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    // SDL_ttf is started only when a font is first needed.
    if (!TTF_WasInit() && TTF_Init() != 0) {
        log::error(std::string("fonts: cannot start SDL_ttf: ") + TTF_GetError());
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
    if (!font) {
        if (!warned_[file]) log::error("fonts: cannot open " + file + ": " + TTF_GetError());
        warned_[file] = true;
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    open_[key] = font;
    return font;
}

// --- layout ------------------------------------------------------------------

namespace {

struct Face {
    TTF_Font* font = nullptr;
};

// Fetches a face and puts it into exactly the requested state, since the shared handle still
// carries whatever the previous user set. Returns null without a library or a usable file.
TTF_Font* faceFor(const TextStyle& style, bool bold, bool italic, int outline = 0) {
    if (!style.fonts) return nullptr;
    FontLibrary& lib = *style.fonts;
    TTF_Font* f = lib.get(style.family, style.pixelSize, bold);
    if (!f) return nullptr;
    int s = TTF_STYLE_NORMAL;
    if (bold && lib.needsSyntheticBold(style.family)) s |= TTF_STYLE_BOLD;
    if (italic) s |= TTF_STYLE_ITALIC;
    // Compared first because changing the style or outline makes SDL_ttf throw away its cached
    // glyphs.
    if (TTF_GetFontStyle(f) != s) TTF_SetFontStyle(f, s);
    if (TTF_GetFontOutline(f) != outline) TTF_SetFontOutline(f, outline);
    return f;
}

// Width in pixels under the style and outline currently set on the handle; 0 for a null font,
// empty text or a failed measurement.
int measure(TTF_Font* f, const std::string& s) {
    if (!f || s.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Calls fn(face, text) for each stretch of `s` drawn with one face: digits
// with the family's digit face when it names one, the rest with its own.
template <class Fn>
void forEachFace(const TextStyle& style, bool bold, bool italic, int outline, const std::string& s, Fn fn) {
    // May be null, and is passed on as such, so fn has to cope with a null face.
    TTF_Font* own = faceFor(style, bold, italic, outline);
    const std::string& digits = style.fonts ? style.fonts->digitsFamily(style.family) : style.family;
    TTF_Font* digitFace = nullptr;
    if (digits != style.family && s.find_first_of("0123456789") != std::string::npos) {
        TextStyle d = style;
        d.family = digits;
        digitFace = faceFor(d, bold, italic, outline);
    }
    // One call covers the whole text when there are no digits, no separate digit family, or its
    // face cannot be opened. Empty text also ends up here and gives one call with an empty part.
    if (!digitFace) {
        fn(own, std::string_view(s));
        return;
    }
    size_t i = 0;
    // Alternates between digit and other stretches: "Lv 12/30" gives "Lv ", "12", "/" and "30".
    // Digits are single ASCII bytes, so a cut cannot fall inside a UTF-8 character.
    while (i < s.size()) {
        const bool d = isDigit(s[i]);
        size_t j = i;
        while (j < s.size() && isDigit(s[j]) == d) ++j;
        fn(d ? digitFace : own, std::string_view(s).substr(i, j - i));
        i = j;
    }
}

int measure(const TextStyle& style, bool bold, bool italic, const std::string& s) {
    int w = 0;
    forEachFace(style, bold, italic, 0, s, [&](TTF_Font* f, std::string_view part) { w += measure(f, std::string(part)); });
    return w;
}

// Index of the character after the one at i, found by skipping UTF-8 continuation bytes
// (10xxxxxx). A two-byte character at 0 gives 2. The result is greater than i, so loops that step
// with it come to an end.
size_t utf8Next(const std::string& s, size_t i) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
}

// The smallest unit of line breaking: a word, a stretch of blanks or a newline. `run` is an index
// into the caller's runs and supplies the style.
struct Atom {
    size_t run;
    std::string text;
    enum class Kind { Word, Space, Break } kind;
    int width = 0;
};

}  // namespace

// The width of a line with more atoms added, measured as it will be drawn
// (runs merged into pieces, so kerning and spaces count exactly).
static int measuredWidth(const std::vector<Atom>& line, const std::vector<Atom>& spaces, const Atom& word,
                         const std::vector<TextRun>& runs, const TextStyle& style) {
    int width = 0;
    std::string piece;
    // SIZE_MAX stands for "no run yet", so the first atom does not flush an empty piece.
    size_t run = SIZE_MAX;
    auto flush = [&] {
        if (run != SIZE_MAX) width += measure(style, runs[run].bold, runs[run].italic, piece);
        piece.clear();
    };
    auto add = [&](const Atom& a) {
        // A change of bold or italic ends the piece, because a piece is measured in a single
        // style.
        if (run != SIZE_MAX && !(runs[run].bold == runs[a.run].bold && runs[run].italic == runs[a.run].italic)) flush();
        run = a.run;
        piece += a.text;
    };
    for (auto& a : line) add(a);
    for (auto& a : spaces) add(a);
    add(word);
    flush();
    return width;
}

// Works in stages: split runs into atoms, fill lines, merge atoms into pieces, drop lines that
// exceed the height, then align. Alignment comes last because it depends on the widest line that
// was kept.
TextLayout layoutText(const std::vector<TextRun>& runs, const TextStyle& style, int maxWidth, int maxHeight,
                      float alignAcross) {
    TextLayout out;
    out.pixelSize = style.pixelSize;
    TTF_Font* base = faceFor(style, false, false);
    // Without a usable face the pixel size stands in for both heights, so the layout still has
    // sensible line positions.
    out.lineHeight = base ? int(std::lround(TTF_FontLineSkip(base) * style.lineSpacing)) : style.pixelSize;
    int fontHeight = base ? TTF_FontHeight(base) : style.pixelSize;

    std::vector<Atom> atoms;
    for (size_t r = 0; r < runs.size(); ++r) {
        const std::string& t = runs[r].text;
        size_t i = 0;
        while (i < t.size()) {
            if (t[i] == '\n') {
                atoms.push_back({r, "\n", Atom::Kind::Break});
                ++i;
            } else if (t[i] == ' ' || t[i] == '\t') {
                size_t j = i;
                while (j < t.size() && (t[j] == ' ' || t[j] == '\t')) ++j;
                // Each tab becomes one space.
                atoms.push_back({r, std::string(j - i, ' '), Atom::Kind::Space});
                i = j;
            } else {
                size_t j = i;
                while (j < t.size() && t[j] != ' ' && t[j] != '\t' && t[j] != '\n') ++j;
                atoms.push_back({r, t.substr(i, j - i), Atom::Kind::Word});
                i = j;
            }
        }
    }
    for (auto& a : atoms)
        if (a.kind != Atom::Kind::Break) a.width = measure(style, runs[a.run].bold, runs[a.run].italic, a.text);

    // Greedy filling; spaces only count once a word follows them on the line.
    std::vector<std::vector<Atom>> lines(1);
    int lineWidth = 0, pendingSpace = 0;
    std::vector<Atom> spaces;
    for (auto& a : atoms) {
        if (a.kind == Atom::Kind::Break) {
            lines.emplace_back();
            lineWidth = pendingSpace = 0;
            spaces.clear();
            continue;
        }
        if (a.kind == Atom::Kind::Space) {
            spaces.push_back(a);
            pendingSpace += a.width;
            continue;
        }
        // The sum of atom widths is a cheap estimate that can differ from the merged text by
        // kerning and rounding, so the exact measurement runs only near the limit. With maxWidth
        // 100, 60 + 5 + 30 = 95 is accepted at once, while 60 + 5 + 34 = 99 exceeds 98 and is
        // measured. An empty line takes its word regardless, which avoids blank lines.
        if (maxWidth > 0 && !lines.back().empty() && lineWidth + pendingSpace + a.width > maxWidth - 2 &&
            measuredWidth(lines.back(), spaces, a, runs, style) > maxWidth) {
            lines.emplace_back();
            lineWidth = pendingSpace = 0;
            // Blanks at a wrap are dropped, so the new line starts with the word.
            spaces.clear();
        }
        for (auto& s : spaces) lines.back().push_back(s);
        lineWidth += pendingSpace;
        spaces.clear();
        pendingSpace = 0;
        if (maxWidth > 0 && a.width > maxWidth) {
            // A word longer than the line: cut it between characters.
            auto width = [&](const std::string& t) { return measure(style, runs[a.run].bold, runs[a.run].italic, t); };
            std::string chunk;
            size_t i = 0;
            while (i < a.text.size()) {
                size_t n = utf8Next(a.text, i);
                std::string next = chunk + a.text.substr(i, n - i);
                // The character that overflows is not consumed but tried again on the new line. An
                // empty chunk accepts any character, so the loop advances even if one is wider
                // than the box. With maxWidth 20 and characters 8 wide, "abcde" becomes "ab", "cd"
                // and "e".
                if (!chunk.empty() && lineWidth + width(next) > maxWidth) {
                    lines.back().push_back({a.run, chunk, Atom::Kind::Word, width(chunk)});
                    lines.emplace_back();
                    lineWidth = 0;
                    chunk.clear();
                    continue;
                }
                chunk = std::move(next);
                i = n;
            }
            // The remainder stays open on the last line, so following words can continue after it.
            int w = width(chunk);
            lines.back().push_back({a.run, chunk, Atom::Kind::Word, w});
            lineWidth += w;
            continue;
        }
        lines.back().push_back(a);
        lineWidth += a.width;
    }

    for (auto& atomsOfLine : lines) {
        TextLayout::Line line;
        for (auto& a : atomsOfLine) {
            const TextRun& run = runs[a.run];
            if (!line.pieces.empty()) {
                auto& last = line.pieces.back();
                // Neighbours that look alike become one piece, so SDL_ttf can kern across the
                // joins and fewer surfaces are drawn.
                if (last.color == run.color && last.bold == run.bold && last.italic == run.italic) {
                    last.text += a.text;
                    continue;
                }
            }
            line.pieces.push_back({a.text, run.color, run.bold, run.italic});
        }
        int x = 0;
        for (auto& p : line.pieces) {
            p.x = x;
            // Measured again on the merged text; the widths of the separate atoms need not add up
            // to this.
            p.width = measure(style, p.bold, p.italic, p.text);
            x += p.width;
        }
        line.width = x;
        out.lines.push_back(std::move(line));
    }
    if (maxWidth > 0)
        for (auto& l : out.lines)
            if (l.width > maxWidth) out.fits = false;
    // The last line counts only its font height, not the full line step. With a step of 20 and a
    // font height of 18, three lines take 58 and two take 38, so a maxHeight of 50 keeps two.
    auto heightOf = [&](size_t n) { return n == 0 ? 0 : int(n - 1) * out.lineHeight + fontHeight; };
    if (maxHeight > 0) {
        size_t keep = out.lines.size();
        while (keep > 1 && heightOf(keep) > maxHeight) --keep;
        if (keep < out.lines.size() || heightOf(keep) > maxHeight) out.fits = false;
        out.lines.resize(keep);
    }
    for (auto& l : out.lines) out.width = std::max(out.width, l.width);
    for (auto& l : out.lines) {
        // alignAcross is the share of the free space placed on the left: a line of 60 in a block
        // of 100 moves by 20 at 0.5 and by 40 at 1.
        int shift = int(std::lround((out.width - l.width) * alignAcross));
        for (auto& p : l.pieces) p.x += shift;
    }
    out.height = heightOf(out.lines.size());
    // Room for the outline on both sides. Piece positions stay without it; renderText adds the
    // offset.
    if (style.outline > 0) {
        out.width += 2 * style.outline;
        out.height += 2 * style.outline;
    }
    return out;
}

// Straight-alpha "over": keeps soft glyph edges when pieces or an outline overlap.
static void blendOver(SDL_Surface* dst, SDL_Surface* src, int ox, int oy) {
    // Converted only if the format differs, and only that copy is freed at the end; src still
    // belongs to the caller.
    SDL_Surface* s = src->format->format == SDL_PIXELFORMAT_ARGB8888 ? src : SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!s) return;
    SDL_LockSurface(s);
    SDL_LockSurface(dst);
    for (int y = 0; y < s->h; ++y) {
        int dy = y + oy;
        if (dy < 0 || dy >= dst->h) continue;
        // pitch counts bytes and may include padding, so rows are stepped as bytes before the cast
        // to pixels.
        const uint32_t* sp = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        uint32_t* dp = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + dy * dst->pitch);
        for (int x = 0; x < s->w; ++x) {
            int dx = x + ox;
            if (dx < 0 || dx >= dst->w) continue;
            uint32_t sv = sp[x];
            uint32_t sa = sv >> 24;
            if (sa == 0) continue;
            uint32_t dv = dp[dx];
            uint32_t da = dv >> 24;
            // An opaque source or an empty target is a plain copy. This also keeps the colour of
            // empty pixels out of the mix and leaves oa above zero for the division below.
            if (sa == 255 || da == 0) {
                dp[dx] = sv;
                continue;
            }
            // The target contributes only what the source lets through. 0x80FFFFFF over 0xFF000000
            // gives fa about 0.502, fd about 0.498 and oa 1, so the result is 0xFF808080.
            float fa = sa / 255.0f, fd = da / 255.0f * (1 - fa);
            float oa = fa + fd;
            auto ch = [&](int shift) {
                float c = (((sv >> shift) & 0xff) * fa + ((dv >> shift) & 0xff) * fd) / oa;
                return uint32_t(std::lround(std::clamp(c, 0.0f, 255.0f))) << shift;
            };
            dp[dx] = (uint32_t(std::lround(oa * 255)) << 24) | ch(16) | ch(8) | ch(0);
        }
    }
    SDL_UnlockSurface(dst);
    SDL_UnlockSurface(s);
    if (s != src) SDL_FreeSurface(s);
}

// Clamps each channel before scaling, so 0.5 gives 128 and 2.0 gives 255. The alpha of c is not
// used: glyphs are rendered opaque.
static SDL_Color sdlColor(Color c) {
    auto ch = [](float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {ch(c.r), ch(c.g), ch(c.b), 255};
}

SDL_Surface* renderText(const TextLayout& layout, const TextStyle& style) {
    if (layout.width <= 0 || layout.height <= 0) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, layout.width, layout.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    SDL_FillRect(out, nullptr, 0);
    int o = style.outline;
    // Pass 0 draws the outlines of all lines and pass 1 the text, so no outline covers a
    // neighbouring letter. Without an outline only pass 1 runs.
    for (int pass = o > 0 ? 0 : 1; pass < 2; ++pass) {
        for (size_t li = 0; li < layout.lines.size(); ++li) {
            int y = int(li) * layout.lineHeight;
            for (const auto& p : layout.lines[li].pieces) {
                // Blank pieces have nothing to draw, and skipping them moves nothing because each
                // piece carries its own x.
                if (p.text.find_first_not_of(' ') == std::string::npos) continue;
                // Advances as the layout measured them (without the outline), taken
                // first: measuring sets the faces' outline back to none.
                std::vector<int> advances;
                forEachFace(style, p.bold, p.italic, 0, p.text, [&](TTF_Font* f, std::string_view part) {
                    advances.push_back(measure(f, std::string(part)));
                });
                TTF_Font* own = faceFor(style, p.bold, p.italic, pass == 0 ? o : 0);
                if (!own) continue;
                const int ownAscent = TTF_FontAscent(own);
                const Color c = pass == 0 ? style.outlineColor : p.color;
                int x = p.x;
                size_t k = 0;
                forEachFace(style, p.bold, p.italic, pass == 0 ? o : 0, p.text, [&](TTF_Font* f, std::string_view part) {
                    // Both forEachFace calls split the same text alike, so the k-th part matches
                    // the k-th advance. The width of the glyph surface would not do here, as the
                    // outline widens it.
                    const int advance = k < advances.size() ? advances[k] : 0;
                    ++k;
                    if (!f) return;
                    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(f, std::string(part).c_str(), sdlColor(c));
                    if (glyphs) {
                        // The outline pass draws o pixels larger on every side; another
                        // face sits on the same baseline.
                        const int dy = ownAscent - TTF_FontAscent(f);
                        blendOver(out, glyphs, x + (pass == 0 ? 0 : o), y + dy + (pass == 0 ? 0 : o));
                        SDL_FreeSurface(glyphs);
                    }
                    x += advance;
                });
            }
        }
    }
    if (o > 0)
        for (size_t li = 0; li < layout.lines.size(); ++li) faceFor(style, false, false, 0);
    return out;
}

}  // namespace eng
