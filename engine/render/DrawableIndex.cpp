/*
 * Files drawables under the 8-unit grid cells their bounds cover, so that a view query reads a few
 * short lists instead of testing the whole scene. An update gives each active drawable of the
 * scene a slot, stamps it, refiles it when its cells changed, and then releases the slots left
 * without a fresh stamp. A query collects from the cells under the view and from the list of
 * drawables that fit no cells. It returns the pointers stored by the last update, so an update
 * must come first, and again once drawables have been destroyed.
 */
#include "engine/render/DrawableIndex.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Component.hpp"

namespace eng {

namespace {
// A few cells make a screen at the usual zooms.
constexpr float kCell = 8;
// A drawable over more cells than this (a backdrop) is tested on every query instead.
constexpr int kMostCells = 64;
}  // namespace

// Both ends are inclusive, and floor keeps negative positions apart from positive ones: x from -1
// to 17 covers cells -1 to 2.
bool DrawableIndex::cellsOf(const WorldRect& r, double most, Cells& out) {
    const double x0 = std::floor(double(r.xMin) / kCell), y0 = std::floor(double(r.yMin) / kCell);
    const double x1 = std::floor(double(r.xMax) / kCell), y1 = std::floor(double(r.yMax) / kCell);
    // Not finite or far out: no cell is sure to hold it.
    constexpr double kFar = 1 << 24;
    // The negated comparison also turns away NaN, and the limit keeps the casts to int below in
    // range.
    for (double v : {x0, y0, x1, y1})
        if (!(std::fabs(v) < kFar)) return false;
    if (x1 < x0 || y1 < y0 || (x1 - x0 + 1) * (y1 - y0 + 1) > most) return false;
    out = {int(x0), int(y0), int(x1), int(y1)};
    return true;
}

void DrawableIndex::place(uint32_t slot, const WorldRect* bounds) {
    Entry& e = entries_[slot];
    Cells c;
    const bool everywhere = !bounds || !cellsOf(*bounds, kMostCells, c);
    e.known = bounds != nullptr;
    if (bounds) e.bounds = *bounds;
    // A drawable that moved within its cells stops here; its new bounds are already stored above,
    // because queries test them exactly.
    if (e.placed && everywhere == e.everywhere && (everywhere || c == e.cells)) return;
    unplace(slot);
    e.placed = true;
    e.everywhere = everywhere;
    if (everywhere) {
        everywhere_.push_back(slot);
        return;
    }
    e.cells = c;
    for (int x = c.x0; x <= c.x1; ++x)
        for (int y = c.y0; y <= c.y1; ++y) cells_[key(x, y)].push_back(slot);
}

void DrawableIndex::unplace(uint32_t slot) {
    Entry& e = entries_[slot];
    // Order within a list has no meaning, so the last slot fills the gap and nothing is shifted.
    auto drop = [slot](std::vector<uint32_t>& v) {
        auto it = std::find(v.begin(), v.end(), slot);
        if (it == v.end()) return;
        *it = v.back();
        v.pop_back();
    };
    if (!e.placed) return;
    if (e.everywhere) drop(everywhere_);
    else
        for (int x = e.cells.x0; x <= e.cells.x1; ++x)
            for (int y = e.cells.y0; y <= e.cells.y1; ++y) {
                auto it = cells_.find(key(x, y));
                if (it == cells_.end()) continue;
                drop(it->second);
                // Without this a moving drawable would leave an empty list behind in the cells it
                // crossed.
                if (it->second.empty()) cells_.erase(it);
            }
    e.placed = false;
    e.everywhere = false;
    e.cells = {};
}

void DrawableIndex::release(uint32_t slot) {
    // Has to come before the entry is cleared, as it reads the cells the slot is filed under.
    unplace(slot);
    entries_[slot] = {};
    free_.push_back(slot);
}

void DrawableIndex::update(const Scene& scene) {
    const uint64_t now = ++updates_;
    for (Drawable* d : Drawable::all()) {
        Component* c = d->drawableComponent();
        if (!c || &c->scene() != &scene || !c->isActiveAndEnabled()) continue;
        uint32_t slot = d->indexSlot_;
        // The slot a drawable remembers is just a hint: it starts out of range, and may have
        // passed to another drawable since. An old entry abandoned here gets no stamp and goes in
        // the sweep below.
        if (slot >= entries_.size() || entries_[slot].drawable != d || entries_[slot].sequence != d->drawableSequence()) {
            if (free_.empty()) {
                slot = uint32_t(entries_.size());
                entries_.emplace_back();
            } else {
                slot = free_.back();
                free_.pop_back();
            }
            entries_[slot].drawable = d;
            entries_[slot].sequence = d->drawableSequence();
            d->indexSlot_ = slot;
        }
        entries_[slot].seen = now;
        const std::optional<WorldRect> b = d->drawBounds();
        place(slot, b ? &*b : nullptr);
    }
    // Gone, switched off or of another scene: out of the index (without
    // touching the drawable, which may no longer exist).
    for (uint32_t slot = 0; slot < entries_.size(); ++slot)
        if (entries_[slot].drawable && entries_[slot].seen != now) release(slot);
}

void DrawableIndex::query(const WorldRect& view, std::vector<Drawable*>& out) {
    const uint64_t q = ++queries_;
    // A drawable may lie in several cells. The query number is stamped before the test, so it is
    // neither added nor tested twice.
    auto take = [&](uint32_t slot, bool test) {
        Entry& e = entries_[slot];
        if (e.queried == q) return;
        e.queried = q;
        if (!test || e.bounds.overlaps(view)) out.push_back(e.drawable);
    };
    // Backdrops have known bounds and are tested; drawables without bounds are taken untested.
    for (uint32_t slot : everywhere_) take(slot, entries_[slot].known);
    Cells c;
    // Over more cells than there are drawables, looking at each is quicker.
    if (!cellsOf(view, std::max<double>(kMostCells, double(entries_.size())), c)) {
        for (uint32_t slot = 0; slot < entries_.size(); ++slot)
            if (entries_[slot].drawable && !entries_[slot].everywhere) take(slot, true);
        return;
    }
    for (int x = c.x0; x <= c.x1; ++x)
        for (int y = c.y0; y <= c.y1; ++y) {
            auto it = cells_.find(key(x, y));
            if (it == cells_.end()) continue;
            for (uint32_t slot : it->second) take(slot, true);
        }
}

}  // namespace eng
