#pragma once
#include "game/enemies/BugCrawler.hpp"

namespace game {

// A ladybug pattering along the ground; it squeaks off when touched.
class BugLadyBug : public BugCrawler {
public:
    void Start() override;

    static void Fields(eng::FieldSet& f);

protected:
    void OnStartled() override;
};

}  // namespace game
