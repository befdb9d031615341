#pragma once
#include "game/enemies/EnemyFlyer.hpp"

namespace game {

// A pterodactyl gliding between its two marks.
class EnemyPterodaktil : public EnemyFlyer {
public:
    static void Fields(eng::FieldSet& f) { EnemyFlyer::Fields(f); }
};

}  // namespace game
