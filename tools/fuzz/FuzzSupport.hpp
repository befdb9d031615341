#pragma once
// What the fuzz targets share: a scratch copy of the shipped data folder in
// which one file is the fuzzer's input, and one headless game engine over it
// for the whole run (building an engine per input would be most of the time).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/Tamberlo.hpp"
#include "engine/core/Engine.hpp"

namespace fuzz {

namespace fs = std::filesystem;

inline void fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

inline void writeFile(const fs::path& p, const uint8_t* data, size_t size) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    if (!out) fail("cannot write " + p.string());
}

// A folder of this process's own, removed at exit.
class Scratch {
public:
    explicit Scratch(const std::string& what) {
        path_ = fs::temp_directory_path() / ("tamberlo-fuzz-" + what + "-" + std::to_string(::getpid()));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// The shipped data folder seen through links, except `folder`, which is a
// real folder (its entries linked) so the fuzzer's file can be put there.
inline void mirrorData(const fs::path& to, const std::string& folder) {
    fs::path data = TAMBERLO_DATA_DIR;
    for (const auto& e : fs::directory_iterator(data)) {
        if (e.path().filename() == folder) continue;
        fs::create_symlink(e.path(), to / e.path().filename());
    }
    fs::create_directories(to / folder);
    if (fs::is_directory(data / folder))
        for (const auto& e : fs::directory_iterator(data / folder))
            fs::create_symlink(e.path(), to / folder / e.path().filename());
}

// The game's engine, headless, over `assets`, saving into `saves`.
inline std::unique_ptr<eng::Engine> gameEngine(const fs::path& assets, const fs::path& saves) {
    eng::EngineOptions o;
    o.headless = true;
    o.seeded = true;
    o.seed = 1;
    o.dataDir = saves;
    o.assetsDir = assets;
    return std::make_unique<eng::Engine>(app::definition(), o);
}

}  // namespace fuzz
