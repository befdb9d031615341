#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/Drawable.hpp"

namespace eng {

class Scene;

// The drawables of a scene by where they lie in the world, so that a frame
// asks only those near the view for their items. Bounds come from
// `Drawable::drawBounds()` each frame (cheap while nothing moved); a
// drawable that moved is put into its new cells, one that cannot tell its
// bounds is asked every frame.
class DrawableIndex {
public:
    // Brings the index up to date with the active, enabled drawables of `scene`.
    void update(const Scene& scene);
    // The drawables whose bounds meet `view` and those of unknown bounds, in
    // no particular order (the draw list is sorted afterwards).
    void query(const WorldRect& view, std::vector<Drawable*>& out);

    size_t size() const { return entries_.size() - free_.size(); }

private:
    struct Cells {
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        bool empty() const { return x1 < x0 || y1 < y0; }
        bool operator==(const Cells&) const = default;
    };
    struct Entry {
        Drawable* drawable = nullptr;  // null: a free slot
        uint64_t sequence = 0;         // the drawable's, against a new one at the same address
        WorldRect bounds;
        Cells cells;
        bool known = false;       // bounds told by the drawable
        bool everywhere = false;  // unknown or too large bounds: looked at on every query
        bool placed = false;
        uint64_t seen = 0;        // the last update that found it active
        uint64_t queried = 0;     // the last query that returned it
    };
    static uint64_t key(int x, int y) { return (uint64_t(uint32_t(x)) << 32) | uint32_t(y); }
    // The cells `r` covers; false when it is not finite or covers more than `most`.
    static bool cellsOf(const WorldRect& r, double most, Cells& out);
    void place(uint32_t slot, const WorldRect* bounds);
    void unplace(uint32_t slot);
    void release(uint32_t slot);

    std::vector<Entry> entries_;
    std::vector<uint32_t> free_;
    std::unordered_map<uint64_t, std::vector<uint32_t>> cells_;
    std::vector<uint32_t> everywhere_;
    uint64_t updates_ = 0, queries_ = 0;
};

}  // namespace eng
