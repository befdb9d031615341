// Cost of the frame loop per component update: 1,000 objects with one small
// component each, stepped headless. Compare with a plain loop of virtual calls.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/Component.hpp"
#include "app/Tamberlo.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"

namespace {

class Spinner : public eng::Component {
public:
    float angle = 0;
    void Update() override { angle += 90.0f * time().deltaTime(); }
};

struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Update(float dt) = 0;
};
struct PlainSpinner : PlainBase {
    float angle = 0;
    void Update(float dt) override { angle += 90.0f * dt; }
};

// A headless engine with one spinning component on each of `objects` objects.
std::unique_ptr<eng::Engine> spinners(int objects) {
    eng::EngineOptions o;
    o.headless = true;
    auto engine = std::make_unique<eng::Engine>(app::definition(), o);
    for (int i = 0; i < objects; ++i) engine->scene().CreateObject("O")->AddComponent<Spinner>();
    for (int i = 0; i < 20; ++i) engine->step();
    return engine;
}

double secondsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// A whole headless frame, clearing and presenting the off-screen target
// included; ns_per_component takes an empty scene's frame off first.
void BM_FrameLoop(benchmark::State& state) {
    const int n = int(state.range(0));
    double empty = 0;
    {
        auto engine = spinners(0);
        constexpr int kFrames = 300;
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kFrames; ++i) engine->step();
        empty = secondsSince(t0) / kFrames;
    }
    auto engine = spinners(n);
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) engine->step();
    double frame = secondsSince(t0) / double(state.iterations());
    state.counters["empty_frame_us"] = empty * 1e6;
    state.counters["ns_per_component"] = (frame - empty) * 1e9 / n;
}
BENCHMARK(BM_FrameLoop)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_PlainVirtualLoop(benchmark::State& state) {
    const int n = int(state.range(0));
    std::vector<std::unique_ptr<PlainBase>> v;
    for (int i = 0; i < n; ++i) v.push_back(std::make_unique<PlainSpinner>());
    for (auto _ : state) {
        for (auto& p : v) p->Update(1 / 60.0f);
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_component"] =
        benchmark::Counter(double(n) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainVirtualLoop)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
