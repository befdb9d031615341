/*
 * Keeps one sound player alive across scenes and gates what it plays by two independent switches.
 * Awake claims the static instance for the first player and destroys later copies; OnDestroy gives
 * the claim back. Music runs on audioSource and is started only when that source is idle, while
 * effects go through effectSource as one-shots with a volume per call. Fields binds the sources
 * and clips by name.
 */
#include "game/core/SoundManager.hpp"

#include "engine/core/Registry.hpp"
#include "game/core/GameManager.hpp"

void SoundManager::Fields(eng::FieldSet& f) {
    f("audioSource", &SoundManager::audioSource)("effectSource", &SoundManager::effectSource);
    f("buttonClick", &SoundManager::buttonClick)("coinCollect", &SoundManager::coinCollect)(
        "keyCollect", &SoundManager::keyCollect)("chestCollect", &SoundManager::chestCollect)(
        "powerupCollect", &SoundManager::powerupCollect)("powerupUse", &SoundManager::powerupUse)(
        "vulcanoeFly", &SoundManager::vulcanoeFly)("freezeCollect", &SoundManager::freezeCollect)(
        "mushroomCollect", &SoundManager::mushroomCollect)("lostLife", &SoundManager::lostLife)(
        "levelFailed", &SoundManager::levelFailed)("bonusTimer", &SoundManager::bonusTimer)(
        "bonusPassed", &SoundManager::bonusPassed)("levelPassed", &SoundManager::levelPassed)(
        "jupm", &SoundManager::jupm)("fire", &SoundManager::fire)("doorOpen", &SoundManager::doorOpen)(
        "enemyCatch", &SoundManager::enemyCatch)("enemyCollect", &SoundManager::enemyCollect)(
        "enemyRelease", &SoundManager::enemyRelease)("secretArea", &SoundManager::secretArea)(
        "wallBreak", &SoundManager::wallBreak)("waterSplash", &SoundManager::waterSplash)(
        "beeFlyAway", &SoundManager::beeFlyAway)("butterflyFlyAway", &SoundManager::butterflyFlyAway)(
        "ladyBugRun", &SoundManager::ladyBugRun)("itemPurchased", &SoundManager::itemPurchased)(
        "upgradeUp", &SoundManager::upgradeUp)("petMeal", &SoundManager::petMeal)(
        "petUseXp", &SoundManager::petUseXp)("chestOpen", &SoundManager::chestOpen)(
        "cardOpen", &SoundManager::cardOpen)("setCompleted", &SoundManager::setCompleted);
    f.method("PlayBackgroundMusic", &SoundManager::PlayBackgroundMusic);
}

void SoundManager::Awake() {
    if (instance && instance.get() != this) {
        // The first one keeps playing; this copy came with a later scene.
        scene().Destroy(&gameObject());
        // Without this return the doomed copy would go on to claim instance and ask to outlive its
        // scene.
        return;
    }
    instance = this;
    scene().DontDestroyOnLoad(&gameObject());
    // A source already assigned through the field wins; the lookup only fills an empty one.
    if (!audioSource) audioSource = GetComponent<eng::AudioSource>();
}

void SoundManager::OnDestroy() {
    // A destroyed copy must not clear the claim of the player that is still running.
    if (instance.get() == this) instance = nullptr;
}

void SoundManager::PlayBackgroundMusic() {
    if (!GameManager::Audio::isSoundOn) return;
    if (audioSource && !audioSource->isPlaying()) audioSource->Play();
}

void SoundManager::PlayClip(const eng::AudioClipRef& clip, float volume) {
    // The switch is read at each call, so turning it off blocks the next effect but does not stop
    // one already started here.
    if (!GameManager::Audio::isMusicOn) return;
    if (effectSource) effectSource->PlayOneShot(clip, volume);
}

