#include "game/enemies/BugWorm.hpp"

namespace game {

void BugWorm::Fields(eng::FieldSet& f) { BugCrawler::Fields(f); }

}  // namespace game

