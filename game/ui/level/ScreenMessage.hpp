#pragma once
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace eng {
class Text;
}

namespace game {

// A big message across the middle of the screen ("Bonus Level!", "3", "GO").
// Its animation plays it out and removes it.
class ScreenMessage : public eng::Component {
public:
    eng::Ref<eng::Text> text;

    void SetMessageText(const std::string& message);
    static void Fields(eng::FieldSet& f);
};

}  // namespace game
