/*
 * Keeps one process-wide list of sorting layer names, in which a name's position is its index,
 * back to front. The list starts as just "Default", is replaced as a whole by load or loadFrom,
 * and is reloaded when readField meets a data folder other than the last one loaded from. Fields
 * keep the index and not the name, so a stored index has meaning only against the list it was read
 * with.
 */
#include "engine/render/SortingLayers.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.hpp"
#include "engine/core/Error.hpp"
#include "engine/core/Registry.hpp"

namespace eng {

namespace {
std::vector<std::string>& list() {
    static std::vector<std::string> l{"Default"};
    return l;
}
std::filesystem::path g_loadedFrom;  // the data folder the list came from
}  // namespace

const std::vector<std::string>& SortingLayers::names() { return list(); }

int SortingLayers::NameToIndex(const std::string& name) {
    for (size_t i = 0; i < list().size(); ++i)
        if (list()[i] == name) return int(i);
    return -1;
}

void SortingLayers::load(const nlohmann::json& data, const std::string& file) {
    if (!data.is_object() || !data.contains("layers") || !data["layers"].is_array() || data["layers"].empty())
        throw LoadError(file, "", "expected { \"layers\": [ names, back to front ] }");
    // Gathered aside and moved in at the end, so a bad entry throws with the previous list
    // untouched.
    std::vector<std::string> names;
    for (size_t i = 0; i < data["layers"].size(); ++i) {
        const auto& n = data["layers"][i];
        if (!n.is_string() || n.get<std::string>().empty())
            throw LoadError(file, "layers[" + std::to_string(i) + "]", "expected a name");
        names.push_back(n.get<std::string>());
    }
    list() = std::move(names);
}

void SortingLayers::loadFrom(Assets& assets) {
    g_loadedFrom = assets.root();
    if (assets.exists("sorting_layers.json")) load(assets.json("sorting_layers.json"), "sorting_layers.json");
    else list() = {"Default"};
}

int SortingLayer::resolved() const {
    if (index >= 0) return index;
    // Without a "Default" the lookup gives -1, which max turns into 0, the first layer.
    return std::max(0, SortingLayers::NameToIndex("Default"));
}

void readField(const nlohmann::json& j, SortingLayer& v, LoadContext& ctx) {
    // Has to come before the lookups below, since it may replace the list they read.
    if (ctx.assets && ctx.assets->root() != g_loadedFrom) SortingLayers::loadFrom(*ctx.assets);
    if (j.is_number_integer()) {
        int i = j.get<int>();
        if (i < 0 || i >= int(SortingLayers::names().size())) ctx.fail("no sorting layer " + std::to_string(i));
        v.index = i;
        return;
    }
    if (!j.is_string()) ctx.fail("expected a sorting layer name");
    int i = SortingLayers::NameToIndex(j.get<std::string>());
    if (i < 0) ctx.fail("unknown sorting layer \"" + j.get<std::string>() + "\"");
    v.index = i;
}

}  // namespace eng
