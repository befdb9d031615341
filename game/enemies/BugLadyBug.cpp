/*
 * Adds sound to the shared crawler: a footsteps source started or stopped once in Start, and a
 * squeak whenever a calm bug is startled.
 */
#include "game/enemies/BugLadyBug.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Registry.hpp"
#include "game/core/GameManager.hpp"
#include "game/enemies/AmbientMotion.hpp"

namespace game {

void BugLadyBug::Fields(eng::FieldSet& f) { BugCrawler::Fields(f); }

void BugLadyBug::Start() {
    // Sets the crawling speed, which would otherwise stay 0.
    BugCrawler::Start();
    // Its footsteps patter only with the effects switched on.
    if (auto* steps = GetComponent<eng::AudioSource>()) {
        if (GameManager::Audio::isMusicOn) steps->Play();
        else steps->Stop();
    }
}

void BugLadyBug::OnStartled() { ambient::PlayClip(&SoundManager::ladyBugRun, 0.12f); }

}  // namespace game

