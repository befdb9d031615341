#pragma once
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Assets.hpp"
#include "engine/core/Clock.hpp"
#include "engine/core/EngineDefinition.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"

union SDL_Event;

namespace eng {

class Engine;

struct EngineOptions {
    bool headless = false;
    int64_t frames = -1;               // stop after this many frames; -1 runs until closed
    std::string scene;                 // the first scene, loaded by the app
    std::string windowTitle;
    uint64_t seed = 0;
    bool seeded = false;
    std::optional<int64_t> clockLocalMicros;  // --clock
    std::filesystem::path dataDir;     // saves and preferences
    std::filesystem::path assetsDir;   // designer data; empty: Assets::defaultRoot()
    std::string inputFile;
    std::string screenshotFile;
    int windowWidth = 1280, windowHeight = 720;
    double headlessFrameTime = 1.0 / 60.0;
};

// A runtime service of the engine (physics world, renderer, audio, input...).
// Systems are created with the engine in the order of its definition and
// called in that order at fixed points of the frame.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void handleEvent(const SDL_Event&) {}
    virtual void beginFrame() {}                       // after the platform's events
    virtual void fixedStep(float /*dt*/) {}            // after the components' FixedUpdate
    virtual void afterUpdate() {}                      // after Update and routines
    virtual void render() {}                           // after LateUpdate
    virtual void endFrame() {}                         // after deferred destruction
    virtual void sceneUnloaded() {}
    // A new scene begins; `settings` is its "settings" object (gravity, camera ...).
    virtual void sceneStarting(const nlohmann::json& /*settings*/) {}
    virtual void applicationPaused(bool) {}
    virtual void shutdown() {}                         // the loop has ended
};

class Engine {
public:
    // Builds the engine from what it is made of (see EngineDefinition.hpp).
    Engine(EngineDefinition definition, EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const EngineOptions& options() const { return options_; }
    Scene& scene() { return *scene_; }
    Assets& assets() { return assets_; }
    Clock& clock() { return clock_; }
    const Time& time() const { return time_; }
    void setTargetFrameRate(int framesPerSecond) { time_.targetFrameRate_ = framesPerSecond; }
    const ComponentRegistry& components() const { return *components_; }
    bool headless() const { return options_.headless; }

    // Loads the scene at the end of the current frame (now, if outside a frame).
    void LoadScene(const std::string& name);
    void loadSceneNow(const std::string& name);  // throws LoadError
    bool sceneExists(const std::string& name);
    const std::string& pendingScene() const { return pendingScene_; }

    // One frame; `dt` is the frame time (the headless fixed one when absent).
    void step(std::optional<double> dt = std::nullopt);
    // Runs until closed, --frames reached or a quit request; returns the exit code.
    int run();
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    static void requestQuitFromSignal();
    void setApplicationPaused(bool paused);
    bool applicationPaused() const { return appPaused_; }

    template <class T>
    T* system() const {
        // Asked many times a frame (the UI's screen size, the renderer): the
        // answer is kept once every system is there, until they are torn down.
        if (systemsReady_)
            if (auto it = systemLookups_.find(typeid(T)); it != systemLookups_.end()) return static_cast<T*>(it->second);
        T* found = nullptr;
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) {
                found = t;
                break;
            }
        if (systemsReady_) systemLookups_.emplace(typeid(T), found);
        return found;
    }
    void forEachSystem(const std::function<void(EngineSystem&)>& fn);

    // Where a frame's time went, for benchmarks: seconds in the components'
    // callbacks and in each system (by its place in the definition's list).
    struct FrameProfile {
        double components = 0;
        std::vector<double> systems;
    };
    void setProfiling(bool on) { profiling_ = on; }
    const FrameProfile& lastFrameProfile() const { return profile_; }
    const std::vector<std::string>& systemNames() const { return systemNames_; }

    // Platform services by interface (preferences, analytics, ads ...).
    template <class I>
    void provide(std::shared_ptr<I> service) { services_[typeid(I)] = std::move(service); }
    template <class I>
    I* service() const {
        auto it = services_.find(typeid(I));
        return it == services_.end() ? nullptr : static_cast<I*>(it->second.get());
    }

    // Scene sources call this before they build objects.
    void beginScene(const nlohmann::json& settings);
    // Builds a scene file (data/scenes/NAME.json form) into the current scene.
    void buildSceneFile(const std::string& relativePath);
    // Builds a description (no file) at the root; used by scene sources.
    GameObject* buildObject(const nlohmann::json& desc, const std::string& file, Transform* parent = nullptr,
                            const nlohmann::json* overrides = nullptr);

private:
    void loadPendingScene();
    void pumpEvents();

    EngineOptions options_;
    Assets assets_;
    Clock clock_;
    Time time_;
    std::unique_ptr<ComponentRegistry> components_;
    std::vector<SceneSource> sceneSources_;
    std::unique_ptr<Scene> scene_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::vector<std::string> systemNames_;
    bool systemsReady_ = false;
    mutable std::unordered_map<std::type_index, void*> systemLookups_;
    bool profiling_ = false;
    FrameProfile profile_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
    std::string pendingScene_;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    bool appPaused_ = false;
    double fixedAccumulator_ = 0;
};

}  // namespace eng
