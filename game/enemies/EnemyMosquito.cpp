#include "game/enemies/EnemyMosquito.hpp"

