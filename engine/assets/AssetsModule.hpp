#pragma once
// What engine/assets/ adds to an engine; app/Tamberlo.hpp lists it.

#include "engine/core/EngineDefinition.hpp"

namespace eng {

class ComponentRegistry;

// The tile map classes, with what animations may drive on them.
void addTileComponents(ComponentRegistry& components);
void addTileAnimatedProperties();
SceneSource tiledLevels();  // Level_N and Bonus_Level_N from levels/*.tmj
SceneSource tiledScenes();  // other scenes drawn in Tiled (showcases): scenes/*.tmj

}  // namespace eng
