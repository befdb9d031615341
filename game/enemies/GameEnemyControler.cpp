#include "game/enemies/GameEnemyControler.hpp"

#include "engine/core/Scene.hpp"
#include "game/enemies/Enemy.hpp"

namespace game {

namespace {
// Enemies on active objects; a disabled component on an active object counts too.
std::vector<Enemy*> ActiveEnemies(eng::Scene& scene) {
    std::vector<Enemy*> out;
    for (auto* root : scene.rootTransforms())
        for (auto* e : root->gameObject().GetComponentsInChildren<Enemy>(false)) out.push_back(e);
    return out;
}
}  // namespace

void GameEnemyControler::Fields(eng::FieldSet& f) {
    f.method("PauseLevelObjects", &GameEnemyControler::PauseLevelObjects)
        .method("ResumeLevelObjects", &GameEnemyControler::ResumeLevelObjects);
}

void GameEnemyControler::PauseLevelObjects() {
    for (auto* e : ActiveEnemies(scene())) e->Freeze();
}

void GameEnemyControler::ResumeLevelObjects() {
    for (auto* e : ActiveEnemies(scene())) e->UnFreeze();
}

}  // namespace game

TAMBERLO_COMPONENT_NAMED(game::GameEnemyControler, GameEnemyControler);
