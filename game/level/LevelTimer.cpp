/*
 * Measures play time as the difference between two readings of the game clock, with pauses taken
 * out by moving the start forward.
 */
#include "game/level/LevelTimer.hpp"

#include "engine/core/Registry.hpp"
#include "engine/core/Time.hpp"

namespace game {

void LevelTimer::Fields(eng::FieldSet& f) {
    f.method("StartBackgroundTimer", &LevelTimer::StartBackgroundTimer);
    f.method("PauseTimer", &LevelTimer::PauseTimer).method("ResumeTimer", &LevelTimer::ResumeTimer);
}

void LevelTimer::StartBackgroundTimer() {
    isTiming = true;
    isPaused = false;
    startTime = time().time();
}

void LevelTimer::PauseTimer() {
    if (!isTiming || isPaused) return;
    isPaused = true;
    pauseStartTime = time().time();
}

void LevelTimer::ResumeTimer() {
    if (!isTiming || !isPaused) return;
    isPaused = false;
    // Started at 10, paused at 15 and resumed at 18, startTime becomes 13; stopping at 20 then
    // gives 7 seconds, the time really played.
    startTime += time().time() - pauseStartTime;
}

float LevelTimer::StopTimer() {
    // Stopped while paused: the pause so far does not count either.
    if (isTiming && isPaused) ResumeTimer();
    isTiming = false;
    endTime = time().time();
    timeElapsed = endTime - startTime;
    return timeElapsed;
}

}  // namespace game

