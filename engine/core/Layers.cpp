/*
 * Keeps one table of layer names and one of colliding pairs for the whole process, each created on
 * first use. Loading fills the names first, because the ignored pairs are given by name and must
 * be turned into indexes. The collision table is kept symmetric, so a pair can be asked about in
 * either order.
 */
#include "engine/core/Layers.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/Error.hpp"

namespace eng {

std::array<std::string, 32>& Layers::names() {
    static std::array<std::string, 32> n = [] {
        std::array<std::string, 32> d;
        d[0] = "Default";
        return d;
    }();
    return n;
}

// Row a holds one bit per layer b; at first all pairs collide.
std::array<uint32_t, 32>& Layers::matrix() {
    static std::array<uint32_t, 32> m = [] {
        std::array<uint32_t, 32> d;
        d.fill(0xffffffffu);
        return d;
    }();
    return m;
}

// Unused slots have empty names and are skipped, so an empty name gives -1 and not a free slot. Of
// duplicate names, the lowest index wins.
int Layers::NameToLayer(const std::string& name) {
    for (int i = 0; i < 32; ++i)
        if (!names()[size_t(i)].empty() && names()[size_t(i)] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string none;
    return layer >= 0 && layer < 32 ? names()[size_t(layer)] : none;
}

// Layers 0 and 3 give 1 | 8 = 9; unknown names add nothing.
uint32_t Layers::GetMask(std::initializer_list<const char*> list) {
    uint32_t m = 0;
    for (const char* n : list)
        if (int l = NameToLayer(n); l >= 0) m |= 1u << l;
    return m;
}

bool Layers::collides(int a, int b) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return (matrix()[size_t(a)] >> b) & 1u;
}

void Layers::setCollides(int a, int b, bool on) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    auto& m = matrix();
    if (on) {
        m[size_t(a)] |= 1u << b;
        m[size_t(b)] |= 1u << a;
    } else {
        // Both halves change together: turning off 1 and 3 clears bit 3 in row 1 and bit 1 in row
        // 3.
        m[size_t(a)] &= ~(1u << b);
        m[size_t(b)] &= ~(1u << a);
    }
}

void Layers::resetToDefaults() {
    names().fill("");
    names()[0] = "Default";
    matrix().fill(0xffffffffu);
}

void Layers::load(const nlohmann::json& data, const std::string& file) {
    // Nothing from an earlier load remains, even if this one throws.
    resetToDefaults();
    if (!data.is_object() || !data.contains("layers") || !data["layers"].is_array())
        throw LoadError(file, "", "expected { \"layers\": [ ... ] }");
    const auto& list = data["layers"];
    if (list.size() > 32) throw LoadError(file, "layers", "at most 32 layers");
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i].is_string()) throw LoadError(file, "layers[" + std::to_string(i) + "]", "expected a name");
        names()[i] = list[i].get<std::string>();
    }
    if (data.contains("ignore")) {
        size_t k = 0;
        for (const auto& pair : data["ignore"]) {
            std::string place = "ignore[" + std::to_string(k++) + "]";
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
                throw LoadError(file, place, "expected a pair of layer names");
            int a = NameToLayer(pair[0].get<std::string>()), b = NameToLayer(pair[1].get<std::string>());
            if (a < 0 || b < 0) throw LoadError(file, place, "unknown layer");
            setCollides(a, b, false);
        }
    }
}

}  // namespace eng
