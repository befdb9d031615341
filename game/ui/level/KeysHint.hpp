#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"

namespace eng {
class CanvasGroup;
}

namespace game {

// The keys that run, jump, fire and open the door, shown to a new player once:
// the first time the level `showOnLevel` is played. It fades after a while;
// the pause dialog keeps the same list for later.
class KeysHint : public eng::Component {
public:
    int showOnLevel = 1;
    float seconds = 8;
    float fadeSeconds = 0.6f;

    // The preference that remembers the hint was shown.
    static constexpr const char* SHOWN_KEY = "keys_hint_shown";

    void Start() override;
    static void Fields(eng::FieldSet& f);

private:
    eng::Routine ShowThenFade();
    eng::Ref<eng::CanvasGroup> group_;
};

}  // namespace game
