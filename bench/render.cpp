// Off-screen rendering of 500 sprites at 1280x720 with the software renderer
// (one core): frames per second once the pictures are cached, and the cost of
// the first frame, which rasterises every SVG at its screen size.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/Tamberlo.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Random.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"

namespace {

const char* kArt[] = {"art/demo/coin.svg", "art/demo/ground.svg", "art/demo/hero.svg",
                      "art/demo/cloud.svg", "art/demo/sun.svg",    "art/demo/hill.svg"};

std::unique_ptr<eng::Engine> makeScene(int sprites, bool rotated) {
    eng::EngineOptions o;
    o.headless = true;
    o.windowWidth = 1280;
    o.windowHeight = 720;
    o.dataDir = std::filesystem::temp_directory_path() / "tamberlo-bench-render";
    auto e = std::make_unique<eng::Engine>(app::definition(), o);
    auto* cam = e->scene().CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform.setPosition({0, 0, -10});
    cam->AddComponent<eng::Camera>()->orthographicSize = 5;
    eng::Random::InitState(7);
    for (int i = 0; i < sprites; ++i) {
        auto* obj = e->scene().CreateObject("Sprite");
        const char* art = kArt[i % 6];
        // Backdrop pictures are big; keep them few so the mix looks like a level.
        float scale = (i % 6 >= 3) ? 0.4f : 0.5f + 0.5f * eng::Random::value();
        obj->transform.setPosition({eng::Random::Range(-8.5f, 8.5f), eng::Random::Range(-4.5f, 4.5f), 0});
        obj->transform.setLocalScale({scale, scale, 1});
        if (rotated) obj->transform.setEulerAngles({0, 0, eng::Random::Range(0.0f, 360.0f)});
        auto* sr = obj->AddComponent<eng::SpriteRenderer>();
        sr->sprite = eng::Sprite::load(e->assets(), art);
        sr->sortingOrder = i % 4;
    }
    return e;
}

void BM_RenderFrame(benchmark::State& state) {
    auto e = makeScene(int(state.range(0)), false);
    e->step();  // rasterise and cache
    for (auto _ : state) e->step();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawn"] = double(e->system<eng::RenderSystem>()->stats().items);
}
// Wall-clock time: the rate is frames per real second, not per second of the main thread's CPU.
BENCHMARK(BM_RenderFrame)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every sprite turned by some angle: the slow path of the software renderer.
void BM_RenderFrameRotated(benchmark::State& state) {
    auto e = makeScene(int(state.range(0)), true);
    e->step();
    for (auto _ : state) e->step();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderFrameRotated)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto e = makeScene(int(state.range(0)), false);
        // A fresh renderer has an empty cache; the pictures' sources are already in memory.
        state.ResumeTiming();
        e->step();
        state.PauseTiming();
        state.counters["rasterised"] = double(e->system<eng::RenderSystem>()->renderer().rasterisations());
        e.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstFrame)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
