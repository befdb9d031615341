#pragma once
#include <array>
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace eng {

// A set of layers, as designers name them: a number, one layer name or a list
// of names (["Ground", "Platform"]).
struct LayerMask {
    uint32_t value = 0;
    constexpr LayerMask() = default;
    constexpr LayerMask(uint32_t v) : value(v) {}  // NOLINT: a mask is its bits
    constexpr operator uint32_t() const { return value; }
    constexpr bool contains(int layer) const { return layer >= 0 && layer < 32 && ((value >> layer) & 1u); }
};

// The 32 named layers and which pairs of them collide (data/layers.json).
class Layers {
public:
    static int NameToLayer(const std::string& name);  // -1 when unknown
    static const std::string& LayerToName(int layer);
    static uint32_t GetMask(std::initializer_list<const char*> names);
    static bool collides(int a, int b);
    static void setCollides(int a, int b, bool on);
    // { "layers": [names by index], "ignore": [[a, b], ...] }; throws LoadError.
    static void load(const nlohmann::json& data, const std::string& file);
    static void resetToDefaults();

private:
    static std::array<std::string, 32>& names();
    static std::array<uint32_t, 32>& matrix();
};

}  // namespace eng
