#pragma once
#include <string>

#include "engine/audio/AudioClip.hpp"
#include "game/core/SoundManager.hpp"
#include "game/player/Player.hpp"
#include "game/player/PlayerController.hpp"

namespace game::dialogs {

// Plays one of the sound manager's clips, when there is a sound manager.
inline void Play(eng::AudioClipRef SoundManager::*clip, float volume) {
    if (SoundManager::instance) SoundManager::instance->PlayClip((*SoundManager::instance).*clip, volume);
}

inline void StopMusic() {
    if (SoundManager::instance && SoundManager::instance->audioSource) SoundManager::instance->audioSource->Stop();
}

// An open dialog keeps gameplay input from the hero and holds him where he is.
inline void HoldHero(const void* dialog) {
    if (Player::Instance)
        if (auto* pc = Player::Instance->GetComponent<PlayerController>()) pc->Hold(dialog);
}
inline void ReleaseHero(const void* dialog) {
    if (Player::Instance)
        if (auto* pc = Player::Instance->GetComponent<PlayerController>()) pc->Release(dialog);
}

inline std::string LevelScene(int level) { return "Level_" + std::to_string(level); }

}  // namespace game::dialogs
