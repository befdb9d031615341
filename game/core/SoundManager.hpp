#pragma once
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Component.hpp"

// The one long-lived player of the background music and of every sound
// effect. Created with the first scene that holds it, it survives scene loads;
// a copy in a later scene removes itself. Callers check `instance` first, so
// scenes also run without it.
class SoundManager : public eng::Component {
public:
    static inline eng::Ref<SoundManager> instance;

    // The music; the first audio source on this object, which is what the
    // code that stops and restarts the music addresses.
    eng::Ref<eng::AudioSource> audioSource;
    // The one-shot effects, which may overlap.
    eng::Ref<eng::AudioSource> effectSource;

    eng::AudioClipRef buttonClick;
    eng::AudioClipRef coinCollect;
    eng::AudioClipRef keyCollect;
    eng::AudioClipRef chestCollect;
    eng::AudioClipRef powerupCollect;
    eng::AudioClipRef powerupUse;
    eng::AudioClipRef vulcanoeFly;
    eng::AudioClipRef freezeCollect;
    eng::AudioClipRef mushroomCollect;
    eng::AudioClipRef lostLife;
    eng::AudioClipRef levelFailed;
    eng::AudioClipRef bonusTimer;
    eng::AudioClipRef bonusPassed;
    eng::AudioClipRef levelPassed;
    eng::AudioClipRef jupm;
    eng::AudioClipRef fire;
    eng::AudioClipRef doorOpen;
    eng::AudioClipRef enemyCatch;
    eng::AudioClipRef enemyCollect;
    eng::AudioClipRef enemyRelease;
    eng::AudioClipRef secretArea;
    eng::AudioClipRef wallBreak;
    eng::AudioClipRef waterSplash;
    eng::AudioClipRef beeFlyAway;
    eng::AudioClipRef butterflyFlyAway;
    eng::AudioClipRef ladyBugRun;
    eng::AudioClipRef itemPurchased;
    eng::AudioClipRef upgradeUp;
    eng::AudioClipRef petMeal;
    eng::AudioClipRef petUseXp;
    eng::AudioClipRef chestOpen;
    eng::AudioClipRef cardOpen;
    eng::AudioClipRef setCompleted;

    static void Fields(eng::FieldSet& f);

    void Awake() override;
    void OnDestroy() override;

    // Starts the music unless it plays already; nothing while the music
    // switch (GameManager::Audio::isSoundOn) is off.
    void PlayBackgroundMusic();
    // Plays `clip` once over whatever sounds, at `volume`; nothing while the
    // effects switch (GameManager::Audio::isMusicOn) is off.
    void PlayClip(const eng::AudioClipRef& clip, float volume);
};
