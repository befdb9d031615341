// A real level, headless with the software renderer: where a frame's time
// goes (by phase) at the level's width and at 4x and 16x its width (the map
// repeated side by side with its coins, walkers, pits and pools), the frames
// over 16.7 ms in the scripted play, the start-up to the map's first frame,
// and the process's peak resident memory. Times are wall clock.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Tamberlo.hpp"
#include "engine/core/Assets.hpp"
#include "engine/core/Engine.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/RenderSystem.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/SaveFileSystem.hpp"
#include "game/level/LevelAttempt.hpp"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// The source tree (for the play script of the level tests).
const fs::path kSource = fs::path(TAMBERLO_DATA_DIR).parent_path();
constexpr const char* kLevel = "Level_3";
constexpr int kLevelNumber = 3;

// What repeats with the map; the hero, the key, the door and the one-off
// pickups stay once, in the first copy.
bool repeats(const nlohmann::json& o) {
    std::string type = o.value("type", o.value("class", ""));
    return type == "Coin" || type == "EnemyBase" || type == "FallZone" || type == "Water";
}

// A data folder like the shipped one whose level map is `copies` maps wide.
fs::path wideData(int copies) {
    const fs::path data = eng::Assets::defaultRoot();
    if (copies == 1) return data;
    const fs::path root = fs::temp_directory_path() / ("tamberlo-bench-level-x" + std::to_string(copies));
    fs::remove_all(root);
    fs::create_directories(root / "levels");
    for (auto& e : fs::directory_iterator(data))
        if (e.path().filename() != "levels") fs::create_directory_symlink(e.path(), root / e.path().filename());
    for (auto& e : fs::directory_iterator(data / "levels"))
        if (e.path().filename() != std::string(kLevel) + ".tmj")
            fs::create_symlink(e.path(), root / "levels" / e.path().filename());
    std::ifstream in(data / "levels" / (std::string(kLevel) + ".tmj"));
    nlohmann::json map = nlohmann::json::parse(in);
    const int w = map["width"].get<int>(), h = map["height"].get<int>();
    const double shift = double(w) * map["tilewidth"].get<double>();
    int nextId = map.value("nextobjectid", 1000);
    for (auto& layer : map["layers"]) {
        if (layer["type"] == "tilelayer") {
            const auto cells = layer["data"];
            nlohmann::json wide = nlohmann::json::array();
            for (int row = 0; row < h; ++row)
                for (int c = 0; c < copies; ++c)
                    for (int col = 0; col < w; ++col) wide.push_back(cells[size_t(row * w + col)]);
            layer["data"] = wide;
            layer["width"] = w * copies;
        } else if (layer["type"] == "objectgroup") {
            nlohmann::json more = nlohmann::json::array();
            for (const auto& o : layer["objects"]) {
                if (!repeats(o)) continue;
                for (int c = 1; c < copies; ++c) {
                    nlohmann::json copy = o;
                    copy["id"] = nextId++;
                    copy["x"] = o["x"].get<double>() + shift * c;
                    more.push_back(copy);
                }
            }
            for (auto& o : more) layer["objects"].push_back(o);
        }
    }
    map["width"] = w * copies;
    map["nextobjectid"] = nextId;
    std::ofstream(root / "levels" / (std::string(kLevel) + ".tmj")) << map.dump();
    return root;
}

struct Session {
    std::unique_ptr<eng::Engine> engine;

    Session(const fs::path& assets, int width, int height) {
        eng::EngineOptions o;
        o.headless = true;
        o.windowWidth = width;
        o.windowHeight = height;
        o.assetsDir = assets;
        o.dataDir = fs::temp_directory_path() / "tamberlo-bench-level-saves";
        o.seeded = true;
        o.seed = 1;
        fs::remove_all(o.dataDir);
        GameManager::Reset();
        SaveFileSystem::SetSyncMode(eng::SyncMode::Immediate);
        engine = std::make_unique<eng::Engine>(app::definition(), o);
        GameManager::EnsureInitialized();
        GameManager::Level::level = kLevelNumber;
        engine->loadSceneNow(kLevel);
        if (!engine->scene().FindObjectOfType<game::LevelAttempt>())
            engine->scene().CreateObject("Attempt")->AddComponent<game::LevelAttempt>();
        engine->setProfiling(true);
    }
    ~Session() {
        engine.reset();
        GameManager::Reset();
    }
    // Frames of the play script; returns its last frame.
    int script() {
        std::ifstream in(kSource / "tests/fixtures/levels_content" / (std::string(kLevel) + "_play.json"));
        auto events = nlohmann::json::parse(in);
        engine->system<eng::InputSystem>()->loadScript(events, "play");
        int last = 0;
        for (auto& ev : events) last = std::max(last, ev["frame"].get<int>());
        return last;
    }
};

double peakRssMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// The scripted play from the level's start through the door, each frame
// timed: how many take longer than a 60 Hz frame, and the worst one. At
// 1920x1080, with the peak resident memory of the process so far.
void BM_LevelPlay(benchmark::State& state) {
    const int width = int(state.range(0)), height = width * 9 / 16;
    size_t hitches = 0, frames = 0, rasterised = 0, rasterisingFrames = 0, textureBytes = 0;
    double worst = 0;
    std::vector<double> all;
    // After the opening zoom has settled: from here a frame should find its pictures cached.
    constexpr int kSettled = 150;
    for (auto _ : state) {
        Session s(wideData(1), width, height);
        const int last = s.script();
        const eng::Renderer& r = s.engine->system<eng::RenderSystem>()->renderer();
        for (int f = 0; f < last + 120; ++f) {
            const size_t before = r.rasterisations();
            auto t0 = Clock::now();
            s.engine->step();
            double dt = seconds(t0);
            textureBytes = std::max(textureBytes, r.cachedBytes());
            if (f >= kSettled && r.rasterisations() > before) {
                rasterised += r.rasterisations() - before;
                ++rasterisingFrames;
            }
            all.push_back(dt);
            worst = std::max(worst, dt);
            if (dt > 1.0 / 60) ++hitches;
            ++frames;
        }
    }
    std::sort(all.begin(), all.end());
    state.counters["frames"] = double(frames);
    state.counters["over_16.7ms"] = double(hitches);
    state.counters["worst_ms"] = worst * 1e3;
    state.counters["median_ms"] = all.empty() ? 0 : all[all.size() / 2] * 1e3;
    state.counters["peak_rss_mb"] = peakRssMb();
    state.counters["peak_texture_mb"] = double(textureBytes) / double(1u << 20);
    state.counters["rasterised_in_play"] = double(rasterised);
    state.counters["frames_rasterising"] = double(rasterisingFrames);
}
// First, so the peak memory is this play's and not a wider map's.
BENCHMARK(BM_LevelPlay)->Arg(1920)->Arg(1280)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Idle frames of the level (nothing pressed), split by phase. "pixels" is
// the render system's frame less the world draw list: filling the target
// with the world and the UI. "outside_pixels" is everything else.
void BM_LevelFrame(benchmark::State& state) {
    const int copies = int(state.range(0));
    const fs::path data = wideData(copies);
    auto s = std::make_unique<Session>(data, 1280, 720);
    // Past the opening zoom and the level's title: pictures cached, the HUD settled.
    for (int i = 0; i < 240; ++i) s->engine->step();
    const std::vector<std::string> names = s->engine->systemNames();
    std::vector<double> bySystem(names.size(), 0.0);
    double components = 0, list = 0, total = 0;
    auto* render = s->engine->system<eng::RenderSystem>();
    // Under `valgrind --tool=callgrind --instr-atstart=no --collect-atstart=no`
    // only these frames are counted: instructions per phase, whatever else
    // the machine does.
    CALLGRIND_START_INSTRUMENTATION;
    for (auto _ : state) {
        auto t0 = Clock::now();
        CALLGRIND_TOGGLE_COLLECT;
        s->engine->step();
        CALLGRIND_TOGGLE_COLLECT;
        total += seconds(t0);
        const auto& p = s->engine->lastFrameProfile();
        components += p.components;
        for (size_t i = 0; i < bySystem.size(); ++i) bySystem[i] += p.systems[i];
        list += render->stats().listSeconds;
    }
    s.reset();
    if (copies > 1) fs::remove_all(data);
    const double n = double(state.iterations());
    double renderSeconds = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == "render") renderSeconds = bySystem[i];
        if (bySystem[i] / n > 5e-6) state.counters[names[i] + "_ms"] = bySystem[i] / n * 1e3;
    }
    const double pixels = renderSeconds - list;
    state.counters["components_ms"] = components / n * 1e3;
    state.counters["draw_list_ms"] = list / n * 1e3;
    state.counters["pixels_ms"] = pixels / n * 1e3;
    state.counters["outside_pixels_ms"] = (total - pixels) / n * 1e3;
    state.counters["frame_ms"] = total / n * 1e3;
}
BENCHMARK(BM_LevelFrame)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();

// From nothing to the level map's first frame drawn: the engine built from
// the game's definition (services, systems, audio), the map scene loaded and
// one frame stepped.
void BM_StartUp(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        eng::EngineOptions o;
        o.headless = true;
        o.dataDir = fs::temp_directory_path() / "tamberlo-bench-level-start";
        fs::remove_all(o.dataDir);
        GameManager::Reset();
        state.ResumeTiming();
        {
            eng::Engine e(app::definition(), o);
            e.loadSceneNow("DashboardScene");
            e.step();
            state.PauseTiming();
        }
        GameManager::Reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
