/*
 * Builds a headless engine for tests from the app's own definition, with saves going to a scratch
 * folder. One scene source is added to that definition: it lets missing regular levels load as
 * empty scenes up to a limit. The limit is a single value for the whole process, so it applies to
 * engines already built and stays until it is set again.
 */
#include "support/TestEngine.hpp"

#include <filesystem>
#include <random>
#include <string>

#include "app/Tamberlo.hpp"

namespace test {

TempDir::TempDir() {
    std::random_device rd;
    // create_directories returns false when the folder already exists, so a number in use leads to
    // another draw and two runs never share a folder.
    for (;;) {
        auto p = std::filesystem::temp_directory_path() / ("tamberlo-test-" + std::to_string(rd()));
        if (std::filesystem::create_directories(p)) {
            path_ = p;
            break;
        }
    }
}

TempDir::~TempDir() {
    // With an error code the removal does not throw, which a destructor must not do; a folder that
    // cannot be removed is left behind.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void TempDir::write(const std::string& relative, const std::string& text) const {
    auto p = path_ / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

eng::SceneSource shippedLevelsSource();

eng::EngineDefinition gameDefinition() {
    eng::EngineDefinition d = app::definition();
    d.sceneSources.push_back(shippedLevelsSource());
    return d;
}

Adjust withComponents(eng::ComponentModule module) {
    return [module](eng::EngineDefinition& d) { d.components.push_back(module); };
}

// The adjustment runs after the game's definition is complete and before the engine takes it, so a
// test can add to or replace what is there. data_ is declared before engine_, so the folder
// outlives the engine.
TestEngine::TestEngine(std::filesystem::path assets, uint64_t seed, const Adjust& adjust) {
    eng::EngineOptions o;
    o.headless = true;
    o.seed = seed;
    o.seeded = true;
    o.dataDir = data_.path();
    o.assetsDir = std::move(assets);
    eng::EngineDefinition d = gameDefinition();
    if (adjust) adjust(d);
    engine_ = std::make_unique<eng::Engine>(std::move(d), o);
}

}  // namespace test

namespace test {
namespace {
int g_shippedUpTo = 0;

// The level number of "Level_N", else 0.
int regularLevel(const std::string& name) {
    if (name.rfind("Level_", 0) != 0) return 0;
    try {
        size_t used = 0;
        int n = std::stoi(name.substr(6), &used);
        // Text after the number disqualifies the name: "Level_12b" uses 2 of 3 characters and
        // gives 0. No digits or too large a number makes stoi throw, which also gives 0.
        return used == name.size() - 6 ? n : 0;
    } catch (const std::exception&) {
        return 0;
    }
}
}  // namespace

// Every test engine has it; it answers only while ShipLevelsUpTo is set.
eng::SceneSource shippedLevelsSource() {
    return {"test levels",
            [](eng::Engine& e, const std::string& name) {
                int n = regularLevel(name);
                // A real level file wins: this source answers only for names the assets lack.
                return n > 0 && n <= g_shippedUpTo && !e.assets().exists("levels/" + name + ".tmj");
            },
            [](eng::Engine&, const std::string&) {}};
}

void ShipLevelsUpTo(int last) { g_shippedUpTo = last; }

// Stops at the first gap: with levels 1, 2 and 4 on disk the answer is 2.
int LastShippedLevel() {
    int n = 0;
    while (std::filesystem::exists(std::filesystem::path(TAMBERLO_DATA_DIR) / "levels" /
                                   ("Level_" + std::to_string(n + 1) + ".tmj")))
        ++n;
    return n;
}

}  // namespace test
