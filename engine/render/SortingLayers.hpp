#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace eng {

class Assets;
struct LoadContext;

// Named sorting layers, back to front (data/sorting_layers.json: { "layers": [names] }).
class SortingLayers {
public:
    static int NameToIndex(const std::string& name);  // -1 when unknown
    static const std::vector<std::string>& names();
    static void load(const nlohmann::json& data, const std::string& file);  // throws LoadError
    static void loadFrom(Assets& assets);  // the file when present, else just "Default"
};

// A sorting layer as designers name it; a number is taken as the index.
// Left unset it is the layer named "Default" (the first one when there is none).
struct SortingLayer {
    int index = -1;
    int resolved() const;
    bool operator==(const SortingLayer&) const = default;
};
void readField(const nlohmann::json& j, SortingLayer& v, LoadContext& ctx);

}  // namespace eng
