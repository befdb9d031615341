/*
 * Loads pictures once per file and works out their natural size. Sprite::load looks the resolved
 * path up in a process-wide library and, on a miss, reads the file, takes the size from the SVG
 * tag or from the decoded image, and registers a shared asset under the next id. JSON fields reach
 * it through readField, which passes load errors on to the context. SVG sizes come from small
 * hand-written scanners, without parsing the whole document.
 */
#include "engine/render/Sprite.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.hpp"
#include "engine/core/Error.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Registry.hpp"

namespace eng {

namespace {
struct SpriteLibrary {
    // Holds a strong reference, so a loaded asset outlives the sprites that point to it.
    std::map<std::string, std::shared_ptr<const SpriteAsset>> byFile;  // absolute path
    uint32_t nextId = 1;
};
SpriteLibrary& library() {
    static SpriteLibrary lib;
    return lib;
}

// Reads a length like "256", "256px" or "12.5"; percentages and other units are not sizes we can use.
bool parseLength(const std::string& s, float& out) {
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    // No digits, zero and negatives are refused here, but strtof also accepts "inf" and "nan",
    // which is why load checks the result again.
    if (end == s.c_str() || v <= 0) return false;
    std::string unit(end);
    if (!unit.empty() && unit != "px") return false;
    out = v;
    return true;
}

// The value of an attribute in an opening tag, or empty. Scanned by hand: a
// regex compiled per call made checking the art at start-up take a second.
std::string attribute(std::string_view tag, std::string_view name) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        // The name must follow white space, so looking for "width" skips the one inside
        // "stroke-width".
        if (at == 0 || !space(tag[at - 1])) continue;
        size_t i = at + name.size();
        while (i < tag.size() && space(tag[i])) ++i;
        if (i == tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && space(tag[i])) ++i;
        if (i == tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
        // Only the same kind of quote closes the value; the other kind may appear inside it.
        size_t close = tag.find(tag[i], i + 1);
        if (close == std::string_view::npos) return {};
        return std::string(tag.substr(i + 1, close - i - 1));
    }
    return {};
}
}  // namespace

bool SpriteAsset::isSvg() const {
    return path_.size() >= 4 && (path_.compare(path_.size() - 4, 4, ".svg") == 0 || path_.compare(path_.size() - 4, 4, ".SVG") == 0);
}

// The outputs are written only on success.
bool svgNaturalSize(const std::string& source, float& width, float& height) {
    auto start = source.find("<svg");
    if (start == std::string::npos) return false;
    auto end = source.find('>', start);
    if (end == std::string::npos) return false;
    std::string tag = source.substr(start, end - start);
    float w = 0, h = 0;
    // Both sides must be usable lengths: width="100%" with height="64" falls through to the
    // viewBox.
    if (parseLength(attribute(tag, "width"), w) && parseLength(attribute(tag, "height"), h)) {
        width = w;
        height = h;
        return true;
    }
    std::string vb = attribute(tag, "viewBox");
    float x, y;
    // The skipped separators are not counted, so 4 means all four numbers were read: "0 0 64 32"
    // and "0,0,64,32" both give 64 x 32.
    if (!vb.empty() && std::sscanf(vb.c_str(), "%f%*[ ,]%f%*[ ,]%f%*[ ,]%f", &x, &y, &w, &h) == 4 && w > 0 && h > 0) {
        width = w;
        height = h;
        return true;
    }
    return false;
}

const std::string& Sprite::path() const {
    static const std::string none;
    return asset ? asset->path() : none;
}

Sprite Sprite::load(Assets& assets, const std::string& relativePath) {
    // Different spellings of one path, such as "art/../art/x.svg", resolve to the same key and
    // share an asset.
    auto full = std::filesystem::weakly_canonical(assets.path(relativePath)).string();
    auto& lib = library();
    if (auto it = lib.byFile.find(full); it != lib.byFile.end()) return Sprite{it->second};
    if (!assets.exists(relativePath)) throw LoadError(relativePath, "", "there is no such picture");
    std::string source = assets.readText(relativePath);
    float w = 0, h = 0;
    bool svg = relativePath.size() >= 4 && relativePath.compare(relativePath.size() - 4, 4, ".svg") == 0;
    if (svg) {
        if (!svgNaturalSize(source, w, h) || !(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h))
            throw LoadError(relativePath, "svg", "the picture has no width/height or viewBox");
        // A picture is never drawn larger than it is ever rasterised.
        if (float largest = std::max(w, h); largest > kLargestPictureSide) {
            log::error("render: " + relativePath + " declares " + std::to_string(int64_t(w)) + "x" +
                       std::to_string(int64_t(h)) + " px; drawn at most " + std::to_string(kLargestPictureSide) + " px");
            // One factor for both sides keeps the proportions: 8192 x 2048 is halved to 4096 x
            // 1024.
            w *= kLargestPictureSide / largest;
            h *= kLargestPictureSide / largest;
        }
    } else {
        // Decoded only to learn the size. The stream reads straight from `source`, which must stay
        // in place until decoding is done; the 1 makes SDL_image close the stream.
        SDL_Surface* s = IMG_Load_RW(SDL_RWFromConstMem(source.data(), int(source.size())), 1);
        if (!s) throw LoadError(relativePath, "", std::string("cannot read the picture: ") + IMG_GetError());
        w = float(s->w);
        h = float(s->h);
        SDL_FreeSurface(s);
    }
    // The id is taken only here, after every check, so a failed load uses up no number.
    auto a = std::make_shared<const SpriteAsset>(relativePath, std::move(source), w, h, lib.nextId++);
    lib.byFile.emplace(full, a);
    return Sprite{a};
}

void readField(const nlohmann::json& j, Sprite& v, LoadContext& ctx) {
    if (j.is_null()) {
        v = {};
        return;
    }
    if (!j.is_string()) ctx.fail("expected a picture path like \"art/coin.svg\"");
    if (!ctx.assets) ctx.fail("pictures cannot be loaded here");
    std::string path = j.get<std::string>();
    if (!ctx.assets->exists(path)) ctx.fail("there is no picture \"" + path + "\"");
    try {
        v = Sprite::load(*ctx.assets, path);
    } catch (const LoadError& e) {
        ctx.fail(e.what());
    }
}

}  // namespace eng
