#pragma once
#include "engine/core/Component.hpp"

namespace game {

// Pauses and resumes every active enemy (pause dialog, shops).
class GameEnemyControler : public eng::Component {
public:
    void PauseLevelObjects();
    void ResumeLevelObjects();

    // A dialog that keeps the enemies frozen for as long as it is open.
    virtual bool HoldsEnemiesFrozen() const { return false; }
    // Resumes the enemies unless another open dialog still holds them (a
    // shop opened over the pause dialog or over a small shop).
    void ResumeLevelObjectsUnlessHeld();
    bool AnotherHoldsEnemiesFrozen() const;

    static void Fields(eng::FieldSet& f);
};

}  // namespace game
