#pragma once
#include <cstdint>

namespace eng {

// Frame and game time, set by the engine's loop. The game never scales time.
struct Time {
    static float deltaTime() { return deltaTime_; }
    static float time() { return float(time_); }
    static double timeAsDouble() { return time_; }
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    static float fixedTime() { return float(fixedTime_); }
    static uint64_t frameCount() { return frameCount_; }
    static double realtimeSinceStartup();
    static bool inFixedStep() { return inFixedStep_; }
    // The frame-rate target (frames per second) the loop paces itself to.
    static int targetFrameRate;

private:
    friend class Engine;
    friend class TimeControl;
    static float deltaTime_;
    static double time_;
    static float fixedDeltaTime_;
    static double fixedTime_;
    static uint64_t frameCount_;
    static bool inFixedStep_;
};

}  // namespace eng
