#pragma once
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/render/Drawable.hpp"
#include "engine/render/DrawableIndex.hpp"
#include "engine/render/MapLayers.hpp"
#include "engine/render/Renderer.hpp"

struct SDL_Window;
struct SDL_Surface;

namespace eng {

class Camera;

// Whether `devices` (/dev) shows a GPU OpenGL could draw with: a DRM render
// node or NVIDIA's device. Without one, OpenGL is a CPU rasteriser.
bool gpuPresent(const std::filesystem::path& devices = "/dev");

// Owns the window (or, headless, an off-screen frame) and draws every frame:
// the world as the main camera sees it, then the screen-space overlays.
class RenderSystem : public EngineSystem {
public:
    explicit RenderSystem(Engine& engine);
    ~RenderSystem() override;

    Renderer& renderer() { return *renderer_; }
    Renderer* rendererIfAny() const { return renderer_.get(); }
    SDL_Window* window() const { return window_; }
    bool offscreen() const { return target_ != nullptr; }

    // Draws the world and the overlays into the frame without presenting it.
    void drawFrame();
    void toggleFullscreen();

    struct Stats {
        size_t items = 0;  // drawn in the last frame
        size_t culled = 0;
        size_t asked = 0;  // drawables asked for their items (those near the view)
        double listSeconds = 0;  // gathering and sorting the world's draw list (no pixels)
    };
    const Stats& stats() const { return stats_; }
    size_t textureBudget() const { return textureBudget_; }
    // Pixels per world unit the pictures were rasterised at last frame.
    float rasterScale() const { return rasterScale_; }

    void handleEvent(const SDL_Event& e) override;
    void beginFrame() override;
    void sceneStarting(const nlohmann::json& settings) override;
    void render() override;
    void shutdown() override;

private:
    void updateOutputSize();
    void drawWorld(Camera& cam);
    // What the drawables and map layers of the scene show inside `view`.
    // `upcoming`: also what the drawables may show later (to rasterise ahead).
    void collect(const Camera& cam, const WorldRect& view, std::vector<DrawItem>& out, bool upcoming = false);
    void warm(const Camera& cam, const WorldRect& view, float screenScale);
    // Where and at what picture size an item lands on screen.
    struct Placed {
        bool shown = false, fx = false, fy = false, part = false, upright = false, exact = false;
        bool crop = false;  // drawn from the top-left of a picture rasterised a pixel larger
        float worldW = 0, worldH = 0, angle = 0;
        int rw = 0, rh = 0;  // the picture's pixel size to ask the cache for
        RectI px;            // upright items: the pixels covered
    };
    bool place(const Camera& cam, const DrawItem& d, float screenScale, Placed& out) const;
    // `tex`: the picture to draw when already chosen (a stretched one during a zoom).
    void drawPlaced(const Camera& cam, const DrawItem& d, const Placed& p, float screenScale, TexturePtr tex = nullptr);
    float chooseRasterScale(float exact);
    bool writeScreenshot();

    Engine& engine_;
    SDL_Window* window_ = nullptr;
    int windowedW_ = 0, windowedH_ = 0;  // the size to come back to from full screen
    SDL_Surface* target_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    std::vector<DrawItem> items_;
    std::vector<Placed> placed_;
    std::vector<TexturePtr> stretched_;
    std::vector<Renderer::Want> wants_;
    MapLayerDrawing mapLayers_;
    DrawableIndex index_;
    std::vector<Drawable*> near_;
    Stats stats_;
    float rasterScale_ = 0, lastExactScale_ = 0;
    int framesAtScale_ = 0;  // frames the view's scale has held, up to settling
    size_t textureBudget_ = 0;  // bytes of cached pictures kept
    bool warmed_ = false;  // the pictures around the settled view of this scene are rasterised
    bool screenshotWritten_ = false;
    bool videoInitialised_ = false;
};

}  // namespace eng
