#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace eng {

class PrefabAsset;

// Designer data under data/: JSON files parsed once and cached.
class Assets {
public:
    explicit Assets(std::filesystem::path root);
    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path path(const std::string& relative) const { return root_ / relative; }
    bool exists(const std::string& relative) const;

    // Throws LoadError naming the file and the line and column of a syntax error.
    const nlohmann::json& json(const std::string& relative);
    std::shared_ptr<const PrefabAsset> prefab(const std::string& relative);
    // Reads a whole text file; throws LoadError when it cannot.
    std::string readText(const std::string& relative) const;

    static nlohmann::json parseJson(const std::string& text, const std::string& fileForMessages);
    // The data folder: next to the executable, else the source tree's.
    static std::filesystem::path defaultRoot();

private:
    std::filesystem::path root_;
    std::map<std::string, std::shared_ptr<const nlohmann::json>> json_;
    std::map<std::string, std::shared_ptr<const PrefabAsset>> prefabs_;
};

}  // namespace eng
