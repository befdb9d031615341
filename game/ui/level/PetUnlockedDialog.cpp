/*
 * Handles the button of the pet notice: it plays the click and then either loads the pets scene or
 * removes the notice.
 */
#include "game/ui/level/PetUnlockedDialog.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Registry.hpp"
#include "game/core/SoundManager.hpp"

namespace game {

void PetUnlockedDialog::Fields(eng::FieldSet& f) { f.method("OnCollectPetClick", &PetUnlockedDialog::OnCollectPetClick); }

void PetUnlockedDialog::OnCollectPetClick() {
    // The sound is optional: without a SoundManager instance the button still does its work in
    // silence.
    if (SoundManager::instance) SoundManager::instance->PlayClip(SoundManager::instance->buttonClick, 0.3f);
    eng::Engine& engine = scene().engine();
    // Until the pets scene exists the button only closes the notice.
    if (engine.sceneExists("PetsScene")) {
        engine.LoadScene("PetsScene");
    } else {
        eng::log::info("PetUnlockedDialog: no PetsScene yet; closing");
        scene().Destroy(&gameObject());
    }
}

}  // namespace game

