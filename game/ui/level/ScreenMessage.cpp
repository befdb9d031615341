/*
 * Puts a given string into the message's text element, and does nothing when none is set.
 */
#include "game/ui/level/ScreenMessage.hpp"

#include "engine/core/Registry.hpp"
#include "engine/ui/Text.hpp"

namespace game {

void ScreenMessage::Fields(eng::FieldSet& f) { f("text", &ScreenMessage::text); }

void ScreenMessage::SetMessageText(const std::string& message) {
    if (text) text->text = message;
}

}  // namespace game

