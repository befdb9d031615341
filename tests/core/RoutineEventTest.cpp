/*
 * Checks when coroutines resume and stop, how events treat listeners that come and go, and that
 * two engines do not share time or handles. Waiter's routines record frame numbers and steps, and
 * the tests move the engine by whole frames and compare those records. A routine runs as soon as
 * it is started, up to its first wait, so the expected counts include that first part.
 */
#include <gtest/gtest.h>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "support/TestEngine.hpp"

namespace {

class Waiter : public eng::Component {
public:
    // An endFrame of 0 means that the routine has not finished, so tests must let it end on a
    // later frame.
    uint64_t startFrame = 0, endFrame = 0;
    int steps = 0;
    bool flag = false;

    eng::Routine WaitSeconds(float s) {
        startFrame = time().frameCount();
        co_await eng::WaitForSeconds{s};
        endFrame = time().frameCount();
    }
    eng::Routine CountFrames(int n) {
        for (int i = 0; i < n; ++i) {
            // Counts before waiting, so n steps are done after n - 1 resumes.
            ++steps;
            co_await eng::NextFrame{};
        }
    }
    eng::Routine Inner() {
        ++steps;
        co_await eng::NextFrame{};
        ++steps;
    }
    // Awaits two routines in a row. Time lost between them would show up in endFrame.
    eng::Routine Outer() {
        co_await Inner();
        co_await Inner();
        endFrame = time().frameCount();
    }
    eng::Routine UntilFlag() {
        co_await eng::WaitUntil{[this] { return flag; }};
        endFrame = time().frameCount();
    }
    eng::Routine DeactivateSelf() {
        co_await eng::NextFrame{};
        gameObject().SetActive(false);  // stops this routine after it suspends
        ++steps;
        co_await eng::NextFrame{};
        ++steps;
    }
};

}  // namespace

class Routines : public ::testing::Test {
protected:
    // Members are initialised in this order, and each of the next two uses the one before it, so
    // the order must stay.
    test::TestEngine engine;
    eng::Scene& scene = engine.scene();
    Waiter* w = scene.CreateObject("W")->AddComponent<Waiter>();
};

TEST_F(Routines, WaitForSecondsEndsOnTheFirstFrameAtOrPastItsTime) {
    engine.frames(3);
    w->StartCoroutine(w->WaitSeconds(1.5f));
    EXPECT_EQ(w->startFrame, 3u);
    // Frame 92 is 89 frames after the start, one short of the 90 that 1.5 s needs.
    engine.frames(89);
    EXPECT_EQ(w->endFrame, 0u);
    engine.frames(1);
    EXPECT_EQ(w->endFrame, 93u);  // 90 frames of 1/60 s later
}

TEST_F(Routines, NextFrameResumesOncePerFrame) {
    w->StartCoroutine(w->CountFrames(5));
    EXPECT_EQ(w->steps, 1);  // runs at once up to its first wait
    engine.frames(2);
    // One step at the start and one for each of the two frames.
    EXPECT_EQ(w->steps, 3);
    // More frames than the loop needs; it stops at 5.
    engine.frames(10);
    EXPECT_EQ(w->steps, 5);
}

TEST_F(Routines, NestedRoutinesRunInPlace) {
    w->StartCoroutine(w->Outer());
    // Only the first step of the first Inner has run.
    EXPECT_EQ(w->steps, 1);
    engine.frames(1);
    EXPECT_EQ(w->steps, 3);  // first inner ended, second inner began
    engine.frames(1);
    EXPECT_EQ(w->steps, 4);
    EXPECT_EQ(w->endFrame, 2u);
}

TEST_F(Routines, WaitUntilChecksEachFrame) {
    w->StartCoroutine(w->UntilFlag());
    engine.frames(5);
    EXPECT_EQ(w->endFrame, 0u);
    // Set between frames, so the condition is first seen as true in frame 6.
    w->flag = true;
    engine.frames(1);
    EXPECT_EQ(w->endFrame, 6u);
}

TEST_F(Routines, StopWithTheirComponentOrItsDeactivation) {
    w->StartCoroutine(w->CountFrames(100));
    engine.frames(2);
    w->gameObject().SetActive(false);
    // Turning the object on again does not bring back a routine that deactivation stopped.
    w->gameObject().SetActive(true);
    int before = w->steps;
    engine.frames(3);
    EXPECT_EQ(w->steps, before);

    w->StartCoroutine(w->DeactivateSelf());
    engine.frames(1);
    EXPECT_EQ(w->steps, before + 1);  // ran on to its next wait, then stopped
    w->gameObject().SetActive(true);
    engine.frames(3);
    EXPECT_EQ(w->steps, before + 1);

    w->StartCoroutine(w->CountFrames(100));
    scene.Destroy(&w->gameObject());
    engine.frames(3);  // the routine died with its component: no crash, no steps
}

