#pragma once
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"

namespace eng {
class Camera;
}

namespace game {

// On the level camera: tiles each backdrop layer across the view, scrolls the
// layers slower the farther away they are, and recycles tiles end to end.
class BackgroundParalax : public eng::Component {
public:
    std::vector<eng::Ref<eng::GameObject>> levels;
    // One-off pictures far away (the sun): moved by the parallax like the
    // layers but never repeated. Their x in data is a share of the view's
    // half-width from its middle (-0.5: half way to the left edge), so they
    // show at every aspect, and keep that place when the view's width changes.
    std::vector<eng::Ref<eng::GameObject>> farObjects;
    float choke = 0;
    float scrollSpeed = 0;
    eng::Vec2 screenBounds{};
    eng::Vec3 lastScreenPosition{};

    // How far a layer at depth `layerZ` travels with a camera at `cameraZ` (0..1).
    static float ParallaxFactor(float cameraZ, float layerZ);
    // Number of copies that cover the view with some to spare.
    static int TileCount(float halfWidth, float width, float choke);

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    static void Fields(eng::FieldSet& f);

private:
    void LoadTiles(eng::GameObject& layer);
    float ViewHalfWidth() const;
    std::vector<float> farShares_;  // each far object's x from the data
    float farHalfWidth_ = 0;        // the view's half-width they were last placed for
    void Recycle(eng::GameObject& layer);
    static float SpriteWidth(const eng::GameObject& o);

    eng::Ref<eng::Camera> camera_;
};

}  // namespace game
