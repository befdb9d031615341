/*
 * Passes the crawler's field list on unchanged and adds no behaviour.
 */
#include "game/enemies/BugWorm.hpp"
#include "engine/core/Registry.hpp"

namespace game {

void BugWorm::Fields(eng::FieldSet& f) { BugCrawler::Fields(f); }

}  // namespace game

