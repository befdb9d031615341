/*
 * Resolves the global tile ids of map cells to tile data and turns a layer's cells into collision
 * polygons. A cell value passes from the layer's grid to the bank, which strips the flip bits and
 * picks the owning tile set. The polygon step reads those same bits again to mirror the tile's
 * shapes. Layer opacity is also offered to animations here.
 */
#include "engine/assets/TileMap.hpp"

#include <algorithm>

#include "engine/anim/AnimatedProperty.hpp"
#include "engine/assets/AssetsModule.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Registry.hpp"

namespace eng {

const TileInfo* TileBank::find(uint32_t gid) const {
    gid &= kGidMask;
    if (gid == 0) return nullptr;
    // Sets are sorted by firstGid, so from the back the first one starting at or below the id is
    // its only possible owner. With sets starting at 1 and 101, id 105 is local tile 4 of the
    // second.
    for (auto it = sets.rbegin(); it != sets.rend(); ++it) {
        if (gid < it->firstGid) continue;
        uint32_t local = gid - it->firstGid;
        if (local < it->tiles.size() && it->present[local]) return &it->tiles[local];
        return nullptr;
    }
    return nullptr;
}

uint32_t TileLayer::gidAt(int col, int row) const {
    // Outside the grid counts as empty, so callers may probe neighbours without checking bounds.
    if (col < 0 || row < 0 || col >= width || row >= height) return 0;
    return cells[size_t(row) * size_t(width) + size_t(col)];
}

const TileInfo* TileLayer::tileAt(int col, int row) const {
    uint32_t gid = gidAt(col, row);
    return gid && bank ? bank->find(gid) : nullptr;
}

std::vector<std::vector<Vec2>> TileLayer::solidCells() const {
    std::vector<std::vector<Vec2>> out;
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) {
            uint32_t gid = gidAt(col, row);
            if (!gid) continue;
            const TileInfo* t = bank ? bank->find(gid) : nullptr;
            if (t && !t->solid) continue;
            Vec2 o = cellOrigin(col, row);
            // A tile the bank does not know collides as a full cell, like one without shapes.
            if (!t || !t->hasShapes) {
                out.push_back({o, o + Vec2{cellSize.x, 0}, o + cellSize, o + Vec2{0, cellSize.y}});
                continue;
            }
            // Flips as Tiled applies them: diagonal first, then horizontal, then vertical,
            // in picture coordinates with y down.
            bool d = gid & kFlipDiagonal, h = gid & kFlipHorizontal, v = gid & kFlipVertical;
            Vec2 size = t->size;
            Vec2 flipped = d ? Vec2{size.y, size.x} : size;
            for (const auto& shape : t->shapes) {
                std::vector<Vec2> poly;
                for (Vec2 p : shape) {
                    // On a 1 by 1 tile, (0.25, 0) becomes (0.25, 1) with y down, a horizontal flip
                    // makes it (0.75, 1), and it is stored as (0.75, 0).
                    Vec2 s{p.x, size.y - p.y};
                    if (d) std::swap(s.x, s.y);
                    if (h) s.x = flipped.x - s.x;
                    if (v) s.y = flipped.y - s.y;
                    poly.push_back(o + Vec2{s.x, flipped.y - s.y});
                }
                out.push_back(std::move(poly));
            }
        }
    return out;
}

// A tile layer fades in and out like a sprite (a secret passage's cover).
void addTileAnimatedProperties() {
    registerAnimatedProperty("TileLayer.opacity", {[](GameObject& o, float v) {
                                                       if (auto* tl = o.GetComponent<TileLayer>()) tl->opacity = v;
                                                   },
                                                   [](GameObject& o) {
                                                       auto* tl = o.GetComponent<TileLayer>();
                                                       return tl ? tl->opacity : 0.0f;
                                                   },
                                                   false});
}

}  // namespace eng
