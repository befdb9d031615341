// The user interface's share of a frame for a long scrolling list (a shop or
// card view): laying out a grid of rows with pictures and labels, building the
// draw list, and a raycast, at 1280x720. Labels are cached after the first
// frame, so this is the steady cost.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Tamberlo.hpp"
#include "engine/core/Engine.hpp"
#include "engine/ui/Layout.hpp"
#include "engine/ui/UiSystem.hpp"

namespace {

// Builds a headless engine with one scrolling view. rows counts list entries, not lines of the
// grid: the grid has four columns, so 200 entries make 50 lines, and at 120 high with 20 between
// them these take 50 * 120 + 49 * 20 = 6980 units.
std::unique_ptr<eng::Engine> makeList(int rows) {
    eng::EngineOptions o;
    o.headless = true;
    o.windowWidth = 1280;
    o.windowHeight = 720;
    o.dataDir = std::filesystem::temp_directory_path() / "tamberlo-bench-ui";
    auto e = std::make_unique<eng::Engine>(app::definition(), o);
    auto* canvas = e->buildObject(nlohmann::json::parse(R"({
      "name": "Canvas", "components": [ { "type": "Canvas" } ],
      "children": [ { "name": "View", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
          { "type": "Image", "color": "#00000000" }, { "type": "RectMask2D" },
          { "type": "ScrollRect", "content": "View/Grid", "horizontal": false } ],
        "children": [ { "name": "Grid", "components": [
            { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 0] },
            { "type": "GridLayoutGroup", "cellSize": [420, 120], "spacing": [20, 20], "constraint": "FixedColumnCount",
              "constraintCount": 4 },
            { "type": "ContentSizeFitter", "verticalFit": "PreferredSize" } ] } ] } ]
    })"), "bench");
    auto* grid = canvas->transform.Find("View/Grid");
    auto row = nlohmann::json::parse(R"({ "name": "Row", "components": [ { "type": "Image", "sprite": "art/ui/row.svg",
        "imageType": "Sliced", "border": 28 }, { "type": "Button" } ],
      "children": [ { "name": "Title", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
          "sizeDelta": [-40, 0] }, { "type": "Text", "fontSize": 36, "alignment": "MiddleLeft" } ] } ] })");
    for (int i = 0; i < rows; ++i) {
        // One parsed description serves all entries and only the Text, the title's second
        // component, changes. Each label is different and has a colour tag, so no two entries
        // share the same string.
        row["children"][0]["components"][1]["text"] = "Card <color=#ff8800>" + std::to_string(i) + "</color>";
        e->buildObject(row, "row", grid);
    }
    // Runs the first frame here, so that its one-time work is done before any caller starts
    // timing.
    e->step();
    return e;
}

// Calls the two stages directly, layout before draw list, so the rest of a frame is left out. The
// two list sizes show how the cost grows with the number of entries.
void BM_UiLayoutAndDrawList(benchmark::State& state) {
    auto e = makeList(int(state.range(0)));
    auto* ui = eng::UiSystem::of(*e);
    for (auto _ : state) {
        ui->layoutAll();
        ui->buildDrawList();
        benchmark::DoNotOptimize(ui->drawList().size());
    }
}
BENCHMARK(BM_UiLayoutAndDrawList)->Arg(40)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_UiRaycast(benchmark::State& state) {
    auto e = makeList(int(state.range(0)));
    auto* ui = eng::UiSystem::of(*e);
    // The point is the centre of the 1280x720 window.
    for (auto _ : state) benchmark::DoNotOptimize(ui->raycast({640, 360}));
}
BENCHMARK(BM_UiRaycast)->Arg(40)->Arg(200)->Unit(benchmark::kMicrosecond);

// Times a whole engine step, so besides the interface it includes whatever else the engine does in
// a frame.
void BM_UiFrame(benchmark::State& state) {
    auto e = makeList(int(state.range(0)));
    for (auto _ : state) e->step();
}
BENCHMARK(BM_UiFrame)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
