#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace game {

// Keeps the hero inside the level map: walls at its left and right edges and
// a ceiling at its top, so no jump, balloon or vent carries him out, and a
// thorny floor under its bottom that costs a life as a pit does. The four
// pieces are children of this object (with their layers and components in
// data); they are fitted to the map when the level starts.
class LevelBounds : public eng::Component {
public:
    eng::Ref<eng::GameObject> leftWall, rightWall, ceiling, floor;
    // How thick each piece is, in units.
    float thickness = 1;
    // How far below the map's bottom the floor lies.
    float floorDepth = 2;

    void Start() override;
    static void Fields(eng::FieldSet& f);
};

}  // namespace game
