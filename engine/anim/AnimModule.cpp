#include "engine/anim/AnimModule.hpp"

#include "engine/core/Registry.hpp"
#include "engine/anim/Animator.hpp"

namespace eng {

// Every component class of this folder, under the name designer data uses.
void addAnimComponents(ComponentRegistry& components) {
    components.add<Animator>("Animator");
}

}  // namespace eng
