#include "game/enemies/EnemyPterodaktil.hpp"

