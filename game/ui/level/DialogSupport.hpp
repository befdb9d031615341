#pragma once
#include <string>

#include "engine/audio/AudioClip.hpp"
#include "game/core/SoundManager.hpp"

namespace game::dialogs {

// Plays one of the sound manager's clips, when there is a sound manager.
inline void Play(eng::AudioClipRef SoundManager::*clip, float volume) {
    if (SoundManager::instance) SoundManager::instance->PlayClip((*SoundManager::instance).*clip, volume);
}

inline void StopMusic() {
    if (SoundManager::instance && SoundManager::instance->audioSource) SoundManager::instance->audioSource->Stop();
}

inline std::string LevelScene(int level) { return "Level_" + std::to_string(level); }

}  // namespace game::dialogs
