#pragma once
#include <cstdint>

namespace eng {

// Frame and game time of one engine, set by its loop. The game never scales time.
class Time {
public:
    float deltaTime() const { return deltaTime_; }
    float time() const { return float(time_); }
    double timeAsDouble() const { return time_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    float fixedTime() const { return float(fixedTime_); }
    uint64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }
    // The frame-rate target (frames per second) the loop paces itself to.
    int targetFrameRate() const { return targetFrameRate_; }

private:
    friend class Engine;
    float deltaTime_ = 0;
    double time_ = 0;
    float fixedDeltaTime_ = 0.02f;
    double fixedTime_ = 0;
    uint64_t frameCount_ = 0;
    bool inFixedStep_ = false;
    int targetFrameRate_ = 60;
};

}  // namespace eng
