// Checks the shipped SVG art against what the game's loader (SDL2_image's nanosvg)
// can draw, and that tiles and backdrop layers join without seams.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kArt = fs::path(TAMBERLO_DATA_DIR) / "art";

std::string readFile(const fs::path& p) {
    // Binary mode keeps the bytes as stored, so the offsets in XmlReader's errors match the file.
    // A file that cannot be opened comes back as an empty string, which XmlReader rejects.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Gathers the .svg paths at any depth below the art folder. A missing folder gives an empty list,
// so a test that just loops over the result passes without checking anything unless it also counts
// what it saw.
std::vector<fs::path> svgFiles() {
    std::vector<fs::path> out;
    if (!fs::exists(kArt)) return out;
    for (const auto& e : fs::recursive_directory_iterator(kArt))
        if (e.is_regular_file() && e.path().extension() == ".svg") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// Uses forward slashes on Windows too, because the tests compare the result with manifest keys and
// with prefixes such as "tiles/".
std::string rel(const fs::path& p) { return fs::relative(p, kArt).generic_string(); }

// ------------------------------------------------------------------ a strict little XML reader

struct Node {
    std::string name;
    // Values stay as written: entities are checked but not expanded. Text between tags is checked
    // too and then dropped.
    std::map<std::string, std::string> attrs;
    std::vector<std::unique_ptr<Node>> children;
};

// Recursive descent over one string, with i_ as the read position the helpers share. A helper that
// meets bad input calls fail(), which throws, and parse() turns that into a null result plus a
// message. element() calls itself for nested tags, so depth in the file becomes depth on the call
// stack.
class XmlReader {
public:
    explicit XmlReader(const std::string& text) : s_(text) {}

    // Parses the whole document; on failure returns null and sets error().
    std::unique_ptr<Node> parse() {
        try {
            skipProlog();
            auto root = element();
            skipMisc();
            // Comments and processing instructions may follow the root; anything else, such as a
            // second root element, is an error.
            if (i_ != s_.size()) fail("text after the root element");
            return root;
        } catch (const std::runtime_error& e) {
            error_ = e.what();
            return nullptr;
        }
    }
    const std::string& error() const { return error_; }

private:
    [[noreturn]] void fail(const std::string& what) {
        throw std::runtime_error(what + " at byte " + std::to_string(i_));
    }
    // At the end of the text the rest is empty and compares unequal, so callers need no bounds
    // check. compare() throws if i_ is past the size, so i_ must not go beyond it.
    bool starts(const char* p) const { return s_.compare(i_, std::strlen(p), p) == 0; }
    void ws() {
        while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
    }
    void skipUntil(const char* end) {
        auto at = s_.find(end, i_);
        if (at == std::string::npos) fail(std::string("missing ") + end);
        i_ = at + std::strlen(end);
    }
    void skipMisc() {
        for (;;) {
            ws();
            if (starts("<!--")) skipUntil("-->");
            else if (starts("<?")) skipUntil("?>");
            else return;
        }
    }
    void skipProlog() {
        skipMisc();
        if (starts("<!DOCTYPE")) skipUntil(">");
        skipMisc();
    }
    static bool nameChar(char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':' || c == '.';
    }
    std::string name() {
        size_t b = i_;
        while (i_ < s_.size() && nameChar(s_[i_])) ++i_;
        if (b == i_) fail("expected a name");
        return s_.substr(b, i_ - b);
    }
    // Accepts the five names XML predefines, and '#' followed by at least one character. The byte
    // in the message is where the reader stands, at the opening quote or the start of the text
    // run, not at the '&' itself.
    void checkEntities(const std::string& t) {
        for (size_t k = t.find('&'); k != std::string::npos; k = t.find('&', k + 1)) {
            auto semi = t.find(';', k);
            if (semi == std::string::npos) fail("bare '&'");
            std::string ent = t.substr(k + 1, semi - k - 1);
            static const std::set<std::string> named{"amp", "lt", "gt", "quot", "apos"};
            if (!named.count(ent) && !(ent.size() > 1 && ent[0] == '#')) fail("unknown entity &" + ent + ";");
        }
    }
    // Reads one element from its '<' through its end tag or '/>' and leaves i_ right after it. The
    // first loop takes attributes until the start tag ends, the second takes content until the
    // matching end tag.
    std::unique_ptr<Node> element() {
        if (i_ >= s_.size() || s_[i_] != '<') fail("expected '<'");
        ++i_;
        auto node = std::make_unique<Node>();
        node->name = name();
        for (;;) {
            ws();
            if (starts("/>")) {
                i_ += 2;
                return node;
            }
            if (starts(">")) {
                ++i_;
                break;
            }
            std::string key = name();
            ws();
            if (i_ >= s_.size() || s_[i_] != '=') fail("attribute " + key + " without a value");
            ++i_;
            ws();
            char q = i_ < s_.size() ? s_[i_] : 0;
            if (q != '"' && q != '\'') fail("unquoted attribute " + key);
            // Searching for the same quote that opened the value lets the other kind appear inside
            // it.
            auto end = s_.find(q, i_ + 1);
            if (end == std::string::npos) fail("unterminated attribute " + key);
            std::string value = s_.substr(i_ + 1, end - i_ - 1);
            if (value.find('<') != std::string::npos) fail("'<' inside attribute " + key);
            checkEntities(value);
            // emplace leaves an existing key alone and reports false, which is how a repeated
            // attribute shows up.
            if (!node->attrs.emplace(key, value).second) fail("attribute " + key + " given twice");
            i_ = end + 1;
        }
        for (;;) {
            auto lt = s_.find('<', i_);
            if (lt == std::string::npos) fail("unclosed <" + node->name + ">");
            checkEntities(s_.substr(i_, lt - i_));
            i_ = lt;
            if (starts("<!--")) {
                skipUntil("-->");
            } else if (starts("</")) {
                i_ += 2;
                std::string closing = name();
                if (closing != node->name) fail("</" + closing + "> closes <" + node->name + ">");
                ws();
                if (i_ >= s_.size() || s_[i_] != '>') fail("expected '>'");
                ++i_;
                return node;
            } else {
                // Whatever else starts with '<' is taken as a child. CDATA and processing
                // instructions inside an element thus fail in name(), as '!' and '?' are not name
                // characters.
                node->children.push_back(element());
            }
        }
    }

    std::string s_;
    size_t i_ = 0;
    std::string error_;
};

void walk(const Node& n, const std::function<void(const Node&)>& fn) {
    fn(n);
    for (const auto& c : n.children) walk(*c, fn);
}

// Commas count as spaces, so "0,0,128,128" and "0 0 128 128" both give four numbers. Reading stops
// at the first thing that is not a number, which leaves a short list.
std::vector<double> numbers(const std::string& text) {
    std::vector<double> out;
    std::string t = text;
    std::replace(t.begin(), t.end(), ',', ' ');
    std::istringstream in(t);
    double v;
    while (in >> v) out.push_back(v);
    return out;
}

// ------------------------------------------------------------------ rendering

struct SdlImage {
    SdlImage() {
        // Tells SDL that the program brings its own entry point; on platforms where SDL normally
        // replaces main, SDL_Init fails without this.
        SDL_SetMainReady();
        SDL_Init(0);
    }
    // Tests declare their SdlImage first so that it is destroyed last, after the surfaces, also
    // when an ASSERT leaves early.
    ~SdlImage() { SDL_Quit(); }
};

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Draws a file at its natural size with four bytes per pixel. Returns null if opening, rasterising
// or converting fails, so callers assert on the result before reading its size or pixels.
Surface render(const fs::path& p) {
    SDL_RWops* rw = SDL_RWFromFile(p.string().c_str(), "rb");
    if (!rw) return Surface(nullptr, SDL_FreeSurface);
    // Zero for both sizes asks for the picture's own size. The call does not close rw, hence the
    // explicit close, placed before the null check so that a failed load does not leak it.
    SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, 0, 0);
    SDL_RWclose(rw);
    if (!raw) return Surface(nullptr, SDL_FreeSurface);
    // RGBA32 fixes the order in memory as r, g, b, a on both little and big endian machines, which
    // pixel() relies on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    return Surface(rgba, SDL_FreeSurface);
}

SDL_Color pixel(const SDL_Surface* s, int x, int y) {
    // Rows are pitch bytes apart, which can exceed w * 4 through padding. There is no bounds
    // check: x and y must lie inside the surface.
    const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
    return SDL_Color{p[0], p[1], p[2], p[3]};
}

// Mean difference (0..255) between two lines of pixels, colour weighted by coverage.
double lineDifference(const SDL_Surface* a, bool aColumn, int aIndex, const SDL_Surface* b, bool bColumn, int bIndex) {
    // The length comes from a alone, so b must be at least as long along its line.
    int len = aColumn ? a->h : a->w;
    double sum = 0;
    for (int k = 0; k < len; ++k) {
        SDL_Color pa = aColumn ? pixel(a, aIndex, k) : pixel(a, k, aIndex);
        SDL_Color pb = bColumn ? pixel(b, bIndex, k) : pixel(b, k, bIndex);
        double d = std::abs(pa.a - pb.a);
        // Multiplying by alpha makes the colour of fully transparent pixels count for nothing. Two
        // opaque pixels that differ by 18 in red alone give 18 * 255 / 255 / 3 = 6; opaque white
        // against full transparency gives 255 for alpha plus 255 for colour.
        d += (std::abs(pa.r * pa.a - pb.r * pb.a) + std::abs(pa.g * pa.a - pb.g * pb.a) +
              std::abs(pa.b * pa.a - pb.b * pb.a)) / 255.0 / 3.0;
        sum += d;
    }
    return sum / len;
}

}  // namespace

