#pragma once
#include "engine/core/Component.hpp"

namespace game {

// The level's play-time stopwatch in game time. The pause dialog holds it,
// the door and the level-failed dialog read the seconds played from it.
class LevelTimer : public eng::Component {
public:
    float startTime = 0;
    float endTime = 0;
    float timeElapsed = 0;
    float pauseStartTime = 0;
    bool isTiming = false;
    bool isPaused = false;

    void StartBackgroundTimer();
    void PauseTimer();
    void ResumeTimer();
    // Ends the timing; the seconds played, pauses left out.
    float StopTimer();

    static void Fields(eng::FieldSet& f);
};

}  // namespace game
