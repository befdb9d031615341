#pragma once
#include "engine/core/Component.hpp"

namespace game {

// Shown over the level-completed dialog when the first pet has just hatched;
// its button takes the player to the pets.
class PetUnlockedDialog : public eng::Component {
public:
    void OnCollectPetClick();
    static void Fields(eng::FieldSet& f);
};

}  // namespace game