// ------------------------------------------------------------------ tests

TEST(ArtFiles, EverySvgIsPlainSvgTheLoaderUnderstands) {
    auto files = svgFiles();
    ASSERT_GT(files.size(), 0u) << "no SVG files under " << kArt;
    // nanosvg ignores these, so using them would draw something else than intended.
    const std::set<std::string> unsupported{"text", "tspan", "filter", "mask", "clipPath", "style",
                                            "use", "image", "pattern", "foreignObject", "symbol"};
    for (const auto& f : files) {
        SCOPED_TRACE(rel(f));
        std::string text = readFile(f);
        XmlReader reader(text);
        auto root = reader.parse();
        ASSERT_TRUE(root) << "not well-formed XML: " << reader.error();
        EXPECT_EQ(root->name, "svg");
        ASSERT_TRUE(root->attrs.count("viewBox")) << "no viewBox";
        auto vb = numbers(root->attrs["viewBox"]);
        ASSERT_EQ(vb.size(), 4u) << "viewBox needs four numbers";
        EXPECT_GT(vb[2], 0);
        EXPECT_GT(vb[3], 0);

        std::set<std::string> gradients;
        std::vector<std::string> references;
        // The lambda sticks to EXPECT, since an ASSERT would return from the lambda and let the
        // walk go on. Ids and references are gathered first and compared after the walk, so a
        // gradient may be defined after the shape that uses it.
        walk(*root, [&](const Node& n) {
            EXPECT_FALSE(unsupported.count(n.name)) << "<" << n.name << "> is not drawn by the game's loader";
            EXPECT_FALSE(n.attrs.count("class")) << "CSS classes are not supported";
            EXPECT_FALSE(n.attrs.count("filter")) << "filters are not supported";
            if (n.name == "linearGradient" || n.name == "radialGradient") {
                // The attribute has to be written out, because SVG's default for it is
                // objectBoundingBox.
                auto units = n.attrs.find("gradientUnits");
                EXPECT_TRUE(units != n.attrs.end() && units->second == "userSpaceOnUse")
                    << "gradient " << (n.attrs.count("id") ? n.attrs.at("id") : "?") << " must use userSpaceOnUse";
                if (n.attrs.count("id")) gradients.insert(n.attrs.at("id"));
            }
            for (const auto& [key, value] : n.attrs)
                for (size_t at = value.find("url(#"); at != std::string::npos; at = value.find("url(#", at + 1)) {
                    auto end = value.find(')', at);
                    // The prefix "url(#" is five characters: for "url(#sky)" the name runs from 5
                    // up to the bracket at 8, giving "sky".
                    references.push_back(value.substr(at + 5, end - at - 5));
                }
        });
        for (const auto& id : references) EXPECT_TRUE(gradients.count(id)) << "url(#" << id << ") is not defined";
    }
}

