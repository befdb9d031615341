#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/render/Sprite.hpp"

namespace eng {

class Component;

// An axis-aligned rectangle in world units.
struct WorldRect {
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    float width() const { return xMax - xMin; }
    float height() const { return yMax - yMin; }
    Vec2 center() const { return {(xMin + xMax) / 2, (yMin + yMax) / 2}; }
    bool overlaps(const WorldRect& o) const { return xMin <= o.xMax && o.xMin <= xMax && yMin <= o.yMax && o.yMin <= yMax; }
    bool contains(Vec2 p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
};

// One picture to draw in the world: the image's bottom-left corner lands on
// `origin`, its right edge runs along `axisX` and its top edge along `axisY`
// (a plain rectangle has axisX = (w, 0), axisY = (0, h)).
struct DrawItem {
    const SpriteAsset* sprite = nullptr;  // kept alive by the drawable for the frame
    Vec2 origin, axisX, axisY;
    Color color;
    bool flipX = false, flipY = false;
    // The part of the picture shown, as fractions of its width and height
    // from its top-left corner (atlas tiles); the whole picture by default.
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    int sortingLayer = 0;  // position in data/sorting_layers.json
    int sortingOrder = 0;
    float z = 0;           // farther from the camera (larger z) draws first
    uint64_t sequence = 0; // set by the renderer: keeps ties in a fixed order

    static DrawItem rect(const Sprite& s, const WorldRect& r) {
        DrawItem d;
        d.sprite = s.asset.get();
        d.origin = {r.xMin, r.yMin};
        d.axisX = {r.width(), 0};
        d.axisY = {0, r.height()};
        return d;
    }
    WorldRect bounds() const;
};

// Anything the world pass draws. Components that show pictures (sprite
// renderers, tile layers) derive from it as well as from Component; the
// render system asks the active, enabled ones near the view for their items
// each frame.
class Drawable {
public:
    Drawable();
    virtual ~Drawable();
    Drawable(const Drawable&) = delete;
    Drawable& operator=(const Drawable&) = delete;

    // Appends what to draw; `view` is what the camera sees (items outside it are dropped anyway).
    virtual void collectDrawItems(const WorldRect& view, std::vector<DrawItem>& out) = 0;
    // The same, and what it may switch to later (an animation's other
    // frames), for rasterising ahead.
    virtual void collectUpcomingItems(const WorldRect& view, std::vector<DrawItem>& out) { collectDrawItems(view, out); }

    // The world rectangle around everything it draws, so that the draw list
    // skips it while it is off screen; std::nullopt when it cannot tell (it
    // is then asked for its items every frame). Asked every frame: keep it
    // cheap while nothing changed.
    virtual std::optional<WorldRect> drawBounds() { return std::nullopt; }

    uint64_t drawableSequence() const { return sequence_; }
    static const std::vector<Drawable*>& all();
    // The component this drawable is (nullptr when it is none); looked up once.
    Component* drawableComponent();

private:
    friend class DrawableIndex;
    uint64_t sequence_;
    uint32_t indexSlot_ = UINT32_MAX;  // where the draw list's index last kept it
    size_t index_;
    Component* component_ = nullptr;
    bool componentKnown_ = false;
};

}  // namespace eng
