#include "game/enemies/EnemyPterodaktil.hpp"

TAMBERLO_COMPONENT_NAMED(game::EnemyPterodaktil, EnemyPterodaktil);