TEST(ArtFiles, EverySvgRendersThroughSdlImageAtItsViewBoxSize) {
    SdlImage sdl;
    for (const auto& f : svgFiles()) {
        SCOPED_TRACE(rel(f));
        auto surface = render(f);
        ASSERT_TRUE(surface) << IMG_GetError();
        XmlReader reader(readFile(f));
        auto root = reader.parse();
        ASSERT_TRUE(root);
        auto vb = numbers(root->attrs["viewBox"]);
        EXPECT_EQ(surface->w, int(std::lround(vb[2])));
        EXPECT_EQ(surface->h, int(std::lround(vb[3])));
        long visible = 0;
        // Looks at every second pixel in both directions, about a quarter of the picture. Alpha of
        // 16 or less counts as empty.
        for (int y = 0; y < surface->h; y += 2)
            for (int x = 0; x < surface->w; x += 2) visible += pixel(surface.get(), x, y).a > 16;
        EXPECT_GT(visible, 0) << "draws nothing";
    }
}

TEST(ArtFiles, ManifestMatchesTheFiles) {
    auto doc = nlohmann::json::parse(readFile(kArt / "manifest.json"));
    ASSERT_EQ(doc.at("pixelsPerUnit").get<int>(), 128);
    const auto& sprites = doc.at("sprites");
    // The manifest covers the generated folders; other art (catalogue pictures) lives beside them.
    std::set<std::string> folders;
    for (const auto& f : doc.at("folders")) folders.insert(f.get<std::string>());
    ASSERT_FALSE(folders.empty());
    std::set<std::string> onDisk;
    for (const auto& f : svgFiles()) {
        std::string key = rel(f);
        // The folder is the part before the first slash: "tiles/ground_top.svg" gives "tiles".
        if (!folders.count(key.substr(0, key.find('/')))) continue;
        key.resize(key.size() - 4);
        EXPECT_LT(fs::file_size(f), 64u * 1024) << "keep sprites small";
        onDisk.insert(key);
        SCOPED_TRACE(key);
        // Must come before the lookups below: operator[] on a const json object requires the key
        // to exist.
        ASSERT_TRUE(sprites.contains(key)) << "missing from manifest.json (run tools/art/generate.py)";
        XmlReader reader(readFile(f));
        auto root = reader.parse();
        ASSERT_TRUE(root);
        auto vb = numbers(root->attrs["viewBox"]);
        EXPECT_EQ(sprites[key]["size"][0].get<double>(), vb[2]);
        EXPECT_EQ(sprites[key]["size"][1].get<double>(), vb[3]);
        for (int k = 0; k < 2; ++k) {
            double p = sprites[key]["pivot"][k].get<double>();
            EXPECT_TRUE(p >= 0 && p <= 1) << "pivot outside the picture";
        }
    }
    // The other direction: an entry whose file is gone or lies outside the listed folders fails
    // here.
    for (const auto& [key, _] : sprites.items()) EXPECT_TRUE(onDisk.count(key)) << key << " listed but missing";
}

