#pragma once
#include "engine/core/Event.hpp"

// The shop dialog. Its class-wide event tells the map, the HUD, the small shop
// and the sets view that the wallet or the power-up stock changed.
class Shop {
public:
    static inline eng::Event<> ShopValuesChanged;
};
