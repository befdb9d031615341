#pragma once
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Component.hpp"
#include "engine/physics/Collision2D.hpp"
#include "game/core/GameManager.hpp"
#include "game/level/TerrainRules.hpp"

namespace game::PlatformRules {

// The hero came down on top of the receiver: the first contact point, as the
// receiver is told about it, points down. A side touch gives a level normal;
// the margin keeps a graze of the corner from counting as a landing.
inline bool LandedOnTop(const eng::Collision2D& c) {
    return c.contactCount() > 0 && c.GetContact(0).normal.y < -0.5f;
}

// An object's own looping sound starts only with the sound effects switched
// on (started by its template, it would be heard for an instant first).
inline void StartLoopIfEffectsOn(eng::AudioSource* source) {
    if (!source) return;
    if (GameManager::Audio::isMusicOn) source->Play();
    else source->Stop();
}

// What the hero stands on while on a platform that reports itself. A hero in
// a flying bubble keeps floating and is not grounded by what he touches.
inline void Stand(eng::Component& platform, PlayerController& controller, PlayerController::PlayerGroundType type) {
    if (controller.groundType == PlayerController::PlayerGroundType::IN_FLY_BUBBLE) return;
    controller.isGroiundedOnPlatform = true;
    controller.groundType = type;
    controller.platformHolder = &platform;
}

// A contact with the hero ended, on any side. False when another platform
// holds him now and nothing was cleared.
inline bool Leave(eng::Component& platform, PlayerController& controller) {
    eng::Ref<eng::Component>& holder = controller.platformHolder;
    if (holder && holder.get() != &platform && !holder->isDestroying()) return false;
    holder = nullptr;
    if (controller.groundType == PlayerController::PlayerGroundType::IN_FLY_BUBBLE) return true;
    controller.isGroiundedOnPlatform = false;
    controller.groundType = PlayerController::PlayerGroundType::NONE;
    return true;
}

}  // namespace game::PlatformRules