TEST_F(Routines, StopCoroutineAndStopAll) {
    auto id = w->StartCoroutine(w->CountFrames(100));
    w->StartCoroutine(w->WaitSeconds(0.1f));
    // Ends only the routine with this id; the other one still reaches its endFrame.
    w->StopCoroutine(id);
    engine.frames(10);
    EXPECT_EQ(w->steps, 1);
    EXPECT_NE(w->endFrame, 0u);
    w->StartCoroutine(w->CountFrames(100));
    w->StartCoroutine(w->CountFrames(100));
    w->StopAllCoroutines();
    engine.frames(5);
    // One step from the stopped routine, plus the first step of each of the two started later.
    EXPECT_EQ(w->steps, 3);
}

TEST_F(Routines, CannotStartOnAnInactiveObject) {
    w->gameObject().SetActive(false);
    // An id of 0 means that nothing was started. The step count shows that the routine's body did
    // not begin either.
    EXPECT_EQ(w->StartCoroutine(w->CountFrames(3)), 0u);
    EXPECT_EQ(w->steps, 0);
}

TEST(Events, RaiseWithoutSubscribersDoesNothing) {
    eng::Event<int> e;
    e.Raise(3);
    EXPECT_EQ(e.subscriberCount(), 0u);
}

TEST(Events, ListenAndStopDuringARaise) {
    eng::Event<int> e;
    std::vector<std::string> calls;
    // Declared before the first handler, which captures both by reference and changes them during
    // the raise.
    eng::Subscription second;
    eng::Subscriptions late;
    auto first = e.Listen([&](int v) {
        calls.push_back("first " + std::to_string(v));
        second.reset();                                          // removed before its turn
        late += e.Listen([&](int) { calls.push_back("late"); });  // not in this raise
    });
    second = e.Listen([&](int) { calls.push_back("second"); });
    auto third = e.Listen([&](int v) { calls.push_back("third " + std::to_string(v)); });
    e.Raise(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 7", "third 7"}));
    calls.clear();
    // Ends the listener added during the first raise; otherwise it would be called in the next
    // one.
    late.clear();
    e.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "third 1"}));
}

TEST(Events, AHandlerMayStopItself) {
    eng::Event<> e;
    int n = 0;
    // Declared before it is assigned so that the handler can refer to its own subscription.
    eng::Subscription self;
    self = e.Listen([&] {
        ++n;
        self.reset();
    });
    e.Raise();
    e.Raise();
    EXPECT_EQ(n, 1);
}

TEST(Events, ASubscriptionEndsWithItsOwnerAndOutlivesItsEvent) {
    eng::Event<> e;
    int n = 0;
    {
        eng::Subscriptions owner;
        owner += e.Listen([&] { ++n; });
        e.Raise();
        eng::Subscription moved = e.Listen([&] { ++n; });
        // Moving hands the listener over instead of copying it, so the event counts two
        // subscribers and the source becomes inactive.
        owner += std::move(moved);
        EXPECT_FALSE(moved.active());
        EXPECT_EQ(e.subscriberCount(), 2u);
    }  // the owner is gone: nothing of it is called any more
    e.Raise();
    // Only the raise inside the block counted, and at that time there was one listener.
    EXPECT_EQ(n, 1);
    EXPECT_EQ(e.subscriberCount(), 0u);

    eng::Subscription outliving;
    {
        eng::Event<> shortLived;
        outliving = shortLived.Listen([&] { ++n; });
    }
    outliving.reset();  // the event died first: ending it is harmless
    EXPECT_FALSE(outliving.active());
}

// Two engines in one process keep their own time, routines and handles: one
// being built, stepped or torn down leaves the other as it was.
TEST(EngineInstances, TimeRoutinesAndHandlesBelongToTheirEngine) {
    test::TestEngine a;
    auto* waiterA = a.scene().CreateObject("A")->AddComponent<Waiter>();
    a.frames(30);
    // Half a second is 30 frames. The 60 frames that b runs would end this wait if the engines
    // shared a clock.
    waiterA->StartCoroutine(waiterA->WaitSeconds(0.5f));
    const uint64_t startedAt = waiterA->startFrame;
    EXPECT_EQ(startedAt, 30u);

    eng::Ref<Waiter> refA = waiterA;
    {
        test::TestEngine b;  // a second engine starts at its own zero
        EXPECT_EQ(b->time().frameCount(), 0u);
        EXPECT_FLOAT_EQ(b->time().time(), 0.0f);
        auto* waiterB = b.scene().CreateObject("B")->AddComponent<Waiter>();
        eng::Ref<Waiter> refB = waiterB;
        b.frames(60);  // a second of b's time is none of a's
        EXPECT_EQ(a->time().frameCount(), 30u);
        EXPECT_EQ(waiterA->endFrame, 0u);
        b.scene().Destroy(&waiterB->gameObject());
        b.frames(1);
        EXPECT_FALSE(refB);
        EXPECT_TRUE(refA);
    }
    EXPECT_TRUE(refA);  // b's handles went with b
    a.frames(30);
    // Counted in a's own frames: started at 30, ended at 60.
    EXPECT_EQ(waiterA->endFrame, startedAt + 30);
}
