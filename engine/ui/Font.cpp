#include "engine/ui/Font.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace eng {

FontLibrary& FontLibrary::instance() {
    static FontLibrary lib;
    return lib;
}

FontLibrary::~FontLibrary() { reset(); }

void FontLibrary::reset() {
    for (auto& [k, f] : open_) TTF_CloseFont(f);
    open_.clear();
    families_.clear();
    regularCandidates_.clear();
    boldCandidates_.clear();
    configured_ = false;
}

void FontLibrary::loadConfig() {
    configured_ = true;
    Engine* e = Engine::current();
    if (e && e->assets().exists("fonts/fonts.json")) {
        try {
            const auto& j = e->assets().json("fonts/fonts.json");
            if (j.contains("default") && j["default"].is_string()) default_ = j["default"].get<std::string>();
            if (j.contains("families") && j["families"].is_object())
                for (auto it = j["families"].begin(); it != j["families"].end(); ++it) {
                    auto read = [&](const char* key, std::map<std::string, std::vector<std::string>>& into) {
                        if (!it.value().contains(key)) return;
                        for (const auto& f : it.value()[key])
                            if (f.is_string()) into[it.key()].push_back(f.get<std::string>());
                    };
                    read("regular", regularCandidates_);
                    read("bold", boldCandidates_);
                }
        } catch (const std::exception& ex) {
            log::error(std::string("fonts: ") + ex.what());
        }
    }
    if (regularCandidates_.empty()) {
        regularCandidates_["Quicksand"] = {"/usr/share/fonts/truetype/quicksand/Quicksand-Medium.ttf",
                                           "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
        boldCandidates_["Quicksand"] = {"/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf"};
    }
}

const FontLibrary::Family* FontLibrary::family(const std::string& requested) {
    if (!configured_) loadConfig();
    const std::string& name = requested.empty() ? default_ : requested;
    if (auto it = families_.find(name); it != families_.end()) return &it->second;
    auto resolve = [](const std::vector<std::string>& list) -> std::string {
        Engine* e = Engine::current();
        for (const auto& f : list) {
            std::filesystem::path p(f);
            if (p.is_relative() && e) p = e->assets().path(f);
            std::error_code ec;
            if (std::filesystem::exists(p, ec)) return p.string();
        }
        return "";
    };
    Family fam;
    if (auto it = regularCandidates_.find(name); it != regularCandidates_.end()) fam.regular = resolve(it->second);
    if (auto it = boldCandidates_.find(name); it != boldCandidates_.end()) fam.bold = resolve(it->second);
    if (fam.regular.empty() && name != default_) {
        if (!warned_[name]) log::error("fonts: no font family \"" + name + "\"; using " + default_);
        warned_[name] = true;
        const Family* d = family(default_);
        families_[name] = d ? *d : Family{};
        return &families_[name];
    }
    return &(families_[name] = fam);
}

const std::string& FontLibrary::defaultFamily() {
    if (!configured_) loadConfig();
    return default_;
}

bool FontLibrary::needsSyntheticBold(const std::string& name) {
    const Family* f = family(name);
    return f && f->bold.empty();
}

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
    auto key = std::make_pair(file, pixelSize);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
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

TTF_Font* faceFor(const TextStyle& style, bool bold, bool italic, int outline = 0) {
    auto& lib = FontLibrary::instance();
    TTF_Font* f = lib.get(style.family, style.pixelSize, bold);
    if (!f) return nullptr;
    int s = TTF_STYLE_NORMAL;
    if (bold && lib.needsSyntheticBold(style.family)) s |= TTF_STYLE_BOLD;
    if (italic) s |= TTF_STYLE_ITALIC;
    if (TTF_GetFontStyle(f) != s) TTF_SetFontStyle(f, s);
    if (TTF_GetFontOutline(f) != outline) TTF_SetFontOutline(f, outline);
    return f;
}

int measure(TTF_Font* f, const std::string& s) {
    if (!f || s.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

size_t utf8Next(const std::string& s, size_t i) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
}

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
    size_t run = SIZE_MAX;
    auto flush = [&] {
        if (run != SIZE_MAX) width += measure(faceFor(style, runs[run].bold, runs[run].italic), piece);
        piece.clear();
    };
    auto add = [&](const Atom& a) {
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

TextLayout layoutText(const std::vector<TextRun>& runs, const TextStyle& style, int maxWidth, int maxHeight,
                      float alignAcross) {
    TextLayout out;
    out.pixelSize = style.pixelSize;
    TTF_Font* base = faceFor(style, false, false);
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
        if (a.kind != Atom::Kind::Break) a.width = measure(faceFor(style, runs[a.run].bold, runs[a.run].italic), a.text);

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
        if (maxWidth > 0 && !lines.back().empty() && lineWidth + pendingSpace + a.width > maxWidth - 2 &&
            measuredWidth(lines.back(), spaces, a, runs, style) > maxWidth) {
            lines.emplace_back();
            lineWidth = pendingSpace = 0;
            spaces.clear();
        }
        for (auto& s : spaces) lines.back().push_back(s);
        lineWidth += pendingSpace;
        spaces.clear();
        pendingSpace = 0;
        if (maxWidth > 0 && a.width > maxWidth) {
            // A word longer than the line: cut it between characters.
            TTF_Font* f = faceFor(style, runs[a.run].bold, runs[a.run].italic);
            std::string chunk;
            size_t i = 0;
            while (i < a.text.size()) {
                size_t n = utf8Next(a.text, i);
                std::string next = chunk + a.text.substr(i, n - i);
                if (!chunk.empty() && lineWidth + measure(f, next) > maxWidth) {
                    lines.back().push_back({a.run, chunk, Atom::Kind::Word, measure(f, chunk)});
                    lines.emplace_back();
                    lineWidth = 0;
                    chunk.clear();
                    continue;
                }
                chunk = std::move(next);
                i = n;
            }
            int w = measure(f, chunk);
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
            p.width = measure(faceFor(style, p.bold, p.italic), p.text);
            x += p.width;
        }
        line.width = x;
        out.lines.push_back(std::move(line));
    }
    if (maxWidth > 0)
        for (auto& l : out.lines)
            if (l.width > maxWidth) out.fits = false;
    auto heightOf = [&](size_t n) { return n == 0 ? 0 : int(n - 1) * out.lineHeight + fontHeight; };
    if (maxHeight > 0) {
        size_t keep = out.lines.size();
        while (keep > 1 && heightOf(keep) > maxHeight) --keep;
        if (keep < out.lines.size() || heightOf(keep) > maxHeight) out.fits = false;
        out.lines.resize(keep);
    }
    for (auto& l : out.lines) out.width = std::max(out.width, l.width);
    for (auto& l : out.lines) {
        int shift = int(std::lround((out.width - l.width) * alignAcross));
        for (auto& p : l.pieces) p.x += shift;
    }
    out.height = heightOf(out.lines.size());
    if (style.outline > 0) {
        out.width += 2 * style.outline;
        out.height += 2 * style.outline;
    }
    return out;
}

// Straight-alpha "over": keeps soft glyph edges when pieces or an outline overlap.
static void blendOver(SDL_Surface* dst, SDL_Surface* src, int ox, int oy) {
    SDL_Surface* s = src->format->format == SDL_PIXELFORMAT_ARGB8888 ? src : SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!s) return;
    SDL_LockSurface(s);
    SDL_LockSurface(dst);
    for (int y = 0; y < s->h; ++y) {
        int dy = y + oy;
        if (dy < 0 || dy >= dst->h) continue;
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
            if (sa == 255 || da == 0) {
                dp[dx] = sv;
                continue;
            }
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
    for (int pass = o > 0 ? 0 : 1; pass < 2; ++pass) {
        for (size_t li = 0; li < layout.lines.size(); ++li) {
            int y = int(li) * layout.lineHeight;
            for (const auto& p : layout.lines[li].pieces) {
                if (p.text.find_first_not_of(' ') == std::string::npos) continue;
                TTF_Font* f = faceFor(style, p.bold, p.italic, pass == 0 ? o : 0);
                if (!f) continue;
                Color c = pass == 0 ? style.outlineColor : p.color;
                SDL_Surface* glyphs = TTF_RenderUTF8_Blended(f, p.text.c_str(), sdlColor(c));
                if (!glyphs) continue;
                // The outline pass draws o pixels larger on every side.
                blendOver(out, glyphs, p.x + (pass == 0 ? 0 : o), y + (pass == 0 ? 0 : o));
                SDL_FreeSurface(glyphs);
            }
        }
    }
    if (o > 0)
        for (size_t li = 0; li < layout.lines.size(); ++li) faceFor(style, false, false, 0);
    return out;
}

}  // namespace eng
