#pragma once
#include "game/enemies/EnemyFlyer.hpp"

namespace game {

// A mosquito buzzing between its two marks.
class EnemyMosquito : public EnemyFlyer {
public:
    static void Fields(eng::FieldSet& f) { EnemyFlyer::Fields(f); }
};

}  // namespace game
