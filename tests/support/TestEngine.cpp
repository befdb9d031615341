#include "support/TestEngine.hpp"

#include <random>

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

TestEngine::TestEngine(std::filesystem::path assets, uint64_t seed) {
    eng::EngineOptions o;
    o.headless = true;
    o.seed = seed;
    o.seeded = true;
    o.dataDir = data_.path();
    o.assetsDir = std::move(assets);
    engine_ = std::make_unique<eng::Engine>(o);
}

}  // namespace test
