#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "game/core/SaveFileSystem.hpp"

namespace eng {
class Clock;
class Text;
}  // namespace eng

namespace game {

// The map's note that saved progress was damaged and what the game did about
// it. It stays over the map until the player closes it; the notices it shows
// are taken from the queue, so each is shown once.
class SaveNotice : public eng::Component {
public:
    eng::Ref<eng::Text> messageText;

    void Show(const std::vector<SaveFileSystem::RecoveryNotice>& notices);
    void OnOkClick();
    // One notice in the player's words ("Your pets could not be read, ...");
    // a copy's date is told in the clock's local time.
    static std::string Describe(const SaveFileSystem::RecoveryNotice& notice, const eng::Clock& clock);
    static void Fields(eng::FieldSet& f);

private:
    bool closing_ = false;
};

}  // namespace game
