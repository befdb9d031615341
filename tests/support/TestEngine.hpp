#pragma once
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.hpp"

namespace test {

// A scratch folder removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    void write(const std::string& relative, const std::string& text) const;

private:
    std::filesystem::path path_;
};

// The game's engine as the app builds it (app/Tamberlo.hpp).
eng::EngineDefinition gameDefinition();

// A change to the game's definition for one test: its own components, a
// scene source of its own ...
using Adjust = std::function<void(eng::EngineDefinition&)>;
// Adds the component classes a test file defines.
Adjust withComponents(eng::ComponentModule module);

// A headless engine with a fixed frame time of 1/60 s over the given data folder
// (the shipped data/ when none is given) and a scratch data directory for saves.
class TestEngine {
public:
    explicit TestEngine(std::filesystem::path assets = {}, uint64_t seed = 1, const Adjust& adjust = {});
    TestEngine(std::filesystem::path assets, const Adjust& adjust) : TestEngine(std::move(assets), 1, adjust) {}
    explicit TestEngine(const Adjust& adjust) : TestEngine({}, 1, adjust) {}
    eng::Engine& operator*() { return *engine_; }
    eng::Engine* operator->() { return engine_.get(); }
    eng::Scene& scene() { return engine_->scene(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine_->step();
    }
    const std::filesystem::path& dataDir() const { return data_.path(); }

private:
    TempDir data_;
    std::unique_ptr<eng::Engine> engine_;
};

// Makes regular levels up to `last` count as shipped, for tests of a game
// longer than the one in data/: those the data folder lacks load as empty
// scenes. 0 leaves only the real ones.
void ShipLevelsUpTo(int last);

// The last of the regular levels data/ ships one after another from Level_1.
int LastShippedLevel();

}  // namespace test
