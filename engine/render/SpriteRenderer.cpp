/*
 * Turns a sprite, its size and pivot, and the object's transform into draw items in world space.
 * The geometry is all in item(); the bounds and both collect methods go through it, so culling and
 * drawing agree on where the picture lies. collectDrawItems yields what shows now, while
 * collectUpcomingItems yields the pictures announced with mayShow along with the current one.
 */
#include "engine/render/SpriteRenderer.hpp"

#include <algorithm>

#include "engine/core/Registry.hpp"

namespace eng {

void SpriteRenderer::Fields(FieldSet& f) {
    f("sprite", &SpriteRenderer::sprite)("color", &SpriteRenderer::color)("flipX", &SpriteRenderer::flipX)(
        "flipY", &SpriteRenderer::flipY)("pivot", &SpriteRenderer::pivot)("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit)(
        "size", &SpriteRenderer::size)("sortingLayer", &SpriteRenderer::sortingLayer)(
        "sortingOrder", &SpriteRenderer::sortingOrder);
}

namespace {
// An explicit size counts only when both sides are positive; otherwise the natural size is used,
// so 256 x 128 pixels at 128 per unit give 2 x 1.
Vec2 sizeOf(const Sprite& sprite, Vec2 size, float pixelsPerUnit) {
    if (size.x > 0 && size.y > 0) return size;
    return sprite.worldSize(pixelsPerUnit > 0 ? pixelsPerUnit : 128);
}
}  // namespace

Vec2 SpriteRenderer::localSize() const { return sizeOf(sprite, size, pixelsPerUnit); }

DrawItem SpriteRenderer::item(const Sprite& shown) const {
    DrawItem d;
    d.sprite = shown.asset.get();
    Vec2 s = sizeOf(shown, size, pixelsPerUnit);
    const Transform& t = transform();
    // Three corners of the picture, with the pivot at the local origin: a 2 x 1 picture with pivot
    // 0.5, 0.5 has (-1, -0.5), (1, -0.5) and (-1, 0.5). Subtracting the first leaves edge vectors
    // that carry rotation and scale but no position.
    Vec3 o = t.TransformPoint({-pivot.x * s.x, -pivot.y * s.y, 0});
    Vec3 x = t.TransformPoint({(1 - pivot.x) * s.x, -pivot.y * s.y, 0});
    Vec3 y = t.TransformPoint({-pivot.x * s.x, (1 - pivot.y) * s.y, 0});
    d.origin = o.xy();
    d.axisX = (x - o).xy();
    d.axisY = (y - o).xy();
    d.color = color;
    d.flipX = flipX;
    d.flipY = flipY;
    d.sortingLayer = sortingLayer.resolved();
    d.sortingOrder = sortingOrder;
    d.z = t.position().z;
    return d;
}

WorldRect SpriteRenderer::bounds() const { return item(sprite).bounds(); }

std::optional<WorldRect> SpriteRenderer::drawBounds() {
    // Stands for what the cached box is computed from; a new input that moves the corners in
    // item() must be added here, or the box goes stale.
    const BoundsFrom from{transform().worldChangeStamp(), sprite.asset.get(), size, pivot, pixelsPerUnit};
    if (!boundsKnown_ || !(from == boundsFrom_)) {
        bounds_ = bounds();
        boundsFrom_ = from;
        boundsKnown_ = true;
    }
    return bounds_;
}

void SpriteRenderer::collectDrawItems(const WorldRect& view, std::vector<DrawItem>& out) {
    if (!sprite || color.a <= 0) return;
    DrawItem d = item(sprite);
    if (d.bounds().overlaps(view)) out.push_back(d);
}

void SpriteRenderer::mayShow(const Sprite& s) {
    if (s && std::find(upcoming_.begin(), upcoming_.end(), s) == upcoming_.end()) upcoming_.push_back(s);
}

void SpriteRenderer::collectUpcomingItems(const WorldRect& view, std::vector<DrawItem>& out) {
    // Hidden ones too: a pop-in starts transparent.
    for (const Sprite& s : upcoming_)
        if (s && !(s == sprite))
            if (DrawItem d = item(s); d.bounds().overlaps(view)) out.push_back(d);
    // The current sprite was skipped in the loop above, so it is added once even if it was also
    // announced.
    if (sprite)
        if (DrawItem d = item(sprite); d.bounds().overlaps(view)) out.push_back(d);
}

}  // namespace eng
