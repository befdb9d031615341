#include "game/enemies/EnemyBiteSpikePlant.hpp"

TAMBERLO_COMPONENT_NAMED(game::EnemyBiteSpikePlant, EnemyBiteSpikePlant);