TEST(ArtTiles, GroundTilesAreExactlyOneUnit) {
    SdlImage sdl;
    int count = 0;
    for (const auto& f : svgFiles()) {
        // rfind with position 0 can match just at the start, so this is a prefix test.
        if (rel(f).rfind("tiles/", 0) != 0) continue;
        ++count;
        SCOPED_TRACE(rel(f));
        auto s = render(f);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->w, 128);
        EXPECT_EQ(s->h, 128);
    }
    EXPECT_GT(count, 0);
}

// Renders both pictures of each pair and compares the two pixel lines that touch: last column
// against first column, or last row against first row. A new tile is covered once its pairs are
// added to the table.
TEST(ArtTiles, NeighboursJoinWithoutSeams) {
    SdlImage sdl;
    struct Join {
        const char* first;
        const char* second;
        bool sideBySide;  // else the second sits under the first
    };
    const Join joins[] = {
        {"ground_top", "ground_top", true},          {"ground_fill", "ground_fill", true},
        {"ground_fill", "ground_fill", false},       {"ground_top", "ground_fill", false},
        {"ground_top_left", "ground_top", true},     {"ground_top", "ground_top_right", true},
        {"ground_top_left", "ground_left", false},   {"ground_left", "ground_left", false},
        {"ground_left", "ground_fill", true},        {"ground_fill", "ground_right", true},
        {"ground_top_right", "ground_right", false}, {"ground_right", "ground_right", false},
        {"ground_top", "slope45_down", true},        {"slope45_up", "ground_top", true},
        {"slope45_down", "slope45_down_base", false}, {"slope45_up", "slope45_up_base", false},
        {"ground_top", "slope45_up_base", true},     {"slope45_down_base", "ground_top", true},
        {"slope30_up_a", "slope30_up_b", true},      {"slope30_up_b", "ground_top", true},
        {"ground_top", "slope30_down_a", true},      {"slope30_down_a", "slope30_down_b", true},
        {"slope30_up_a", "slope30_up_base", false},  {"ground_top", "slope30_up_base", true},
        {"slope30_down_b", "slope30_down_base", false}, {"slope30_down_base", "ground_top", true},
        {"ground_top", "ground_inner_left", true},    {"ground_inner_right", "ground_top", true},
        {"ground_inner_left", "ground_fill", false}, {"ground_inner_right", "ground_fill", false},
        {"float_left", "float_mid", true},           {"float_mid", "float_mid", true},
        {"float_mid", "float_right", true},
    };
    for (const auto& j : joins) {
        SCOPED_TRACE(std::string(j.first) + (j.sideBySide ? " | " : " over ") + j.second);
        auto a = render(kArt / "tiles" / (std::string(j.first) + ".svg"));
        auto b = render(kArt / "tiles" / (std::string(j.second) + ".svg"));
        ASSERT_TRUE(a && b);
        double d = j.sideBySide ? lineDifference(a.get(), true, a->w - 1, b.get(), true, 0)
                                : lineDifference(a.get(), false, a->h - 1, b.get(), false, 0);
        // The limit applies to a mean over the whole edge: 3 of 128 pixels that are opaque black
        // on one side and transparent on the other average 3 * 255 / 128, about 5.98, and still
        // pass.
        EXPECT_LT(d, 6.0) << "the edges differ visibly";
    }
}

