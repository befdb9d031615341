#include "engine/platform/PlatformModule.hpp"

#include "engine/core/Registry.hpp"
#include "engine/platform/AdOverlay.hpp"

namespace eng {

// Every component class of this folder, under the name designer data uses.
void addPlatformComponents(ComponentRegistry& components) {
    components.add<AdOverlay>("AdOverlay");
}

}  // namespace eng
