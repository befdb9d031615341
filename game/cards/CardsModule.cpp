#include "game/cards/CardsModule.hpp"

#include "engine/core/Registry.hpp"
#include "game/cards/CardsUIScript.hpp"
#include "game/cards/ChestOpenDialog.hpp"
#include "game/cards/SetCompleteDialog.hpp"
#include "game/cards/SetsUIScript.hpp"

namespace game {

// Every component class of this folder, under the name designer data uses.
void addCardComponents(eng::ComponentRegistry& components) {
    components.add<CardsUIScript>("CardsUIScript");
    components.add<ChestOpenDialog>("ChestOpenDialog");
    components.add<SetCompleteDialog>("SetCompleteDialog");
    components.add<SetsUIScript>("SetsUIScript");
    components.add<SetsUIScript::OnSetClick>("SetsUIScript_OnSetClick");
}

}  // namespace game
