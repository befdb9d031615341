/*
 * Plays the level's intro animation with the title taken from the scene's map object. Start sets
 * it running or, when there is a text to fill but no title for it, jumps straight to the last
 * pose. Any input during the run makes the same jump. LevelStartAnimationEnd, registered by name
 * in Fields, ends the run and disables the animator.
 */
#include "game/level/LevelBase.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/assets/TileMap.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Scene.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Text.hpp"

namespace game {

namespace {
constexpr const char* kIntroState = "LevelStartAnimation";
}

void LevelBase::Fields(eng::FieldSet& f) {
    f("animator", &LevelBase::animator)("titleText", &LevelBase::titleText);
    f.method("LevelStartAnimationEnd", &LevelBase::LevelStartAnimationEnd);
}

void LevelBase::Start() {
    if (!animator) return;
    std::string title;
    for (auto* m : scene().FindObjectsOfType<eng::MapObject>())
        if (m->className == "map" && m->properties.contains("title") && m->properties["title"].is_string())
            title = m->properties["title"].get<std::string>();
    if (title.empty() && titleText) {
        // Nothing to introduce: the intro ends on its last pose at once.
        animator->Play(kIntroState, 1);
        return;
    }
    if (titleText) titleText->text = title;
    animator->Play(kIntroState);
    // Set only for a full run, so Update ignores input when the intro has already been put on its
    // end.
    running_ = true;
}

void LevelBase::Update() {
    if (running_ && eng::Input::of(*this).anyInputDown()) {
        running_ = false;
        if (animator) animator->Play(kIntroState, 1);
    }
}

void LevelBase::LevelStartAnimationEnd() {
    running_ = false;
    if (animator) animator->setEnabled(false);
}

}  // namespace game
