#pragma once
#include "engine/core/Component.hpp"
#include "engine/render/Drawable.hpp"
#include "engine/render/SortingLayers.hpp"
#include "engine/render/Sprite.hpp"

namespace eng {

class FieldSet;

// Draws one sprite at its object's transform. The transform's rotation,
// scale and a 180° turn about y (the hero facing left) apply to the picture.
class SpriteRenderer : public Component, public Drawable {
public:
    Sprite sprite;
    Color color;                 // tint and alpha
    bool flipX = false, flipY = false;
    Vec2 pivot{0.5f, 0.5f};      // 0..1 of the picture, (0, 0) its bottom-left
    float pixelsPerUnit = 128;   // of the SVG's own pixels
    Vec2 size;                   // world units; zero: the picture's size at pixelsPerUnit
    SortingLayer sortingLayer;
    int sortingOrder = 0;

    static void Fields(FieldSet& f);

    // World size of the picture before the transform's scale.
    Vec2 localSize() const;
    // The picture's world rectangle (axis-aligned box around it).
    WorldRect bounds() const;

    void collectDrawItems(const WorldRect& view, std::vector<DrawItem>& out) override;
    std::optional<WorldRect> drawBounds() override;
    void collectUpcomingItems(const WorldRect& view, std::vector<DrawItem>& out) override;
    // A picture an animation will show here later.
    void mayShow(const Sprite& s);

private:
    DrawItem item(const Sprite& s) const;
    std::vector<Sprite> upcoming_;
    // What the bounds were last worked out from.
    struct BoundsFrom {
        uint64_t stamp = 0;
        const SpriteAsset* asset = nullptr;
        Vec2 size, pivot;
        float pixelsPerUnit = 0;
        bool operator==(const BoundsFrom&) const = default;
    };
    BoundsFrom boundsFrom_;
    WorldRect bounds_;
    bool boundsKnown_ = false;
};

}  // namespace eng
