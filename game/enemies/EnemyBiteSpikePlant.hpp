#pragma once
#include "game/enemies/Enemy.hpp"

namespace game {

// A spiky plant that only sits there and hurts on contact.
class EnemyBiteSpikePlant : public Enemy {
public:
    static void Fields(eng::FieldSet& f) { Enemy::Fields(f); }
};

}  // namespace game
