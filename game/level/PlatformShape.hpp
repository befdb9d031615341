#pragma once
#include <algorithm>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/render/SpriteRenderer.hpp"

namespace game::PlatformShape {

// The platform's size in the world: its picture's bounds, or its collider's
// where the picture has none (no art loaded).
inline eng::Vec2 Size(eng::GameObject& o) {
    if (auto* look = o.GetComponentInChildren<eng::SpriteRenderer>()) {
        eng::WorldRect r = look->bounds();
        if (r.width() > 0 && r.height() > 0) return {r.width(), r.height()};
    }
    if (auto* box = o.GetComponent<eng::Collider2D>()) return box->bounds().size();
    return {};
}

// Turning marks drawn as one line (a polyline's points): the first mark is
// the lowest along the axis for the horizontal platform (left) and the
// highest for the vertical one (up). Marks set one by one take precedence.
inline void MarksFromLine(const std::vector<eng::Ref<eng::GameObject>>& line, eng::Ref<eng::GameObject>& a,
                          eng::Ref<eng::GameObject>& b, bool alongX) {
    if (a || b) return;
    std::vector<eng::GameObject*> pts;
    for (const auto& p : line)
        if (p) pts.push_back(p.get());
    if (pts.size() < 2) return;
    auto coord = [alongX](eng::GameObject* o) {
        eng::Vec3 p = o->transform.position();
        return alongX ? p.x : -p.y;
    };
    auto [lo, hi] = std::minmax_element(pts.begin(), pts.end(),
                                        [&](eng::GameObject* l, eng::GameObject* r) { return coord(l) < coord(r); });
    a = *lo;
    b = *hi;
}

}  // namespace game::PlatformShape
