#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.hpp"
#include "engine/anim/StateBehaviour.hpp"
#include "engine/core/Component.hpp"

namespace eng {

class FieldSet;

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0;  // grows past 1: its whole part counts the loops
    float length = 0;          // seconds
    float speed = 1;
    bool loop = false;
    bool IsName(std::string_view n) const { return name == n; }
};

// Runs an animation state machine on its object: the current state's sprite
// frames and property tracks, its events (named methods of the object's
// components) and the transitions between states. It advances after Update
// and routines, by the frame time. Disabled, it holds its current frame.
class Animator : public Component {
public:
    AnimatorControllerRef controller;
    float speed = 1;
    // When the object is deactivated and activated again, carry on instead of
    // starting over from the default state.
    bool keepStateOnDisable = false;

    static void Fields(FieldSet& f);
    Animator();
    ~Animator() override;

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    bool GetBool(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool HasParameter(std::string_view name) const;
    // Switches to the state at the next animation update.
    void Play(std::string_view state, float normalizedTime = 0);

    AnimatorStateInfo GetCurrentAnimatorStateInfo() const;
    // A fresh start from the default state with default parameters.
    void Rebind();

    void setController(std::shared_ptr<const AnimatorController> c);

    // One step of `dt` seconds (the animation system calls it every frame).
    void advance(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Pending {
        int state = -1;
        float normalizedTime = 0;
    };
    int parameter(std::string_view name, AnimatorController::ParamType type, const char* call) const;
    void enter(int state, float normalizedTime);
    void exitCurrent();
    bool tryTransitions(float prevNorm, float norm);
    bool conditionsHold(const AnimatorController::Transition& t) const;
    // Fires the events in (from, to] of the normalised time, or [from, to] when `inclusive`.
    // False when an event changed the state, disabled or removed the animator.
    bool fireEvents(float from, float to, bool inclusive);
    void callEvent(const AnimatorController::Event& e);
    void sample();
    GameObject* target(const std::string& path);
    std::vector<std::unique_ptr<StateBehaviour>>& behaviours(int state);
    const AnimatorController::State* state() const;
    float effectiveSpeed() const;

    void ensureBound();  // fresh state for a controller set by data or changed
    // Tells the sprite renderers every frame of every state, so they are rasterised ahead.
    void announceFrames();

    const AnimatorController* bound_ = nullptr;
    std::vector<float> values_;
    int current_ = -1;
    float time_ = 0;  // seconds into the current state (unbounded)
    Pending pending_;
    uint64_t stateSerial_ = 0;  // raised by every state change
    bool resetOnEnable_ = false;
    bool framesAnnounced_ = false;
    std::vector<std::vector<std::unique_ptr<StateBehaviour>>> behaviours_;
    std::vector<std::pair<std::string, Ref<GameObject>>> targets_;
    std::vector<std::string> reported_;  // log each missing receiver once
};

}  // namespace eng
