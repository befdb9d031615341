/*
 * Registers the pet components with the engine, pairing each class with a string name. A new
 * component of this folder needs its own line here, and changing a string breaks the data that
 * still uses the old name.
 */
#include "game/pets/PetsModule.hpp"

#include "engine/core/Registry.hpp"
#include "game/pets/Pet.hpp"
#include "game/pets/PetAwakeController.hpp"
#include "game/pets/PetGameUI.hpp"
#include "game/pets/PetHelp.hpp"
#include "game/pets/PetsSceneUI.hpp"

namespace game {

// Every component class of this folder, under the name designer data uses.
void addPetComponents(eng::ComponentRegistry& components) {
    components.add<Pet>("Pet");
    components.add<PetAwakeController>("PetAwakeController");
    components.add<PetGameUI>("PetGameUI");
    components.add<PetHelpChest>("PetHelpChest");
    components.add<PetHelpDoor>("PetHelpDoor");
    components.add<PetHelpKey>("PetHelpKey");
    components.add<PetHelpSecretArea>("PetHelpSecretArea");
    components.add<PetsSceneUI>("PetsSceneUI");
}

}  // namespace game
