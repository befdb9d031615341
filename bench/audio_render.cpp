// How long the game's sounds take to get ready at start-up.
#include <benchmark/benchmark.h>

#include <thread>

#include "engine/audio/ClipLibrary.hpp"
#include "engine/audio/Synth.hpp"
#include "engine/core/Assets.hpp"

namespace {

// Read every definition of data/audio (what every engine start does).
void BM_ReadDefinitions(benchmark::State& state) {
    for (auto _ : state) {
        eng::ClipLibrary lib(eng::Assets::defaultRoot());
        lib.refresh();
        benchmark::DoNotOptimize(lib.all().size());
    }
}
BENCHMARK(BM_ReadDefinitions)->Unit(benchmark::kMillisecond);

// Read and render every clip, on 1 thread and on as many as the machine has
// (what a windowed start does before the first scene).
void BM_RenderAllClips(benchmark::State& state) {
    unsigned threads = state.range(0) ? unsigned(state.range(0)) : std::thread::hardware_concurrency();
    for (auto _ : state) {
        eng::ClipLibrary lib(eng::Assets::defaultRoot());
        lib.refresh();
        lib.renderAll(threads);
    }
}
BENCHMARK(BM_RenderAllClips)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderMusic(benchmark::State& state) {
    eng::ClipLibrary lib(eng::Assets::defaultRoot());
    lib.refresh();
    const eng::ClipDefinition& music = lib.find("backgroundMusic")->definition();
    for (auto _ : state) benchmark::DoNotOptimize(eng::renderClip(music).data());
}
BENCHMARK(BM_RenderMusic)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
