#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/render/Drawable.hpp"

namespace eng {

class Assets;
class Camera;
class Scene;

// Draw items for the tile and picture layers of level maps (engine/assets'
// TileLayer and ImageLayer): only the cells the camera sees, shifted by the
// layers' parallax factors.
class MapLayerDrawing {
public:
    void collect(Scene& scene, Assets& assets, const Camera& cam, const WorldRect& view, std::vector<DrawItem>& out);

private:
    const SpriteAsset* sprite(Assets& assets, const std::string& path);
    int sortingLayer(const std::string& name);
    std::map<std::string, Sprite> sprites_;  // by data path, so frames do not touch the disk
    std::map<std::string, int> sortingLayers_;
};

}  // namespace eng
