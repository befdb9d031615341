#pragma once
#include "game/enemies/BugCrawler.hpp"

namespace game {

// A worm inching along the ground; it hurries off when touched.
class BugWorm : public BugCrawler {
public:
    static void Fields(eng::FieldSet& f);
};

}  // namespace game
