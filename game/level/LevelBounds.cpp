/*
 * Fits four box pieces around the level map once, at start. Start reads the map's lower-left
 * corner and size, works out a centre and size for each piece, and Fit applies them. Without a map
 * object it logs an error and leaves the pieces where they were.
 */
#include "game/level/LevelBounds.hpp"

#include "engine/assets/TileMap.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/Collider2D.hpp"

namespace game {

void LevelBounds::Fields(eng::FieldSet& f) {
    f("leftWall", &LevelBounds::leftWall)("rightWall", &LevelBounds::rightWall)("ceiling", &LevelBounds::ceiling)(
        "floor", &LevelBounds::floor);
    f("thickness", &LevelBounds::thickness)("floorDepth", &LevelBounds::floorDepth);
}

namespace {
void Fit(eng::GameObject* piece, eng::Vec2 center, eng::Vec2 size) {
    if (!piece) return;
    piece->transform.setPosition({center.x, center.y, 0});
    if (auto* box = piece->GetComponent<eng::BoxCollider2D>()) {
        // The offset is cleared so that the box is centred on the position just set; an offset
        // left from data would shift the wall.
        box->setOffset({0, 0});
        box->setSize(size);
    }
}
}  // namespace

void LevelBounds::Start() {
    const eng::MapObject* level = nullptr;
    for (auto* m : scene().FindObjectsOfType<eng::MapObject>())
        if (m->className == "map") level = m;
    if (!level) {
        eng::log::error("LevelBounds: the scene has no level map to keep the hero in");
        return;
    }
    const eng::Vec2 lo = level->transform().position().xy();
    const eng::Vec2 hi = lo + level->size;
    const float t = thickness;
    // The walls reach from the floor's bottom to the ceiling's top: no gap at a corner.
    const float bottom = lo.y - floorDepth - t, top = hi.y + t;
    const float wallHeight = top - bottom, wallY = (top + bottom) / 2;
    Fit(leftWall.get(), {lo.x - t / 2, wallY}, {t, wallHeight});
    Fit(rightWall.get(), {hi.x + t / 2, wallY}, {t, wallHeight});
    Fit(ceiling.get(), {(lo.x + hi.x) / 2, hi.y + t / 2}, {hi.x - lo.x, t});
    Fit(floor.get(), {(lo.x + hi.x) / 2, lo.y - floorDepth - t / 2}, {hi.x - lo.x, t});
}

}  // namespace game
