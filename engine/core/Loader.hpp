#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Registry.hpp"

namespace eng {

// A template: the JSON description of one object tree.
//   { "name", "tag", "layer", "active", "position", "rotation", "scale",
//     "components": [ { "type": "Coin", "field": value, ... } ],
//     "children": [ object..., { "prefab": "prefabs/x.json", <object keys>, "set": {...} } ] }
// "set" changes fields of a nested template: { "Child/Path:Type": { "field": value } }
// (the path may be empty: "Type" alone is the nested root).
class PrefabAsset {
public:
    PrefabAsset(std::string path, nlohmann::json data) : path_(std::move(path)), data_(std::move(data)) {}
    const std::string& path() const { return path_; }
    const nlohmann::json& data() const { return data_; }

private:
    std::string path_;
    nlohmann::json data_;
};

// Overrides applied to a freshly built template: "[path:]Type" -> fields.
using Overrides = nlohmann::json;

class Loader {
public:
    Loader(Scene& scene, Assets& assets);

    // Builds one object tree from its description. `file` names it in errors.
    // `document` owns `desc` (kept for cloning); without one the description is copied.
    GameObject* build(const Json& desc, const std::string& file, Transform* parent, const Overrides* overrides = nullptr,
                      std::shared_ptr<const void> document = nullptr);
    // Builds a scene file's objects at the root ({ "objects": [ ... ] }).
    void buildScene(const Json& scene, const std::string& file);
    void buildScene(std::shared_ptr<const Json> scene, const std::string& file);
    // Resolves the collected references and wakes the built objects.
    void finish();

    // Applies "[path:]Type" -> { field: value } to an already built tree.
    void applyOverrides(GameObject& root, const Overrides& overrides, const std::string& file, const std::string& place);

private:
    GameObject* buildObject(const Json& desc, Transform* parent, LoadContext& ctx, int depth);
    void applyComponent(Component& c, const Json& desc, LoadContext& ctx);

    Scene& scene_;
    Assets& assets_;
    std::vector<LoadContext::Fixup> fixups_;
    std::vector<GameObject*> built_;
    Scene::Batch batch_;
};

}  // namespace eng
