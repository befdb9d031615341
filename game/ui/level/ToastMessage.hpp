#pragma once
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace eng {
class Text;
}

namespace game {

// A short notice that slides in, waits and fades ("Level 3", "Not enough
// coins!"). Its animation removes it.
class ToastMessage : public eng::Component {
public:
    eng::Ref<eng::Text> messageText;

    void SetMessage(const std::string& message);
    static void Fields(eng::FieldSet& f);
};

}  // namespace game
