#pragma once
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.hpp"
#include "support/TestEngine.hpp"

namespace cattest {

// The shipped data folder.
inline std::filesystem::path shippedData() { return eng::Assets::defaultRoot(); }

// The shipped catalogue files, parsed, by their path under data/.
inline std::map<std::string, nlohmann::json> shippedCatalogues() {
    std::map<std::string, nlohmann::json> files;
    for (const auto& e : std::filesystem::directory_iterator(shippedData() / "catalogues"))
        if (e.path().extension() == ".json") {
            std::ifstream in(e.path());
            files["catalogues/" + e.path().filename().string()] = nlohmann::json::parse(in);
        }
    return files;
}

// A data folder with the shipped pictures, layers, templates and animations
// (the pets' templates are named by their catalogue) and the given catalogues.
class DataFolder {
public:
    explicit DataFolder(const std::map<std::string, nlohmann::json>& catalogues) {
        for (const char* shared : {"art", "layers.json", "sorting_layers.json", "fonts"})
            std::filesystem::create_symlink(shippedData() / shared, dir.path() / shared);
        // Only the pets' folders are shared: tests write their own templates beside them.
        for (const char* folder : {"prefabs", "anim"}) {
            std::filesystem::create_directories(dir.path() / folder);
            std::filesystem::create_symlink(shippedData() / folder / "pets", dir.path() / folder / "pets");
        }
        for (const auto& [path, j] : catalogues) dir.write(path, j.dump(2));
    }
    const std::filesystem::path& path() const { return dir.path(); }
    test::TempDir dir;
};

}  // namespace cattest
