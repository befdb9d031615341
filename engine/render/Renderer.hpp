#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/render/Sprite.hpp"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace eng {

class Assets;
class Engine;

// Rectangles in output pixels, origin at the top-left corner, y down.
struct RectF {
    float x = 0, y = 0, w = 0, h = 0;
};
struct RectI {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const RectI&) const = default;
};

// A GPU (or software) texture owned by the renderer that made it.
class Texture {
public:
    Texture(SDL_Texture* t, int w, int h, std::shared_ptr<const bool> rendererAlive, bool opaque = false);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    SDL_Texture* sdl() const { return tex_; }
    int width() const { return w_; }
    int height() const { return h_; }
    // Every pixel fully covers what is under it.
    bool opaque() const { return opaque_; }
    // Unique for the process (unlike the address), for caches of derived pictures.
    uint64_t id() const { return id_; }

private:
    SDL_Texture* tex_;
    int w_, h_;
    bool opaque_;
    uint64_t id_;
    std::shared_ptr<const bool> alive_;  // SDL frees the textures with their renderer
};
using TexturePtr = std::shared_ptr<Texture>;

// How a filled image shows a part of itself (health bars, cooldown rings).
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
struct Fill {
    FillMethod method = FillMethod::Horizontal;
    int origin = 0;
    float amount = 1;
    bool clockwise = true;
};

// Drawing in screen space and the picture cache. The world pass (sprites
// seen by the camera) runs first; overlays registered here draw after it, in
// their order (the UI canvases).
class Renderer {
public:
    // `assets` is the data folder svgTexture reads from.
    Renderer(SDL_Renderer* r, Assets& assets);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The engine's renderer; nullptr when it draws nothing (no render system,
    // or no window and no off-screen frame).
    static Renderer* of(const Engine& engine);

    SDL_Renderer* sdl() const { return r_; }
    int width() const { return width_; }    // output pixels
    int height() const { return height_; }
    // Output pixels per window point (2 on a high-density display); mouse
    // positions come in points.
    float pixelDensity() const { return density_; }

    // --- textures ---
    // The picture rasterised at exactly this pixel size; cached, so asking
    // again every frame is cheap. nullptr when it cannot be drawn.
    // With `nearestMeanwhile` and rasterising aside switched on, a size not
    // cached yet is rasterised on a worker thread and the nearest cached size
    // of the picture is returned until it is ready (zooms, pop-ins).
    TexturePtr spriteTexture(const Sprite& sprite, int pixelWidth, int pixelHeight, bool flipX = false,
                             bool flipY = false, bool nearestMeanwhile = false);
    // The cached size of the picture nearest to w x h, when neither side is
    // more than `maxRatio` off; nullptr otherwise. Rasterises nothing.
    TexturePtr nearestCached(const SpriteAsset& sprite, int pixelWidth, int pixelHeight, bool flipX, bool flipY,
                             float maxRatio);
    // Rasterising aside: on for a window, where no frame should wait for the
    // SVG rasteriser; off for headless runs, whose frames must come out the
    // same on every run.
    void setRasteriseAside(bool on);
    bool rasterisesAside() const { return aside_ != nullptr; }
    // A picture some draw of this frame will ask for.
    struct Want {
        const SpriteAsset* sprite = nullptr;
        int w = 0, h = 0;
        bool flipX = false, flipY = false;
    };
    // Rasterises the wanted pictures that are not cached yet side by side on
    // worker threads (a scene's first frame needs dozens), so the draws that
    // follow find them cached. `ahead`: pictures for later frames; with
    // rasterising aside on they all go to its thread and this returns at once.
    void prepare(const std::vector<Want>& wants, bool ahead = false);
    // Same, by path under the data folder ("art/ui/button.svg").
    TexturePtr svgTexture(const std::string& relativePath, int pixelWidth, int pixelHeight);
    // An uncached texture from a surface (rendered text); the surface stays the caller's.
    TexturePtr textureFromSurface(SDL_Surface* surface);

    // --- drawing (screen space) ---
    // The whole pixels a rectangle from `topLeft` to `bottomRight` covers,
    // each edge rounded on its own (what draw() fills for an upright picture).
    static RectI pixelRect(Vec2 topLeft, Vec2 bottomRight);
    // `src` in texture pixels (whole texture when null); rotation in degrees
    // clockwise on screen about `pivot` (0..1 of dst).
    void draw(const Texture& tex, const RectF& dst, Color tint = {}, const RectI* src = nullptr, float angle = 0,
              Vec2 pivot = {0.5f, 0.5f}, bool flipX = false, bool flipY = false);
    // Shows only the filled part of `tex` over `dst`.
    void drawFilled(const Texture& tex, const RectF& dst, Color tint, const Fill& fill);
    void fillRect(const RectF& dst, Color color);
    void drawRect(const RectF& dst, Color color);

