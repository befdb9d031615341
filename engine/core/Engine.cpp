/*
 * Owns the game's scene, systems and services, and drives them one frame at a time. The
 * constructor builds services before systems, and teardown takes the systems down in reverse. Each
 * step moves time on, handles platform events, then alternates between component callbacks in the
 * scene and the matching hook of the systems, in list order. A scene change asked for during a
 * frame waits in pendingScene_ until the frame is over, so objects are not swapped out under
 * running callbacks.
 */
#include "engine/core/Engine.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/Layers.hpp"
#include "engine/core/Loader.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"

namespace eng {

// A signal handler can reach nothing but this.
static std::atomic<bool> g_signalQuit{false};

namespace {
// Caps what one frame may add to game time: after a 3 second stall the game moves on by 0.1 s,
// which also bounds the number of fixed steps needed to catch up.
constexpr double kMaxDeltaTime = 0.1;
}  // namespace

Engine::Engine(EngineDefinition definition, EngineOptions options)
    : options_(std::move(options)),
      assets_(options_.assetsDir.empty() ? Assets::defaultRoot() : options_.assetsDir) {
    // The flag outlives any one engine, so a quit signalled to an earlier one must not end this
    // one's loop.
    g_signalQuit = false;
    if (options_.seeded) Random::InitState(options_.seed);
    else Random::InitState(uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    if (options_.clockLocalMicros) clock_.setLocalNow(*options_.clockLocalMicros);
    else if (options_.headless) clock_.setUtcNow(clock_.utcNowMicros());  // moves with game time only
    if (assets_.exists("layers.json")) Layers::load(assets_.json("layers.json"), "layers.json");
    components_ = std::make_unique<ComponentRegistry>();
    sceneSources_ = std::move(definition.sceneSources);
    scene_ = std::make_unique<Scene>(*this);
    try {
        // Component classes are registered first, then services start, so a system's create
        // function can already use both.
        for (ComponentModule add : definition.components) add(*components_);
        for (auto& s : definition.services) s.start(*this);
        for (auto& s : definition.systems) {
            auto system = s.create(*this);
            if (!system) throw std::logic_error("system \"" + s.name + "\" was not created");
            systems_.push_back(std::move(system));
            systemNames_.push_back(s.name);
        }
        // Set only now because system<T>() caches its answers once this is true; a lookup made
        // while systems were still being added could have stored a null for good.
        systemsReady_ = true;
    } catch (...) {
        // A service or system that cannot start (bad data) leaves no half-built engine behind.
        for (auto it = systems_.rbegin(); it != systems_.rend(); ++it) it->reset();
        systems_.clear();
        services_.clear();
        throw;
    }
}

Engine::~Engine() {
    // Objects go first, while the systems and services that their teardown may call still exist.
    scene_->destroyAllNow();
    systemsReady_ = false;
    systemLookups_.clear();
    // reset() empties the slot before it deletes the system, so a system<T>() call from a
    // destructor skips the dying system and still finds those created before it.
    for (auto it = systems_.rbegin(); it != systems_.rend(); ++it) it->reset();
    systems_.clear();
    scene_.reset();
    services_.clear();
}

void Engine::forEachSystem(const std::function<void(EngineSystem&)>& fn) {
    for (auto& s : systems_) fn(*s);
}

void Engine::requestQuitFromSignal() { g_signalQuit = true; }

void Engine::setApplicationPaused(bool paused) {
    // One minimize can bring both a focus loss and a minimize event; only the first gets past
    // this, so listeners hear about a change once.
    if (paused == appPaused_) return;
    appPaused_ = paused;
    for (auto& s : systems_) s->applicationPaused(paused);
    scene_->broadcastApplicationPause(paused);
}

void Engine::pumpEvents() {
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) quitRequested_ = true;
        if (e.type == SDL_WINDOWEVENT) {
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED: setApplicationPaused(true); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED: setApplicationPaused(false); break;
                default: break;
            }
        }
        for (auto& s : systems_) s->handleEvent(e);
    }
}

void Engine::step(std::optional<double> dtOpt) {
    double dt = std::min(dtOpt.value_or(options_.headlessFrameTime), kMaxDeltaTime);
    inFrame_ = true;
    scene_->freeTakenObjects();
    time_.deltaTime_ = float(dt);
    time_.time_ += dt;
    ++time_.frameCount_;
    clock_.advance(dt);

    // Off unless a benchmark asks: then each call below is timed.
    using Clock = std::chrono::steady_clock;
    if (profiling_) profile_ = FrameProfile{0, std::vector<double>(systems_.size(), 0.0)};
    auto timed = [this](double& into, auto&& fn) {
        if (!profiling_) return fn();
        auto t0 = Clock::now();
        fn();
        into += std::chrono::duration<double>(Clock::now() - t0).count();
    };
    auto eachSystem = [&](auto&& hook) {
        for (size_t i = 0; i < systems_.size(); ++i) {
            EngineSystem& s = *systems_[i];
            double unused = 0;
            // With profiling off, profile_.systems may be empty, so it must not be indexed; the
            // dummy takes its place.
            timed(profiling_ ? profile_.systems[i] : unused, [&] { hook(s); });
        }
    };
    auto components = [&](auto&& fn) { timed(profile_.components, fn); };

    pumpEvents();
    eachSystem([](EngineSystem& s) { s.beginFrame(); });
    components([&] { scene_->runStarts(); });

    fixedAccumulator_ += dt;
    const double fixedDt = time_.fixedDeltaTime_;
    // Runs as many whole fixed steps as the time saved up allows and carries the rest over. With a
    // fixed step of 0.02, a frame of 0.05 runs two and leaves 0.01; the next 0.05 makes 0.06 and
    // runs three. The small tolerance keeps rounding error from putting off a step that is due.
    while (fixedAccumulator_ + 1e-9 >= fixedDt) {
        fixedAccumulator_ -= fixedDt;
        time_.fixedTime_ += fixedDt;
        time_.inFixedStep_ = true;
        components([&] { scene_->runFixedUpdate(); });
        eachSystem([&](EngineSystem& s) { s.fixedStep(float(fixedDt)); });
        time_.inFixedStep_ = false;
        // Starts that fell due during this step run before the next step or Update.
        components([&] { scene_->runStarts(); });
    }

    components([&] {
        scene_->runUpdate();
        scene_->runRoutines();
    });
    eachSystem([](EngineSystem& s) { s.afterUpdate(); });
    components([&] {
        scene_->runStarts();
        scene_->runLateUpdate();
    });
    eachSystem([](EngineSystem& s) { s.render(); });
    components([&] { scene_->endOfFrame(); });
    eachSystem([](EngineSystem& s) { s.endFrame(); });
    inFrame_ = false;
    // Comes after inFrame_ is cleared and the last endFrame hook has run, so no callback of this
    // frame is still on the stack.
    if (!pendingScene_.empty()) loadPendingScene();
}

