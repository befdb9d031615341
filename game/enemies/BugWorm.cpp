#include "game/enemies/BugWorm.hpp"

namespace game {

void BugWorm::Fields(eng::FieldSet& f) { BugCrawler::Fields(f); }

}  // namespace game

TAMBERLO_COMPONENT_NAMED(game::BugWorm, BugWorm);
