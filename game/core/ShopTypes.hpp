#pragma once
#include <array>
#include <cstdint>
#include <span>

namespace game {

// The kinds of shop offers and of upgrades. The catalogues name them, so they
// live apart from the dialogs; the dialogs take them in as their own nested
// names:
//   class Shop           { public: using ITEM_TYPE = ShopItemType; ... };
//   class UpgradesDialog { public: using UPGRADE_TYPE = UpgradeType; ... };

// There is no value 0: an offer always sells something.
enum class ShopItemType : int32_t { SHIELD = 1, HIDDEN_BLOCK = 2, BALLOON = 3, XP = 4, MEAL = 5 };

enum class UpgradeType : int32_t {
    BUBBLE_SPEED = 0,
    BUBBLE_DISTANCE = 1,
    BUBBLE_POWER = 2,
    FREEZE = 3,
    SHIELD = 4,
    BAD_MUSHROOM = 5,
};

inline constexpr int kUpgradeTypeCount = 6;

// Names by value, so designer data may write "SHIELD" instead of 1.
inline std::span<const char* const> enumNames(ShopItemType) {
    static constexpr std::array<const char*, 6> names{"", "SHIELD", "HIDDEN_BLOCK", "BALLOON", "XP", "MEAL"};
    return names;
}
inline std::span<const char* const> enumNames(UpgradeType) {
    static constexpr std::array<const char*, 6> names{"BUBBLE_SPEED", "BUBBLE_DISTANCE", "BUBBLE_POWER",
                                                      "FREEZE",       "SHIELD",          "BAD_MUSHROOM"};
    return names;
}

inline bool IsPowerUpItem(ShopItemType t) {
    return t == ShopItemType::SHIELD || t == ShopItemType::HIDDEN_BLOCK || t == ShopItemType::BALLOON;
}
inline bool IsPetItem(ShopItemType t) { return t == ShopItemType::XP || t == ShopItemType::MEAL; }

}  // namespace game