void Engine::LoadScene(const std::string& name) {
    // Refused here, while the current scene still plays on.
    if (!sceneExists(name)) {
        log::error("LoadScene: there is no scene \"" + name + "\"; staying in " + scene_->name());
        return;
    }
    // A later request in the same frame replaces this one.
    pendingScene_ = name;
    if (!inFrame_) loadPendingScene();
}

void Engine::loadPendingScene() {
    // The request is taken out before loading, so a load that throws does not leave it pending for
    // the next frame.
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    loadSceneNow(name);
}

bool Engine::sceneExists(const std::string& name) {
    for (auto& src : sceneSources_)
        if (src.exists(*this, name)) return true;
    return assets_.exists("scenes/" + name + ".json");
}

void Engine::beginScene(const nlohmann::json& settings) {
    for (auto& s : systems_) s->sceneStarting(settings);
}

void Engine::loadSceneNow(const std::string& name) {
    SceneSource* source = nullptr;
    // The first source that knows the name wins, even over a scene file of the same name, in the
    // order sceneExists asks.
    for (auto& src : sceneSources_)
        if (src.exists(*this, name)) {
            source = &src;
            break;
        }
    std::string path = "scenes/" + name + ".json";
    // Checked before anything is unloaded.
    if (!source && !assets_.exists(path)) throw LoadError(path, "", "there is no scene \"" + name + "\"");
    for (auto& s : systems_) s->sceneUnloaded();
    scene_->unloadForSceneChange();
    scene_->setName(name);
    if (source)
        source->load(*this, name);
    else
        buildSceneFile(path);
}

void Engine::buildSceneFile(const std::string& path) {
    const auto document = assets_.document(path);
    const auto& j = *document;
    if (!j.is_object()) throw LoadError(path, "", "a scene must be a JSON object");
    static const nlohmann::json empty = nlohmann::json::object();
    // Systems receive the settings before any object is built; a scene without settings still
    // gives them an empty object.
    beginScene(j.contains("settings") ? j["settings"] : empty);
    // One loader builds the included parts and the scene itself, and finish() runs once after all
    // of them.
    Loader loader(*scene_, assets_);
    // Shared parts (HUD, camera, managers) come first, in their order.
    if (j.contains("include")) {
        if (!j["include"].is_array()) throw LoadError(path, "include", "expected a list of scene files");
        for (const auto& inc : j["include"]) {
            if (!inc.is_string()) throw LoadError(path, "include", "expected a scene file path");
            std::string part = inc.get<std::string>();
            if (!assets_.exists(part)) throw LoadError(path, "include", "no scene part \"" + part + "\"");
            loader.buildScene(assets_.document(part), part);
        }
    }
    loader.buildScene(document, path);
    loader.finish();
}

GameObject* Engine::buildObject(const nlohmann::json& desc, const std::string& file, Transform* parent,
                                const nlohmann::json* overrides) {
    Loader loader(*scene_, assets_);
    GameObject* o = loader.build(desc, file, parent, overrides);
    loader.finish();
    return o;
}

int Engine::run() {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    int64_t frames = 0;
    while (!quitRequested_ && !g_signalQuit) {
        // Tested before the step, so a limit of 0 runs no frame at all.
        if (options_.frames >= 0 && frames >= options_.frames) break;
        if (options_.headless) {
            step();
        } else {
            auto now = clock::now();
            double dt = std::chrono::duration<double>(now - last).count();
            last = now;
            step(dt);
            // Pace to the target; vsync usually does this already.
            if (time_.targetFrameRate_ > 0) {
                // At a target of 60 a frame may take about 16.7 ms; if the work took 5, this
                // sleeps about 10.7 of the 11.7 left. The last millisecond is given up because a
                // sleep can overrun.
                auto frameEnd = now + std::chrono::duration<double>(1.0 / time_.targetFrameRate_);
                auto spare = frameEnd - clock::now();
                if (spare > std::chrono::milliseconds(1)) std::this_thread::sleep_for(spare - std::chrono::milliseconds(1));
            }
        }
        ++frames;
    }
    for (auto& s : systems_) s->shutdown();
    return 0;
}

}  // namespace eng