    // Clip rectangles nest: each push intersects with the one before.
    void pushClip(const RectI& rect);
    void popClip();
    const RectI* clip() const { return clips_.empty() ? nullptr : &clips_.back(); }

    // Screen-space passes drawn after the world, lowest order first.
    using Overlay = std::function<void(Renderer&)>;
    int addOverlay(int order, Overlay draw);
    void removeOverlay(int id);

    // PNG of what has been drawn so far this frame; false with a log line on failure.
    bool saveScreenshot(const std::filesystem::path& file);
    // Pixels of the current frame as 0xAARRGGBB, row by row (for tests).
    std::vector<uint32_t> readPixels();

    // --- used by the render system ---
    void beginFrame(Color clear);
    void drawOverlays();
    void updateOutputSize(float density);
    uint64_t frame() const { return frame_; }
    size_t cachedTextures() const { return cache_.size(); }
    size_t rasterisations() const { return rasterisations_; }
    // Pictures with a tint or alpha baked in (software drawing only).
    size_t tintedTextures() const { return tinted_.size(); }
    size_t cachedBytes() const { return cacheBytes_; }
    // Whether SDL draws on the CPU (then modulated blending is the slow path).
    bool software() const { return software_; }
    void trimCache(size_t budgetBytes);

private:
    struct Key {
        uint32_t sprite;
        int w, h;
        uint8_t flips;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return (size_t(k.sprite) * 0x9E3779B97F4A7C15ull) ^ (size_t(k.w) << 20) ^ (size_t(k.h) << 4) ^ k.flips;
        }
    };
    struct Entry {
        TexturePtr tex;
        uint64_t lastUsed = 0;
        size_t bytes = 0;
        bool drawn = false;  // rasterised ahead and not drawn yet: evicted last
    };
    struct OverlayEntry {
        int id, order;
        Overlay draw;
    };
    struct TintKey {
        uint64_t texture;
        uint32_t rgba;
        bool operator==(const TintKey&) const = default;
    };
    struct TintKeyHash {
        size_t operator()(const TintKey& k) const { return size_t(k.texture * 0x9E3779B97F4A7C15ull) ^ k.rgba; }
    };
    class Aside;  // the worker thread
    static uint64_t pictureOf(const Key& k) { return uint64_t(k.sprite) << 2 | k.flips; }
    // The cached size of the same picture closest to `k`; nullptr when there is none.
    Entry* nearest(const Key& k);
    void queueAside(const Key& k, const SpriteAsset& a);
    void collectAside();
    void applyClip();
    void trimEntries(size_t budgetBytes);
    TexturePtr rasterise(const SpriteAsset& a, int w, int h, bool flipX, bool flipY);
    // The texture of a rasterised picture, counted; frees the surface (nullptr gives nullptr).
    TexturePtr adoptRasterised(SDL_Surface* s);
    static Key keyOf(const SpriteAsset& a, int& w, int& h, bool flipX, bool flipY);
    void remember(const Key& k, TexturePtr tex);
    // `tex` with its colours and alpha multiplied by `rgba` (0xRRGGBBAA); cached.
    TexturePtr tinted(const Texture& tex, uint32_t rgba);

    SDL_Renderer* r_;
    Assets& assets_;
    std::shared_ptr<bool> alive_;
    int width_ = 0, height_ = 0;
    float density_ = 1;
    uint64_t frame_ = 0;
    size_t rasterisations_ = 0;
    size_t cacheBytes_ = 0;
    std::unordered_map<Key, Entry, KeyHash> cache_;
    std::unordered_map<TintKey, Entry, TintKeyHash> tinted_;
    struct TintSeen {
        uint64_t since = 0, last = 0;  // frames: asked for every frame from `since` to `last`
    };
    std::unordered_map<TintKey, TintSeen, TintKeyHash> tintSeen_;
    std::unordered_map<uint64_t, std::vector<Key>> sizes_;  // cached sizes by picture and flips
    std::vector<Key> pending_;                               // queued aside, not back yet
    std::unique_ptr<Aside> aside_;
    bool software_ = false;
    std::vector<RectI> clips_;
    std::vector<OverlayEntry> overlays_;
    int nextOverlay_ = 1;
};

}  // namespace eng
