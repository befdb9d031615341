#pragma once
#include <memory>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/render/Drawable.hpp"
#include "engine/render/MapLayers.hpp"
#include "engine/render/Renderer.hpp"

struct SDL_Window;
struct SDL_Surface;

namespace eng {

class Camera;

// Owns the window (or, headless, an off-screen frame) and draws every frame:
// the world as the main camera sees it, then the screen-space overlays.
class RenderSystem : public EngineSystem {
public:
    explicit RenderSystem(Engine& engine);
    ~RenderSystem() override;

    Renderer& renderer() { return *renderer_; }
    SDL_Window* window() const { return window_; }
    bool offscreen() const { return target_ != nullptr; }

    // Draws the world and the overlays into the frame without presenting it.
    void drawFrame();
    void toggleFullscreen();

    struct Stats {
        size_t items = 0;  // drawn in the last frame
        size_t culled = 0;
    };
    const Stats& stats() const { return stats_; }
    // Pixels per world unit the pictures were rasterised at last frame.
    float rasterScale() const { return rasterScale_; }

    void handleEvent(const SDL_Event& e) override;
    void sceneStarting(const nlohmann::json& settings) override;
    void render() override;
    void shutdown() override;

private:
    void drawWorld(Camera& cam);
    void drawItem(const Camera& cam, const DrawItem& d, float screenScale);
    float chooseRasterScale(float exact);
    bool writeScreenshot();

    Engine& engine_;
    SDL_Window* window_ = nullptr;
    SDL_Surface* target_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    std::vector<DrawItem> items_;
    MapLayerDrawing mapLayers_;
    Stats stats_;
    float rasterScale_ = 0, lastExactScale_ = 0;
    bool screenshotWritten_ = false;
    bool videoInitialised_ = false;
};

}  // namespace eng