TEST(ArtTiles, RepeatingPiecesMeetThemselves) {
    SdlImage sdl;
    struct Strip {
        const char* file;
        bool across, down;  // repeats side by side, and/or one under the other
    };
    const Strip strips[] = {
        {"backdrop/sky", true, false},          {"backdrop/hills", true, false},
        {"backdrop/trees", true, false},        {"level/water_surface_0", true, false},
        {"level/water_surface_1", true, false}, {"level/water_surface_2", true, false},
        {"level/water_surface_3", true, false}, {"level/water_fill", true, true},
        {"level/fall_zone", true, false},       {"level/spikes", true, false},
        {"enemies/mace_chain", false, true},    {"tiles/ground_fill", true, true},
        {"tiles/float_mid", true, false},       {"tiles/ground_left", false, true},
    };
    for (const auto& st : strips) {
        SCOPED_TRACE(st.file);
        auto s = render(kArt / (std::string(st.file) + ".svg"));
        ASSERT_TRUE(s);
        // The picture is compared with itself, as its last column will stand next to the first
        // column of its own copy.
        if (st.across) {
            EXPECT_LT(lineDifference(s.get(), true, s->w - 1, s.get(), true, 0), 6.0) << "left and right edges";
        }
        if (st.down) {
            EXPECT_LT(lineDifference(s.get(), false, s->h - 1, s.get(), false, 0), 6.0) << "top and bottom edges";
        }
    }
    auto surface = render(kArt / "level" / "water_surface_0.svg");
    auto fill = render(kArt / "level" / "water_fill.svg");
    ASSERT_TRUE(surface && fill);
    EXPECT_LT(lineDifference(surface.get(), false, surface->h - 1, fill.get(), false, 0), 6.0)
        << "water surface over water fill";
}

namespace {

// Top of a polygon (Tiled pixels, y down) along the vertical line at x; 0 when the
// tile has no shapes (a full solid cell).
double polygonTop(const nlohmann::json& poly, double x) {
    // y grows downwards, so the smallest y met is the top. The start value comes back if no edge
    // spans x, which fails the caller's comparison.
    double top = 1e9;
    for (size_t k = 0; k < poly.size(); ++k) {
        const auto& a = poly[k];
        const auto& b = poly[(k + 1) % poly.size()];
        double ax = a["x"].get<double>(), ay = a["y"].get<double>();
        double bx = b["x"].get<double>(), by = b["y"].get<double>();
        // Vertical edges would divide by zero below. An x exactly on an end point counts as inside
        // the edge.
        if ((x < std::min(ax, bx)) || (x > std::max(ax, bx)) || ax == bx) continue;
        // Linear interpolation along the edge: from (0, 128) to (128, 0) at x = 64.5 it gives 128
        // - 128 * 64.5 / 128 = 63.5.
        top = std::min(top, ay + (by - ay) * (x - ax) / (bx - ax));
    }
    return top;
}

}  // namespace

