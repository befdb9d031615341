/*
 * Steps the live animators of the current scene once per frame, after the updates. For each,
 * advance() first honours a waiting Play or enters the default state; otherwise it moves the time
 * on, shows the sampled frame and tracks, fires the events passed, updates the state behaviours
 * and then looks for a transition. Events and behaviours run game code that may change the state
 * being stepped, so a change raises stateSerial_, which is compared before the step carries on.
 * Parameter values, behaviour instances and found targets belong to one bound controller, and
 * Rebind() drops them.
 */
#include "engine/anim/Animator.hpp"
#include "engine/anim/AnimModule.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimatedProperty.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/SpriteRenderer.hpp"

namespace eng {

using C = AnimatorController;

namespace {
// In creation order, so animators run in a fixed order every time.
std::vector<Animator*>& animators() {
    // A function-local static is built on first use, so it exists before the first animator
    // registers itself.
    static std::vector<Animator*> a;
    return a;
}
constexpr int kMaxPassesPerFrame = 64;  // a tiny looping state must not stall a long frame
// Normalised time lost to float sums of frame times: a state of 0.5 s after
// 30 frames of 1/60 s has reached its end.
constexpr float kEps = 1e-4f;
}  // namespace

void Animator::Fields(FieldSet& f) {
    f("controller", &Animator::controller)("speed", &Animator::speed)("keepStateOnDisable", &Animator::keepStateOnDisable);
}

// An animator is listed for its whole life, enabled or not; AnimationSystem decides which ones
// run. The std::erase in the destructor keeps the rest in order.
Animator::Animator() { animators().push_back(this); }

Animator::~Animator() { std::erase(animators(), this); }

// Rebinds even when given the controller it already has, so the call also restarts the animation.
void Animator::setController(std::shared_ptr<const AnimatorController> c) {
    controller.controller = std::move(c);
    Rebind();
}

// The controller field is public and may be filled without setController(), so the pointer last
// bound is compared here. Indices and values of one controller mean nothing in another.
void Animator::ensureBound() {
    if (bound_ != controller.controller.get()) Rebind();
}

// Only clears: the default state is entered by the next advance(). The behaviours of the running
// state are destroyed without an OnStateExit, and a waiting Play is dropped.
void Animator::Rebind() {
    bound_ = controller.controller.get();
    values_.clear();
    behaviours_.clear();
    targets_.clear();
    framesAnnounced_ = false;
    current_ = -1;
    time_ = 0;
    pending_ = {};
    // Lets an enter(), fireEvents() or advance() further up the call stack notice that its state
    // is gone.
    ++stateSerial_;
    if (!controller) return;
    // One value per parameter in the controller's order, so a parameter's index there is also its
    // index in values_.
    for (auto& p : controller.controller->parameters) values_.push_back(p.defaultValue);
    behaviours_.resize(controller.controller->states.size());
}

const C::State* Animator::state() const {
    if (!controller || current_ < 0) return nullptr;
    return &controller.controller->states[size_t(current_)];
}

// Multiplies the three speeds; a state without a speed parameter counts as 1. Animator speed 2,
// state speed 0.5 and a parameter at 3 give 3 seconds of animation per second.
float Animator::effectiveSpeed() const {
    const C::State* s = state();
    if (!s) return speed;
    float v = s->speedParameter >= 0 && size_t(s->speedParameter) < values_.size() ? values_[size_t(s->speedParameter)] : 1;
    return speed * s->speed * v;
}

// Turns a name into an index into values_, or -1. Without a controller it stays silent; a missing
// name or a wrong type is logged with the name of the call.
int Animator::parameter(std::string_view name, C::ParamType type, const char* call) const {
    if (!controller) return -1;
    int i = controller.controller->findParameter(name);
    if (i < 0 || controller.controller->parameters[size_t(i)].type != type) {
        log::error("animator of \"" + gameObject().name + "\": " + call + "(\"" + std::string(name) + "\"): " +
                   controller.controller->path + " has no such parameter of that type");
        return -1;
    }
    // The caller indexes values_ next, so it must already match this controller, even from a const
    // getter.
    const_cast<Animator*>(this)->ensureBound();
    return i;
}

void Animator::SetTrigger(std::string_view n) {
    if (int i = parameter(n, C::ParamType::Trigger, "SetTrigger"); i >= 0) values_[size_t(i)] = 1;
}
void Animator::ResetTrigger(std::string_view n) {
    if (int i = parameter(n, C::ParamType::Trigger, "ResetTrigger"); i >= 0) values_[size_t(i)] = 0;
}
void Animator::SetBool(std::string_view n, bool v) {
    if (int i = parameter(n, C::ParamType::Bool, "SetBool"); i >= 0) values_[size_t(i)] = v ? 1.0f : 0.0f;
}
void Animator::SetFloat(std::string_view n, float v) {
    if (int i = parameter(n, C::ParamType::Float, "SetFloat"); i >= 0) values_[size_t(i)] = v;
}
// Parameters of all types are stored as float, which holds whole numbers exactly up to 2^24.
void Animator::SetInteger(std::string_view n, int v) {
    if (int i = parameter(n, C::ParamType::Int, "SetInteger"); i >= 0) values_[size_t(i)] = float(v);
}
bool Animator::GetBool(std::string_view n) const {
    int i = parameter(n, C::ParamType::Bool, "GetBool");
    return i >= 0 && values_[size_t(i)] != 0;
}
float Animator::GetFloat(std::string_view n) const {
    int i = parameter(n, C::ParamType::Float, "GetFloat");
    return i >= 0 ? values_[size_t(i)] : 0;
}
int Animator::GetInteger(std::string_view n) const {
    int i = parameter(n, C::ParamType::Int, "GetInteger");
    // Rounds because an int parameter's default may have been written with a fraction: 2.6 reads
    // as 3.
    return i >= 0 ? int(std::lround(values_[size_t(i)])) : 0;
}
bool Animator::HasParameter(std::string_view n) const { return controller && controller.controller->findParameter(n) >= 0; }

void Animator::Play(std::string_view name, float normalizedTime) {
    if (!controller) return;
    // Must come before pending_ is set: a Rebind() at the next advance() would wipe the request.
    ensureBound();
    int s = controller.controller->findState(name);
    if (s < 0) {
        log::error("animator of \"" + gameObject().name + "\": Play(\"" + std::string(name) + "\"): " +
                   controller.controller->path + " has no such state");
        return;
    }
    pending_ = {s, normalizedTime};
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const {
    AnimatorStateInfo info;
    const C::State* s = state();
    if (!s) return info;
    info.name = s->name;
    info.length = s->length;
    info.loop = s->loop;
    info.speed = effectiveSpeed();
    // 1.25 s into a state of 0.5 s gives 2.5, two full loops and a half. A state of no length
    // counts as finished.
    info.normalizedTime = s->length > 0 ? time_ / s->length : 1;
    return info;
}

// Builds the state's behaviour instances on first use. They belong to this animator, not to the
// shared controller, and live until Rebind(), so they keep their own data between visits to the
// state. The parser has refused unknown types, so the lookup can be dereferenced.
std::vector<std::unique_ptr<StateBehaviour>>& Animator::behaviours(int st) {
    auto& list = behaviours_[size_t(st)];
    const auto& defs = controller.controller->states[size_t(st)].behaviours;
    if (list.size() != defs.size()) {
        list.clear();
        for (auto& d : defs) list.push_back((*findStateBehaviour(d.type))(d.settings));
    }
    return list;
}

void Animator::exitCurrent() {
    if (current_ < 0) return;
    AnimatorStateInfo info = GetCurrentAnimatorStateInfo();
    int st = current_;
    for (auto& b : behaviours(st)) b->OnStateExit(*this, info);
}

// Makes the state current before calling its behaviours, so they already see it. It then samples
// at once, so the new state shows in this same frame.
void Animator::enter(int st, float normalizedTime) {
    current_ = st;
    const C::State& s = *state();
    time_ = std::max(0.0f, normalizedTime) * s.length;
    uint64_t serial = ++stateSerial_;
    AnimatorStateInfo info = GetCurrentAnimatorStateInfo();
    for (auto& b : behaviours(st)) {
        b->OnStateEnter(*this, info);
        // A behaviour that rebinds has cleared the list being walked. Play() does not count, since
        // it only leaves a request for the next step.
        if (stateSerial_ != serial) return;
    }
    sample();
    float n = info.normalizedTime;
    // From and to are equal, so only an inclusive range can hit anything. Starting at 0.5 fires an
    // event at 0.5 but not one at 0.25.
    fireEvents(n, n, true);
}

// Finds an object by path and remembers it; the empty path is the animator's own object. A
// remembered object is used without checking its path again, while one that is gone or was never
// found is searched for on each call.
GameObject* Animator::target(const std::string& path) {
    if (path.empty()) return &gameObject();
    for (auto& [p, ref] : targets_)
        if (p == path) {
            if (!ref) {
                Transform* t = transform().Find(path);
                ref = t ? &t->gameObject() : nullptr;
            }
            return ref.get();
        }
    Transform* t = transform().Find(path);
    targets_.push_back({path, t ? &t->gameObject() : nullptr});
    return t ? &t->gameObject() : nullptr;
}

void Animator::announceFrames() {
    // Set first and cleared only by Rebind(), so this runs once per binding; targets without a
    // renderer at that moment are skipped.
    framesAnnounced_ = true;
    for (const C::State& st : controller.controller->states) {
        if (st.frames.empty()) continue;
        GameObject* o = target(st.spriteTarget);
        auto* sr = o ? o->GetComponent<SpriteRenderer>() : nullptr;
        if (!sr) continue;
        for (const auto& f : st.frames) sr->mayShow(f.sprite);
    }
}

void Animator::sample() {
    const C::State* s = state();
    if (!s) return;
    if (!framesAnnounced_) announceFrames();
    float t = time_;
    // A looping state wraps: 1.3 s into 0.5 s samples at 0.3 s. Any other state holds its end.
    if (s->length > 0) t = s->loop ? std::fmod(time_, s->length) : std::min(time_, s->length);
    if (!s->frames.empty()) {
        // The last frame whose time has come wins, which relies on the frames being in time order.
        // Before the first frame's time, the first one shows.
        const C::SpriteFrame* shown = &s->frames.front();
        for (const auto& f : s->frames)
            if (f.time <= t + 1e-5f) shown = &f;
        if (GameObject* o = target(s->spriteTarget)) applySpriteFrame(*o, shown->sprite);
    }
    for (const auto& tr : s->tracks)
        if (GameObject* o = target(tr.target)) tr.binding->set(*o, tr.curve.Evaluate(t));
}

bool Animator::fireEvents(float from, float to, bool inclusive) {
    const C::State* s = state();
    if (!s || s->events.empty()) return true;
    const uint64_t serial = stateSerial_;
    auto stillRunning = [&] {
        return stateSerial_ == serial && isActiveAndEnabled() && !gameObject().isDestroying();
    };
    // In a looping state an event recurs once per pass. Going from 0.9 to 2.1 covers passes 0 to
    // 2, so an event at 0.5 is tried at 0.5, 1.5 and 2.5 and fires only at 1.5.
    int firstPass = s->loop ? std::max(0, int(std::floor(from))) : 0;
    int lastPass = s->loop ? int(std::floor(to)) : 0;
    // Events of the passes beyond the cap are dropped, not delayed, as the time has already moved
    // on.
    lastPass = std::min(lastPass, firstPass + kMaxPassesPerFrame);
    for (int k = firstPass; k <= lastPass; ++k) {
        for (const auto& e : s->events) {
            float at = float(k) + e.normalizedTime;
            // Both ends are shifted by kEps in the exclusive form, so an event just fired at the
            // end of one step is not fired again at the start of the next.
            bool hit = inclusive ? (at >= from - kEps && at <= to + kEps) : (at > from + kEps && at <= to + kEps);
            if (!hit) continue;
            callEvent(e);
            if (!stillRunning()) return false;
        }
    }
    return true;
}

void Animator::callEvent(const C::Event& e) {
    // The called method may add or remove components, so the loop walks a copy of refs and skips
    // those that have gone.
    std::vector<Ref<Component>> comps;
    for (auto& c : gameObject().components()) comps.push_back(c.get());
    bool received = false;
    for (auto& ref : comps) {
        Component* c = ref.get();
        if (!c || !c->type() || c->isDestroying()) continue;
        const MethodInfo* m = c->type()->findMethod(e.method);
        if (!m) continue;
        // Set before the argument is checked, so a mismatch is not also reported as having no
        // receiver.
        received = true;
        const Json& a = e.argument;
        if (m->argType == typeid(void) || a.is_null()) {
            c->invokeMethod(e.method, nullptr);
        } else if (m->argType == typeid(int) && a.is_number()) {
            // A fraction is cut off: 2.7 arrives as 2.
            int v = a.get<int>();
            c->invokeMethod(e.method, &v);
        } else if (m->argType == typeid(float) && a.is_number()) {
            float v = a.get<float>();
            c->invokeMethod(e.method, &v);
        } else if (m->argType == typeid(bool) && a.is_boolean()) {
            bool v = a.get<bool>();
            c->invokeMethod(e.method, &v);
        } else if (m->argType == typeid(std::string) && a.is_string()) {
            std::string v = a.get<std::string>();
            c->invokeMethod(e.method, &v);
        } else {
            log::error("animation event " + e.method + " of " + controller.controller->path +
                       ": the argument does not suit the method of " + c->type()->name);
        }
    }
    if (!received && std::find(reported_.begin(), reported_.end(), e.method) == reported_.end()) {
        reported_.push_back(e.method);
        log::error("animation event " + e.method + " of " + controller.controller->path + " has no receiver on \"" +
                   gameObject().name + "\"");
    }
}

// All conditions must hold. An empty list holds too, which lets a transition depend on its exit
// time alone.
bool Animator::conditionsHold(const C::Transition& t) const {
    for (const auto& c : t.conditions) {
        float v = values_[size_t(c.parameter)];
        bool ok = false;
        switch (c.op) {
            case C::Condition::Op::If: ok = v != 0; break;
            case C::Condition::Op::IfNot: ok = v == 0; break;
            case C::Condition::Op::Greater: ok = v > c.threshold; break;
            case C::Condition::Op::Less: ok = v < c.threshold; break;
            case C::Condition::Op::Equals: ok = std::lround(v) == std::lround(c.threshold); break;
            case C::Condition::Op::NotEquals: ok = std::lround(v) != std::lround(c.threshold); break;
        }
        if (!ok) return false;
    }
    return true;
}

// Takes the first transition in list order that fits, so that order is the priority.
bool Animator::tryTransitions(float prevNorm, float norm) {
    const C& ctrl = *controller.controller;
    const C::State& s = *state();
    for (const auto& t : ctrl.transitions) {
        if (t.from >= 0 && t.from != current_) continue;
        if (t.from < 0 && t.to == current_ && !t.canTransitionToSelf) continue;
        if (t.hasExitTime) {
            // In a loop, an exit time below 1 is reached anew in each pass and only in the step
            // that crosses it. With 0.75, going from 2.7 to 2.8 compares floor(2.05) = 2 with
            // floor(1.95) = 1 and passes. Otherwise it stays reached, so the conditions may come
            // true later.
            bool reached = s.loop && t.exitTime < 1 ? std::floor(norm - t.exitTime) > std::floor(prevNorm - t.exitTime)
                                                    : norm >= t.exitTime - kEps;
            if (!reached) continue;
        }
        if (!conditionsHold(t)) continue;
        // Only the triggers of the transition taken are used up; others stay set. This happens
        // before any behaviour runs, so a trigger set during the exit survives.
        for (const auto& c : t.conditions)
            if (ctrl.parameters[size_t(c.parameter)].type == C::ParamType::Trigger) values_[size_t(c.parameter)] = 0;
        uint64_t serial = stateSerial_;
        exitCurrent();
        if (stateSerial_ != serial || !isActiveAndEnabled()) return true;
        enter(t.to, 0);
        return true;
    }
    return false;
}

void Animator::advance(float dt) {
    if (!controller) return;
    ensureBound();
    if (pending_.state >= 0) {
        Pending p = pending_;
        // Cleared before the exit, so a Play() made by an exiting behaviour is kept for the next
        // step.
        pending_ = {};
        uint64_t serial = stateSerial_;
        exitCurrent();
        if (stateSerial_ == serial && isActiveAndEnabled()) enter(p.state, p.normalizedTime);
        // The frame time is not applied to a state just entered; it starts exactly where it was
        // asked to.
        return;
    }
    if (current_ < 0) {
        enter(controller.controller->defaultState, 0);
        return;
    }
    const C::State& s = *state();
    float prevNorm = s.length > 0 ? time_ / s.length : 1;
    time_ += dt * effectiveSpeed();
    float norm = s.length > 0 ? time_ / s.length : 1;
    // Sampling precedes the events, so their methods see the object in its pose for this frame.
    sample();
    const uint64_t serial = stateSerial_;
    if (!fireEvents(prevNorm, norm, false)) return;
    // Avoids building the info, which copies the state's name, when the state has no behaviours.
    if (!behaviours_[size_t(current_)].empty() || !s.behaviours.empty()) {
        AnimatorStateInfo info = GetCurrentAnimatorStateInfo();
        for (auto& b : behaviours(current_)) {
            b->OnStateUpdate(*this, info);
            if (stateSerial_ != serial || !isActiveAndEnabled()) return;
        }
    }
    tryTransitions(prevNorm, norm);
}

// The fresh start also discards parameters set and a Play() requested while the object was
// inactive.
void Animator::OnEnable() {
    if (resetOnEnable_) {
        resetOnEnable_ = false;
        Rebind();
    }
}

// Only notes the reset; until OnEnable() the old state can still be read.
void Animator::OnDisable() {
    // Switching the component off freezes it; switching its object off starts it over.
    if (!gameObject().activeInHierarchy() && !keepStateOnDisable) resetOnEnable_ = true;
}

// --- the system that advances them ---------------------------------------------
namespace {
class AnimationSystem : public EngineSystem {
public:
    explicit AnimationSystem(Engine& e) : engine_(e) {}
    void afterUpdate() override {
        const float dt = engine_.time().deltaTime();
        Scene* scene = &engine_.scene();
        // Animators made by an event this frame start next frame.
        std::vector<Ref<Animator>> list(animators().begin(), animators().end());
        for (auto& ref : list) {
            // An earlier animator's events may have destroyed this one or switched it off, so this
            // is checked just before each step.
            Animator* a = ref.get();
            if (!a || &a->scene() != scene || !a->isActiveAndEnabled()) continue;
            a->advance(dt);
        }
    }

private:
    Engine& engine_;
};

}  // namespace

std::unique_ptr<EngineSystem> createAnimationSystem(Engine& e) { return std::make_unique<AnimationSystem>(e); }

}  // namespace eng
