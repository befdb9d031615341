#pragma once
// Small movement rules shared by the travelling hazards and the creatures.
#include "engine/core/Math.hpp"
#include "game/core/SoundManager.hpp"

namespace game::ambient {

// A waypoint counts as reached when the mover stands on it (all three coordinates).
inline bool Reached(eng::Vec3 position, eng::Vec3 target) { return (position - target).sqrMagnitude() < 1e-10f; }

inline eng::Vec2 StepToward(eng::Vec2 from, eng::Vec2 to, float maxStep) {
    const eng::Vec3 p = eng::Vec3::MoveTowards({from.x, from.y, 0}, {to.x, to.y, 0}, maxStep);
    return {p.x, p.y};
}

inline void PlayClip(eng::AudioClipRef SoundManager::*clip, float volume) {
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlayClip(sound->*clip, volume);
}

}  // namespace game::ambient
