#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.hpp"

namespace eng {

class Assets;
struct LoadContext;

// One picture under data/art: the SVG source, kept in memory so it can be
// rasterised at whatever pixel size the screen needs.
class SpriteAsset {
public:
    SpriteAsset(std::string path, std::string source, float widthPx, float heightPx, uint32_t id)
        : path_(std::move(path)), source_(std::move(source)), width_(widthPx), height_(heightPx), id_(id) {}
    const std::string& path() const { return path_; }
    const std::string& source() const { return source_; }
    // Natural size in SVG pixels (128 of them make one world unit by default).
    float width() const { return width_; }
    float height() const { return height_; }
    // Numbered in load order; draw batching sorts on it so results do not
    // depend on where the allocator put things.
    uint32_t id() const { return id_; }
    bool isSvg() const;

private:
    std::string path_, source_;
    float width_, height_;
    uint32_t id_;
};

// A designer's reference to a picture ("art/hero/pimbo.svg"), or none.
struct Sprite {
    std::shared_ptr<const SpriteAsset> asset;

    explicit operator bool() const { return bool(asset); }
    bool operator==(const Sprite& o) const { return asset == o.asset; }
    const std::string& path() const;
    // Natural size in pixels, and in world units at `pixelsPerUnit`.
    Vec2 pixelSize() const { return asset ? Vec2{asset->width(), asset->height()} : Vec2{}; }
    Vec2 worldSize(float pixelsPerUnit = 128.0f) const { return pixelSize() / pixelsPerUnit; }

    // Loads (once per file) from the data folder; throws LoadError naming the file.
    static Sprite load(Assets& assets, const std::string& relativePath);
};

// The natural size of an SVG document from its width/height or viewBox; false when absent.
bool svgNaturalSize(const std::string& source, float& width, float& height);
// No picture is rasterised or drawn with a side longer than this (a declared
// 100000 px picture would take gigabytes).
constexpr int kLargestPictureSide = 4096;

// "art/x.svg" or null.
void readField(const nlohmann::json& j, Sprite& v, LoadContext& ctx);

}  // namespace eng
