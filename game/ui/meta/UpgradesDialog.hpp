#pragma once
#include "engine/core/Event.hpp"

// The upgrades dialog. Its class-wide event tells the map that an upgrade was
// bought (the wallet changed).
class UpgradesDialog {
public:
    static inline eng::Event<> UpgradesValuesChanged;
};
