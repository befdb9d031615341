/*
 * Writes the notice's wording into its text element; with no element assigned the call has no
 * effect.
 */
#include "game/ui/level/ToastMessage.hpp"

#include "engine/core/Registry.hpp"
#include "engine/ui/Text.hpp"

namespace game {

void ToastMessage::Fields(eng::FieldSet& f) { f("messageText", &ToastMessage::messageText); }

void ToastMessage::SetMessage(const std::string& message) {
    if (messageText) messageText->text = message;
}

}  // namespace game

