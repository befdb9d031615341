#include "game/enemies/EnemyMosquito.hpp"

TAMBERLO_COMPONENT_NAMED(game::EnemyMosquito, EnemyMosquito);