// Goes through the tile set, comparing each entry with its rendered picture and its collision
// shape, and then through the folder to find pictures that no entry names.
TEST(ArtTiles, TileSetListsEveryTileAndItsShapesFollowTheDrawnSurface) {
    SdlImage sdl;
    auto ts = nlohmann::json::parse(readFile(kArt / "tiles" / "ground.tsj"));
    ASSERT_EQ(ts.at("type"), "tileset");
    EXPECT_EQ(ts.at("tilecount").get<size_t>(), ts.at("tiles").size());
    std::set<std::string> listed;
    for (const auto& t : ts.at("tiles")) {
        std::string image = t.at("image").get<std::string>();
        SCOPED_TRACE(image);
        listed.insert(image);
        auto s = render(kArt / "tiles" / image);
        ASSERT_TRUE(s) << "the tile set names a missing picture";
        EXPECT_EQ(t.at("imagewidth").get<int>(), s->w);
        EXPECT_EQ(t.at("imageheight").get<int>(), s->h);
        const nlohmann::json* poly = nullptr;
        // Reads the first shape of the tile. Without an object group poly stays null and the
        // surface is expected at row 0.
        if (t.contains("objectgroup")) poly = &t["objectgroup"]["objects"][0]["polygon"];
        // away from rounded ends, the first opaque pixel of a column is where the collider starts
        for (int x = 32; x <= 96; x += 8) {
            int artTop = 0;
            while (artTop < s->h && pixel(s.get(), x, artTop).a < 128) ++artTop;
            // x + 0.5 is the centre of the pixel column.
            double expected = poly ? polygonTop(*poly, x + 0.5) : 0.0;
            EXPECT_NEAR(artTop, expected, 6.0) << "column " << x;
        }
    }
    for (const auto& f : svgFiles()) {
        if (rel(f).rfind("tiles/", 0) == 0) {
            EXPECT_TRUE(listed.count(f.filename().string())) << rel(f) << " is not in ground.tsj";
        }
    }
}

// Sizes come from the viewBox here, so nothing is rendered and SDL is not started. As with the
// ground tiles, the list is checked from tile set to folder and back.
TEST(ArtDecor, TileSetListsEveryDecorationAsNeverSolid) {
    auto ts = nlohmann::json::parse(readFile(kArt / "decor" / "decor.tsj"));
    ASSERT_EQ(ts.at("type"), "tileset");
    EXPECT_EQ(ts.at("tilecount").get<size_t>(), ts.at("tiles").size());
    std::set<std::string> listed;
    for (const auto& t : ts.at("tiles")) {
        std::string image = t.at("image").get<std::string>();
        SCOPED_TRACE(image);
        listed.insert(image);
        ASSERT_TRUE(fs::exists(kArt / "decor" / image));
        XmlReader reader(readFile(kArt / "decor" / image));
        auto root = reader.parse();
        ASSERT_TRUE(root);
        auto vb = numbers(root->attrs["viewBox"]);
        EXPECT_EQ(t.at("imagewidth").get<double>(), vb[2]);
        EXPECT_EQ(t.at("imageheight").get<double>(), vb[3]);
        // Starts false so that a tile without the property fails: solid has to be stated as false.
        bool notSolid = false;
        // A tile without properties gets an empty array, so the loop does not run. The comparison
        // is with a JSON boolean; the string "false" would not pass.
        for (const auto& p : t.value("properties", nlohmann::json::array()))
            if (p.at("name") == "solid") notSolid = p.at("value") == false;
        EXPECT_TRUE(notSolid) << "decorations must not collide";
    }
    for (const auto& f : svgFiles()) {
        if (rel(f).rfind("decor/", 0) == 0) {
            EXPECT_TRUE(listed.count(f.filename().string())) << rel(f) << " is not in decor.tsj";
        }
    }
}
