#include "engine/render/RenderModule.hpp"

#include "engine/core/Registry.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"

namespace eng {

// Every component class of this folder, under the name designer data uses.
void addRenderComponents(ComponentRegistry& components) {
    components.add<Camera>("Camera");
    components.add<SpriteRenderer>("SpriteRenderer");
}

std::unique_ptr<EngineSystem> createRenderSystem(Engine& engine) { return std::make_unique<RenderSystem>(engine); }

}  // namespace eng
