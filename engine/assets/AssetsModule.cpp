#include "engine/assets/AssetsModule.hpp"

#include "engine/core/Registry.hpp"
#include "engine/assets/TileMap.hpp"

namespace eng {

// Every component class of this folder, under the name designer data uses.
void addTileComponents(ComponentRegistry& components) {
    addTileAnimatedProperties();
    components.add<ImageLayer>("ImageLayer");
    components.add<MapObject>("MapObject");
    components.add<TileLayer>("TileLayer");
}

}  // namespace eng
