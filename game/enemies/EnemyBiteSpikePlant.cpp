#include "game/enemies/EnemyBiteSpikePlant.hpp"

