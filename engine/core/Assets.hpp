#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>

#include <nlohmann/json_fwd.hpp>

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
    // The same parsed document, shared: a scene built from it keeps it alive
    // without a deep copy (a copy also recurses as deep as the file nests).
    std::shared_ptr<const nlohmann::json> document(const std::string& relative);
    // Drops a file's parsed document (and its template), so the next read
    // sees the file as it is now. References to the old document stay valid
    // only as long as their holders keep it.
    void forget(const std::string& relative);
    std::shared_ptr<const PrefabAsset> prefab(const std::string& relative);
    // Reads a whole text file; throws LoadError when it cannot.
    std::string readText(const std::string& relative) const;

    // Objects built once from a data file and shared by everyone that names it
    // (the game's catalogues). Keyed by their type and the file's path.
    template <class T>
    std::shared_ptr<const T> findShared(const std::string& relative) const {
        auto it = shared_.find({typeid(T), relative});
        return it == shared_.end() ? nullptr : std::static_pointer_cast<const T>(it->second);
    }
    template <class T>
    void storeShared(const std::string& relative, std::shared_ptr<const T> object) {
        shared_[{typeid(T), relative}] = std::move(object);
    }

    static nlohmann::json parseJson(const std::string& text, const std::string& fileForMessages);
    // The data folder: next to the executable, else the source tree's.
    static std::filesystem::path defaultRoot();

private:
    std::filesystem::path root_;
    std::map<std::string, std::shared_ptr<const nlohmann::json>> json_;
    std::map<std::string, std::shared_ptr<const PrefabAsset>> prefabs_;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> shared_;
};

}  // namespace eng
