#include "support/TestEngine.hpp"

#include <random>

#include "app/Tamberlo.hpp"

namespace test {

TempDir::TempDir() {
    std::random_device rd;
    for (;;) {
        auto p = std::filesystem::temp_directory_path() / ("tamberlo-test-" + std::to_string(rd()));
        if (std::filesystem::create_directories(p)) {
            path_ = p;
            break;
        }
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void TempDir::write(const std::string& relative, const std::string& text) const {
    auto p = path_ / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

eng::EngineDefinition gameDefinition() { return app::definition(); }

Adjust withComponents(eng::ComponentModule module) {
    return [module](eng::EngineDefinition& d) { d.components.push_back(module); };
}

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
