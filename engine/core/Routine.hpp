/*
 * Defines the coroutine type for logic that spans frames, and the awaitables that say when it may
 * continue. A chain of nested routines shares the promise of its root: the awaitables write the
 * wait kind, frame and wake time there, and leaf on the root names the coroutine to resume.
 * Awaiting a Routine makes it the leaf, and its final suspend hands control back to the parent.
 * The runner must set leaf and clock on the root before the first resume, since the timed waits
 * read the clock unchecked.
 */
#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/core/Time.hpp"

namespace eng {

using RoutineId = uint64_t;

// A resumable routine owned by a component (a C++20 coroutine). It waits with
//   co_await WaitForSeconds{1.5f};   // seconds of game time
//   co_await NextFrame{};            // one frame
//   co_await WaitUntil{[&] { return done; }};
//   co_await OtherRoutine();         // runs a nested routine to its end
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, Frame, Seconds, Until };

    struct promise_type {
        // Points at itself until another routine awaits this one, which replaces it with the root
        // of the outer chain.
        promise_type* root = this;
        const Time* clock = nullptr;  // on the root: the time of the engine running it
        Handle parent;
        Handle leaf;  // on the root: the innermost running routine
        WaitKind wait = WaitKind::None;
        double wakeTime = 0;
        uint64_t suspendFrame = 0;
        std::function<bool()> condition;
        bool finished = false;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        // The body does not run until the first resume, which leaves time to fill in leaf and
        // clock.
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept {
                auto& p = h.promise();
                if (p.parent) {
                    p.root->leaf = p.parent;
                    // Returning the handle resumes the parent directly, without another pass
                    // through the scheduler.
                    return p.parent;
                }
                p.finished = true;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        // The frame stays suspended at its end, so done() and finished can still be read until the
        // handle's owner destroys it.
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() {
        if (h_) h_.destroy();
    }

    // Awaiting a routine inside another runs it in place.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(Handle outer) noexcept {
        auto& p = h_.promise();
        p.parent = outer;
        p.root = outer.promise().root;
        p.root->leaf = h_;
        return h_;
    }
    void await_resume() noexcept {}

    // The caller becomes the owner and must destroy the frame.
    Handle release() { return std::exchange(h_, {}); }

private:
    Handle h_;
};

struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto* r = h.promise().root;
        r->wait = Routine::WaitKind::Seconds;
        r->wakeTime = r->clock->timeAsDouble() + double(seconds);
        r->suspendFrame = r->clock->frameCount();
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto* r = h.promise().root;
        r->wait = Routine::WaitKind::Frame;
        r->suspendFrame = r->clock->frameCount();
    }
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> condition;
    // A condition that already holds costs no frame: the routine carries on without suspending.
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) {
        auto* r = h.promise().root;
        r->wait = Routine::WaitKind::Until;
        r->condition = std::move(condition);
        r->suspendFrame = r->clock->frameCount();
    }
    void await_resume() const noexcept {}
};

}  // namespace eng
