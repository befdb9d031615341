// A broken catalogue stops the game when it starts, before any scene names it.
#include "engine/core/Engine.hpp"
#include "game/core/Catalogue.hpp"

namespace game {
namespace {

const bool registered = [] {
    eng::registerSystem({"catalogue-check", -900, [](eng::Engine& e) -> std::unique_ptr<eng::EngineSystem> {
                             CheckCatalogueFolder(e.assets());
                             return nullptr;
                         }});
    return true;
}();

}  // namespace
}  // namespace game
