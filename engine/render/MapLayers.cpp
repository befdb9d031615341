/*
 * Turns the tile and image layers of a scene into draw items for one view. Each layer is first
 * shifted with the camera by its parallax factors; the view is then converted into a range of
 * cells or picture repeats, and an item is appended for each picture found there. Sprites and
 * named sorting layers are looked up once and kept, failures included, so later frames repeat
 * neither the work nor the error message.
 */
#include "engine/render/MapLayers.hpp"

#include <cmath>

#include "engine/assets/TileMap.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SortingLayers.hpp"

namespace eng {

// After a failed load the default Sprite is stored under the path, so callers test the result for
// null. The map holds on to the Sprite, which keeps the asset alive for the items pointing at it.
const SpriteAsset* MapLayerDrawing::sprite(Assets& assets, const std::string& path) {
    auto it = sprites_.find(path);
    if (it == sprites_.end()) {
        Sprite s;
        try {
            s = Sprite::load(assets, path);
        } catch (const std::exception& e) {
            log::error(std::string("render: ") + e.what());
        }
        it = sprites_.emplace(path, s).first;  // a missing picture is reported once
    }
    return it->second.asset.get();
}

// An unknown name falls back to "Default" and is remembered like a good one, so it is logged once.
// When "Default" is missing too, max turns the negative index into 0.
int MapLayerDrawing::sortingLayer(const std::string& name) {
    if (name.empty()) return std::max(0, SortingLayers::NameToIndex("Default"));
    auto it = sortingLayers_.find(name);
    if (it != sortingLayers_.end()) return it->second;
    int i = SortingLayers::NameToIndex(name);
    if (i < 0) {
        log::error("render: a map layer names the unknown sorting layer \"" + name + "\"");
        i = std::max(0, SortingLayers::NameToIndex("Default"));
    }
    sortingLayers_[name] = i;
    return i;
}

void MapLayerDrawing::collect(Scene& scene, Assets& assets, const Camera& cam, const WorldRect& view,
                              std::vector<DrawItem>& out) {
    const Vec2 camPos = cam.transform().position().xy();
    uint64_t layerSeq = 0;
    auto shown = [&scene](const Component* c) { return &c->scene() == &scene && c->isActiveAndEnabled(); };
    for (TileLayer* layer : TileLayer::instances()) {
        if (!shown(layer)) continue;
        // Counted before the test below, so hiding a layer does not renumber the layers after it.
        ++layerSeq;
        if (!layer->visible || layer->opacity <= 0 || !layer->bank || layer->width <= 0 || layer->height <= 0) continue;
        Vec3 pos = layer->transform().position();
        // Parallax 1 leaves the layer fixed in the world and 0 makes it travel with the camera. At
        // 0.5, a camera at x = 100 shifts it by 50, so it scrolls at half speed.
        Vec2 shift{camPos.x * (1 - layer->parallax.x), camPos.y * (1 - layer->parallax.y)};
        Vec2 base = pos.xy() + shift;  // the layer's bottom-left corner in the world
        const Vec2 cell = layer->cellSize;
        if (cell.x <= 0 || cell.y <= 0) continue;
        // Tiles may be drawn larger than their cell, up and to the right: look one cell further.
        int c0 = std::max(0, int(std::floor((view.xMin - base.x) / cell.x)) - 1);
        // In a layer 20 cells wide with cells of 1, base 0 and a view from 3.5 to 7.2, columns 2
        // to 7 are visited. For a layer wholly to one side of the view, the clamps leave the first
        // index above the last, and the loop does not run.
        int c1 = std::min(layer->width - 1, int(std::floor((view.xMax - base.x) / cell.x)));
        int r0 = std::max(0, int(std::floor((view.yMin - base.y) / cell.y)) - 1);  // rows from the bottom
        int r1 = std::min(layer->height - 1, int(std::floor((view.yMax - base.y) / cell.y)));
        Color tint = layer->tint;
        tint.a *= layer->opacity;
        int sl = sortingLayer(layer->sortingLayer);
        const TileInfo* lastTile = nullptr;
        const SpriteAsset* lastSprite = nullptr;
        for (int rb = r0; rb <= r1; ++rb) {
            // Layer rows count from the top, rb from the bottom: with a height of 10, rb 0 is row
            // 9.
            int row = layer->height - 1 - rb;
            for (int col = c0; col <= c1; ++col) {
                uint32_t gid = layer->gidAt(col, row);
                if (!gid) continue;
                const TileInfo* t = layer->bank->find(gid);
                if (!t || t->image.empty()) continue;
                // Neighbouring cells mostly show the same tile: skip the lookup by path.
                if (t != lastTile) {
                    lastTile = t;
                    lastSprite = sprite(assets, t->image);
                }
                const SpriteAsset* a = lastSprite;
                if (!a) continue;
                DrawItem d;
                d.sprite = a;
                Vec2 o = base + layer->cellOrigin(col, row);
                Vec2 sz = t->size;
                bool diag = gid & kFlipDiagonal;
                if (!diag) {
                    d.origin = o;
                    d.axisX = {sz.x, 0};
                    d.axisY = {0, sz.y};
                    d.flipX = gid & kFlipHorizontal;
                    d.flipY = gid & kFlipVertical;
                } else {
                    // Tiled's diagonal flip swaps the picture's axes; the
                    // horizontal and vertical flips then act on the swapped ones.
                    d.origin = o + Vec2{sz.x, sz.y};
                    // The picture's x axis runs down from the top right corner and its y axis runs
                    // left. A 1 by 1 tile at (3, 2) starts at (4, 3), with its right edge at (4,
                    // 2) and its top edge at (3, 3); the top-left and bottom-right corners stay
                    // where they were.
                    d.axisX = {0, -sz.y};
                    d.axisY = {-sz.x, 0};
                    // Left and right on screen are now the picture's y axis, so the horizontal bit
                    // sets flipY and the vertical bit flipX.
                    d.flipX = gid & kFlipVertical;
                    d.flipY = gid & kFlipHorizontal;
                }
                // Fractions hold at whatever size the picture is rasterised: a 16 pixel tile at x
                // = 32 of a 128 pixel picture gets u0 = 0.25 and u1 = 0.375. Without a source
                // rectangle the item keeps the whole picture.
                if (t->srcWidth > 0 && t->srcHeight > 0 && a->width() > 0 && a->height() > 0) {
                    d.u0 = float(t->srcX) / a->width();
                    d.v0 = float(t->srcY) / a->height();
                    d.u1 = float(t->srcX + t->srcWidth) / a->width();
                    d.v1 = float(t->srcY + t->srcHeight) / a->height();
                }
                d.color = tint;
                d.sortingLayer = sl;
                d.sortingOrder = layer->sortingOrder;
                d.z = pos.z;
                // RenderSystem::collect numbers the items of drawables but not these. The layer
                // sits above bit 40 and the cell below it: row 3, column 5 of a layer 100 wide
                // adds 305.
                d.sequence = (layerSeq << 40) + uint64_t(row) * uint64_t(layer->width) + uint64_t(col);
                out.push_back(d);
            }
        }
    }
    for (ImageLayer* layer : ImageLayer::instances()) {
        if (!shown(layer)) continue;
        ++layerSeq;
        if (!layer->visible || layer->opacity <= 0 || layer->image.empty() || layer->size.x <= 0 || layer->size.y <= 0)
            continue;
        const SpriteAsset* a = sprite(assets, layer->image);
        if (!a) continue;
        Vec3 pos = layer->transform().position();
        Vec2 shift{camPos.x * (1 - layer->parallax.x), camPos.y * (1 - layer->parallax.y)};
        // An image layer hangs from its top-left corner, while a tile layer stands on its
        // bottom-left one.
        Vec2 topLeft = pos.xy() + shift;
        const Vec2 sz = layer->size;
        // Repeating pictures cover the view; others sit once at their place.
        int i0 = 0, i1 = 0, j0 = 0, j1 = 0;
        if (layer->repeatX) {
            i0 = int(std::floor((view.xMin - topLeft.x) / sz.x));
            i1 = int(std::floor((view.xMax - topLeft.x) / sz.x));
        }
        // Repeats count downwards: with the top at 0, a height of 10 and a view from y = -25 to 5,
        // j runs from -1 to 2.
        if (layer->repeatY) {
            j0 = int(std::floor((topLeft.y - view.yMax) / sz.y));
            j1 = int(std::floor((topLeft.y - view.yMin) / sz.y));
        }
        // A picture that does not repeat is handed over even when out of view; RenderSystem drops
        // it by its bounds.
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i) {
                DrawItem d;
                d.sprite = a;
                // The origin is the bottom edge, hence j + 1: picture 0 reaches one height down
                // from the top.
                d.origin = {topLeft.x + float(i) * sz.x, topLeft.y - float(j + 1) * sz.y};
                d.axisX = {sz.x, 0};
                d.axisY = {0, sz.y};
                d.color = {1, 1, 1, layer->opacity};
                d.sortingLayer = sortingLayer(layer->sortingLayer);
                d.sortingOrder = layer->sortingOrder;
                d.z = pos.z;
                // Taken relative to the first repeat, since i and j can be negative. The numbers
                // stay distinct for up to 4096 pictures across.
                d.sequence = (layerSeq << 40) + uint64_t((j - j0) * 4096 + (i - i0));
                out.push_back(d);
            }
    }
}

}  // namespace eng
