#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Registry.hpp"

namespace game {

// Pauses and resumes every active enemy (pause dialog, shops).
class GameEnemyControler : public eng::Component {
public:
    void PauseLevelObjects();
    void ResumeLevelObjects();

    static void Fields(eng::FieldSet& f);
};

}  // namespace game
