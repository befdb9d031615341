/*
 * Checks the animator by running small JSON state machines in a test engine and reading back the
 * current state, the received events and the animated values. Many tests use Rig, which builds one
 * object with an event log and an animator and runs the frame that enters the default state. From
 * there a test sets parameters, steps frames and compares. The frame counts assume 60 frames a
 * second, and the frame that enters a state adds no time to it, so expected times count from the
 * frame after.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.hpp"
#include "engine/core/Error.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "support/TestEngine.hpp"

using eng::Animator;
using eng::AnimatorController;
using nlohmann::json;

namespace {

// Records the animation events it receives with the frame they came in.
class EventLog : public eng::Component {
public:
    // Kept in order of arrival; count and frameOf search it by method name.
    std::vector<std::pair<std::string, uint64_t>> calls;
    int lastArgument = 0;
    // Events name their method as a string, so a handler has to be registered here before a state
    // machine can call it.
    static void Fields(eng::FieldSet& f) {
        f.method("OnStart", &EventLog::OnStart).method("OnMiddle", &EventLog::OnMiddle).method("OnEnd", &EventLog::OnEnd);
        f.method("OnCount", &EventLog::OnCount);
    }
    void OnStart() { calls.push_back({"OnStart", time().frameCount()}); }
    void OnMiddle() { calls.push_back({"OnMiddle", time().frameCount()}); }
    void OnEnd() {
        calls.push_back({"OnEnd", time().frameCount()});
        ++totalEnds;
    }
    // A static count can still be read after the log's object is destroyed. It is shared by all
    // tests of the process, so a test that reads it sets it to zero first.
    static inline int totalEnds = 0;  // outlives objects that go in the same frame
    void OnCount(int n) {
        lastArgument = n;
        calls.push_back({"OnCount", time().frameCount()});
    }
    int count(const std::string& m) const {
        return int(std::count_if(calls.begin(), calls.end(), [&](auto& c) { return c.first == m; }));
    }
    // Gives the frame of the first matching call, or 0 when there was none; pair it with a count
    // check so that a missing event is not mistaken for an early one.
    uint64_t frameOf(const std::string& m) const {
        for (auto& c : calls)
            if (c.first == m) return c.second;
        return 0;
    }
};
// Declared ahead because Rig needs it, while its definition has to follow Gauge, which it
// registers.
void addTestComponents(eng::ComponentRegistry& components);

// The default machine. It starts in Closed, the first state listed, and its transitions cover a
// trigger, an exit time, a float limit, an int and bool pair, and one that applies from any state.
// Tests depend on the lengths given here, so changing one shifts their frame counts.
const char* kDoor = R"({
  "parameters": [ { "name": "openDoor", "type": "trigger" }, { "name": "open", "type": "bool" },
                  { "name": "speed", "type": "float" }, { "name": "hits", "type": "int" } ],
  "states": [
    { "name": "Closed", "length": 1, "loop": true },
    { "name": "Opening", "length": 0.5,
      "events": [ { "normalizedTime": 0, "method": "OnStart" }, { "normalizedTime": 0.5, "method": "OnMiddle" },
                  { "normalizedTime": 1, "method": "OnEnd" } ] },
    { "name": "Open", "length": 1, "loop": true },
    { "name": "Fast", "length": 1 }, { "name": "Hurt", "length": 1 }, { "name": "Gone", "length": 0.5, "behaviours": ["DestroyOnExit"] }
  ],
  "transitions": [
    { "from": "Closed", "to": "Opening", "conditions": [ { "parameter": "openDoor" } ] },
    { "from": "Opening", "to": "Open", "exitTime": 1 },
    { "from": "Closed", "to": "Fast", "conditions": [ { "parameter": "speed", "greater": 2 } ] },
    { "from": "Closed", "to": "Hurt", "conditions": [ { "parameter": "hits", "equals": 3 }, { "parameter": "open", "equals": false } ] },
    { "from": "any", "to": "Gone", "conditions": [ { "parameter": "open" }, { "parameter": "hits", "greater": 9 } ] }
  ] })";

// Owns the engine and keeps plain pointers into its scene. Those pointers go stale when a state
// machine destroys the object, so tests of removal watch an eng::Ref instead.
struct Rig {
    test::TestEngine engine{test::withComponents(addTestComponents)};
    eng::GameObject* object = nullptr;
    Animator* animator = nullptr;
    EventLog* log = nullptr;

    explicit Rig(const char* machine = kDoor) {
        object = engine.scene().CreateObject("Door");
        log = object->AddComponent<EventLog>();
        animator = object->AddComponent<Animator>();
        // The path is only a label for error messages here; the machine comes from the text passed
        // in.
        animator->setController(AnimatorController::parse(json::parse(machine), "anim/test.json", engine->assets()));
        engine.frames(1);  // enters the default state
    }
    std::string state() const { return animator->GetCurrentAnimatorStateInfo().name; }
};

TEST(Animator, EventsFireOnceAtTheirFrameIncludingTheLastOne) {
    Rig r;
    EXPECT_EQ(r.state(), "Closed");
    r.animator->SetTrigger("openDoor");
    // The trigger is acted on in the next update, so the first event is expected one frame after
    // the current one.
    uint64_t start = r.engine->time().frameCount() + 1;
    r.engine.frames(1);
    EXPECT_EQ(r.state(), "Opening");
    // Twice the length of Opening, so an event that fired again, or failed to stop with the state,
    // would show in the counts.
    r.engine.frames(60);
    // 0.5 s at 60 frames a second: the middle after 15 frames, the end after 30.
    EXPECT_EQ(r.log->count("OnStart"), 1);
    // Each count is checked before its frame, since frameOf reports just the first call.
    EXPECT_EQ(r.log->count("OnMiddle"), 1);
    EXPECT_EQ(r.log->count("OnEnd"), 1);
    EXPECT_EQ(r.log->frameOf("OnStart"), start);
    EXPECT_EQ(r.log->frameOf("OnMiddle"), start + 15);
    EXPECT_EQ(r.log->frameOf("OnEnd"), start + 30);
    // The event at normalized time 1 and the exit at time 1 fall together: the event must arrive,
    // and the state must still move on.
    EXPECT_EQ(r.state(), "Open");
}

TEST(Animator, LoopingStateFiresItsEventOncePerPass) {
    // One state, no transitions: 0.25 s is 15 frames a pass, with the event at the middle of each.
    // The argument shows that a number reaches a handler taking an int.
    Rig r(R"({ "states": [ { "name": "Spin", "length": 0.25, "loop": true,
               "events": [ { "normalizedTime": 0.5, "method": "OnCount", "argument": 7 } ] } ] })");
    r.engine.frames(60);  // one second: four passes
    EXPECT_EQ(r.log->count("OnCount"), 4);
    EXPECT_EQ(r.log->lastArgument, 7);
    // Normalized time keeps counting through the loops, so four passes read as 4 and do not wrap
    // to 0.
    EXPECT_NEAR(r.animator->GetCurrentAnimatorStateInfo().normalizedTime, 4.0f, 1e-3f);
}

TEST(Animator, AFloatParameterCanSetTheSpeedOfAState) {
    // The fixed speed and the parameter are multiplied: 2 times the default pace of 1 gives two
    // passes a second.
    Rig r(R"({ "parameters": [ { "name": "pace", "type": "float", "default": 1 } ],
               "states": [ { "name": "Run", "length": 1, "loop": true, "speed": 2, "speedParameter": "pace" } ] })");
    r.engine.frames(30);
    EXPECT_NEAR(r.animator->GetCurrentAnimatorStateInfo().normalizedTime, 1.0f, 1e-3f);  // 0.5 s at twice the speed
    // A pace of 0 makes the product 0 and stops the state where it is; half a second later the
    // time is still 1.
    r.animator->SetFloat("pace", 0);
    r.engine.frames(30);
    EXPECT_NEAR(r.animator->GetCurrentAnimatorStateInfo().normalizedTime, 1.0f, 1e-3f);
}

TEST(Animator, ATriggerCausesOneTransitionAndIsConsumed) {
    // The transition comes from any state, so a trigger left pending would enter Hit again after
    // the return to Idle and raise the OnStart count to 2.
    Rig r(R"({ "parameters": [ { "name": "hit", "type": "trigger" } ],
               "states": [ { "name": "Idle", "length": 1, "loop": true },
                           { "name": "Hit", "length": 0.1, "events": [ { "normalizedTime": 0, "method": "OnStart" } ] } ],
               "transitions": [ { "from": "any", "to": "Hit", "conditions": [ { "parameter": "hit" } ] },
                                { "from": "Hit", "to": "Idle", "exitTime": 1 } ] })");
    r.animator->SetTrigger("hit");
    r.animator->SetTrigger("hit");  // setting it twice is still one trigger
    r.engine.frames(1);
    EXPECT_EQ(r.state(), "Hit");
    // Hit lasts 0.1 s, which is 6 frames, so 30 frames leave ample time for the exit back to Idle
    // and for an unwanted second hit.
    r.engine.frames(30);
    EXPECT_EQ(r.state(), "Idle");
    EXPECT_EQ(r.log->count("OnStart"), 1);
    // A reset trigger does nothing.
    r.animator->SetTrigger("hit");
    // Cleared before an update has seen it, so the transition never gets its condition.
    r.animator->ResetTrigger("hit");
    r.engine.frames(5);
    EXPECT_EQ(r.state(), "Idle");
}

// Each case sets parameters on a fresh Rig and allows one update, so values from one case cannot
// affect the next. A speed of exactly 2 stays in Closed because "greater" is strict. Three hits
// lead to Hurt only while open is false. Ten hits with open set satisfy the transition from any
// state, while the equality with 3 fails.
TEST(Animator, ConditionsOnBoolFloatAndInt) {
    struct Case {
        const char* name;
        std::function<void(Animator&)> set;
        const char* expected;
    } cases[] = {
        {"float not above", [](Animator& a) { a.SetFloat("speed", 2); }, "Closed"},
        {"float above", [](Animator& a) { a.SetFloat("speed", 2.5f); }, "Fast"},
        {"int equal, bool false", [](Animator& a) { a.SetInteger("hits", 3); }, "Hurt"},
        {"int equal, bool true", [](Animator& a) { a.SetInteger("hits", 3); a.SetBool("open", true); }, "Closed"},
        {"any state, both hold", [](Animator& a) { a.SetInteger("hits", 10); a.SetBool("open", true); }, "Gone"},
    };
    for (auto& c : cases) {
        Rig r;
        c.set(*r.animator);
        r.engine.frames(1);
        // The case name is added to the message, since all cases fail on this same line.
        EXPECT_EQ(r.state(), c.expected) << c.name;
    }
}

TEST(Animator, DestroyOnExitRemovesTheObjectAfterTheStateLength) {
    Rig r;
    // The reference turns false once the object is destroyed, which makes it usable where r.object
    // would dangle.
    eng::Ref<eng::GameObject> door = r.object;
    r.animator->SetInteger("hits", 10);
    r.animator->SetBool("open", true);
    r.engine.frames(1);
    ASSERT_EQ(r.state(), "Gone");
    r.engine.frames(28);  // 0.47 s into the 0.5 s state
    EXPECT_TRUE(door);
    // 31 frames in all, about 0.52 s, so the state has now passed its end. The margin on both
    // sides keeps the test from depending on the exact frame of removal.
    r.engine.frames(3);
    EXPECT_FALSE(door);
}

TEST(Animator, DestroyOnExitRemovesAtOnceWhenTheStateIsLeftEarly) {
    // Show lasts 5 s, so after a few frames its length cannot be what removes the object; only
    // leaving the state through the trigger can.
    Rig r(R"({ "parameters": [ { "name": "go", "type": "trigger" } ],
               "states": [ { "name": "Show", "length": 5, "behaviours": ["DestroyOnExit"] }, { "name": "Next", "length": 1 } ],
               "transitions": [ { "from": "Show", "to": "Next", "conditions": [ { "parameter": "go" } ] } ] })");
    eng::Ref<eng::GameObject> obj = r.object;
    r.engine.frames(10);
    EXPECT_TRUE(obj);
    r.animator->SetTrigger("go");
    // A single frame has to do both, take the transition and remove the object; Next is not given
    // time to play.
    r.engine.frames(1);
    EXPECT_FALSE(obj);
}

TEST(Animator, DisabledItHoldsItsFrameAndGoesOnWhenEnabled) {
    Rig r;
    r.animator->SetTrigger("openDoor");
    // The first frame enters Opening and nine more pass, so the state is at 0.15 s of 0.5 s, a
    // normalized time of 0.3.
    r.engine.frames(10);
    float t = r.animator->GetCurrentAnimatorStateInfo().normalizedTime;
    r.animator->setEnabled(false);
    // Far more than the 20 or so frames left in Opening, so a clock that kept running would reach
    // the end and call OnEnd.
    r.engine.frames(100);
    EXPECT_EQ(r.animator->GetCurrentAnimatorStateInfo().normalizedTime, t);
    EXPECT_EQ(r.log->count("OnEnd"), 0);
    r.animator->setEnabled(true);
    // One frame is enough to see the time grow, and too few to leave Opening, so the state
    // continued from where it was held.
    r.engine.frames(1);
    EXPECT_GT(r.animator->GetCurrentAnimatorStateInfo().normalizedTime, t);
    EXPECT_EQ(r.state(), "Opening");
}

TEST(Animator, DeactivatingTheObjectStartsOverUnlessAskedToKeepTheState) {
    // Both settings run the same steps. Five frames enter Opening and stay well inside its 30, so
    // only the deactivation can bring back Closed.
    for (bool keep : {false, true}) {
        Rig r;
        r.animator->keepStateOnDisable = keep;
        r.animator->SetTrigger("openDoor");
        r.engine.frames(5);
        // Switches the whole object off, unlike the previous test, which disables just the
        // animator and always keeps its place.
        r.object->SetActive(false);
        r.engine.frames(1);
        r.object->SetActive(true);
        r.engine.frames(1);
        EXPECT_EQ(r.state(), keep ? "Opening" : "Closed") << "keep " << keep;
    }
}

TEST(Animator, PlaySwitchesAtTheNextUpdate) {
    Rig r;
    r.animator->Play("Open", 0.5f);
    // Play only records the request; until the next update the old state is still reported.
    EXPECT_EQ(r.state(), "Closed");
    r.engine.frames(1);
    EXPECT_EQ(r.state(), "Open");
    // The second argument is the normalized start. The time is exactly 0.5 after the switch
    // because the entering frame does not advance it.
    EXPECT_NEAR(r.animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(r.animator->GetCurrentAnimatorStateInfo().length, 1.0f);
}

TEST(Animator, FramesAndTracksDriveTheObjectAndItsChildren) {
    // Real files are needed because the machine names its frames by asset path. Both have the same
    // picture; the test tells them apart by path.
    test::TempDir dir;
    const char* svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128"><rect width="128" height="128"/></svg>)";
    dir.write("art/a.svg", svg);
    dir.write("art/b.svg", svg);
    test::TestEngine engine(dir.path(), test::withComponents(addTestComponents));
    auto* obj = engine.scene().CreateObject("Coin");
    auto* sr = obj->AddComponent<eng::SpriteRenderer>();
    auto* child = engine.scene().CreateObject("Shine", &obj->transform);
    child->AddComponent<eng::SpriteRenderer>();
    auto* a = obj->AddComponent<Animator>();
    // No length is given: two frames at 2 a second make the state 1 s long, as checked below.
    // Without a target a track drives the animator's own object, and with one the child of that
    // name.
    a->setController(AnimatorController::parse(json::parse(R"({ "states": [ { "name": "Spin", "loop": true,
        "frames": ["art/a.svg", "art/b.svg"], "fps": 2,
        "tracks": [ { "property": "localPosition", "keys": [[0, [0, 0, 0]], [1, [2, 4, 0]]] },
                    { "target": "Shine", "property": "color.a", "keys": [[0, 1], [1, 0]] },
                    { "target": "Shine", "property": "active", "keys": [[0, 1], [0.75, 0]] } ] } ] })"),
                                               "anim/coin.json", engine->assets()));
    // One frame to enter and 30 to play. At 0.5 s the second picture is due, and halfway between
    // its keys the position is (1, 2) and the alpha 0.5. The child is still active, because that
    // track changes at 0.75 s.
    engine.frames(1 + 30);  // 0.5 s into the state
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo().length, 1.0f);
    EXPECT_EQ(sr->sprite.path(), "art/b.svg");
    EXPECT_NEAR(obj->transform.localPosition().x, 1.0f, 1e-3f);
    EXPECT_NEAR(obj->transform.localPosition().y, 2.0f, 1e-3f);
    EXPECT_NEAR(child->GetComponent<eng::SpriteRenderer>()->color.a, 0.5f, 1e-3f);
    EXPECT_TRUE(child->activeSelf());
    // 46 frames are about 0.77 s, just beyond the key that switches the child off.
    engine.frames(16);  // past 0.75 s
    EXPECT_FALSE(child->activeSelf());
    // 66 frames are 1.1 s, so the loop is 0.1 s into its second pass and shows the first picture
    // and the first keys again.
    engine.frames(20);  // looped round
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(sr->sprite.path(), "art/a.svg");
}

TEST(Animator, AStateMachineNamedBySceneDataRunsItsEventsAndBehaviours) {
    test::TempDir dir;
    // The event sits at the very end of a state that also destroys its object there, which makes
    // the order of the two visible.
    dir.write("anim/puff.json", R"({ "states": [ { "name": "Burst", "length": 0.25, "behaviours": ["DestroyOnExit"],
                                      "events": [ { "normalizedTime": 1, "method": "OnEnd" } ] } ] })");
    dir.write("scenes/Puff.json", R"({ "objects": [ { "name": "Puff", "components": [
                                        { "type": "EventLog" }, { "type": "Animator", "controller": "anim/puff.json" } ] } ] })");
    test::TestEngine engine(dir.path(), test::withComponents(addTestComponents));
    engine->loadSceneNow("Puff");
    eng::Ref<eng::GameObject> puff = engine.scene().Find("Puff");
    ASSERT_TRUE(puff);
    // Other tests in this process also raise OnEnd, so the shared count starts again here.
    EventLog::totalEnds = 0;
    // The state lasts 15 frames, so neither the event nor the removal is due after 10; after 20
    // both are.
    engine.frames(10);
    EXPECT_TRUE(puff);
    EXPECT_EQ(EventLog::totalEnds, 0);
    engine.frames(10);
    EXPECT_FALSE(puff);
    EXPECT_EQ(EventLog::totalEnds, 1);  // the last frame's event came before the removal
    dir.write("scenes/Bad.json", R"({ "objects": [ { "components": [ { "type": "Animator", "controller": "anim/none.json" } ] } ] })");
    // A scene naming a controller file that does not exist must fail while loading instead of
    // producing an animator without states.
    EXPECT_THROW(engine->loadSceneNow("Bad"), eng::LoadError);
}

// A module's own property (the UI's image fill works this way).
class Gauge : public eng::Component {
public:
    float fill = 0;
    std::string said;
    static void Fields(eng::FieldSet& f) { f.method("Say", &Gauge::Say); }
    // Appends, so the text shows which events arrived and in what order.
    void Say(const std::string& s) { said += s; }
};
void addTestComponents(eng::ComponentRegistry& components) {
    components.add<EventLog>("EventLog");
    components.add<Gauge>("Gauge");
}

TEST(Animator, RegisteredPropertiesAndTypedEventArguments) {
    // Registers the setter under the name the track uses below. It ignores objects without a
    // Gauge. This happens before the machine is parsed, because an unknown property is rejected
    // there.
    eng::registerAnimatedProperty("Gauge.fill", {[](eng::GameObject& o, float v) {
                                                     if (auto* g = o.GetComponent<Gauge>()) g->fill = v;
                                                 },
                                                 nullptr, false});
    test::TestEngine engine{test::withComponents(addTestComponents)};
    auto* obj = engine.scene().CreateObject("Bar");
    auto* child = engine.scene().CreateObject("Fill", &obj->transform);
    // The gauge on the child receives the animated value, the one on the parent receives the
    // events; with one on each object, a mix-up of the two would show.
    auto* gauge = child->AddComponent<Gauge>();
    auto* says = obj->AddComponent<Gauge>();
    auto* a = obj->AddComponent<Animator>();
    a->setController(AnimatorController::parse(json::parse(R"({ "states": [ { "name": "Grow", "length": 1,
        "tracks": [ { "target": "Fill", "property": "Gauge.fill", "keys": [[0, 0], [1, 1]] } ],
        "events": [ { "normalizedTime": 0.5, "method": "Say", "argument": "half" },
                    { "normalizedTime": 1, "method": "Say", "argument": "!" } ] } ] })"),
                                               "anim/gauge.json", engine->assets()));
    // 15 frames into a 1 s state is a quarter of the way, so the fill is 0.25 and the event at 0.5
    // has not come yet.
    engine.frames(1 + 15);
    EXPECT_NEAR(gauge->fill, 0.25f, 1e-3f);
    EXPECT_EQ(says->said, "");
    // 60 frames in all reach the end exactly: the last key holds the fill at 1, and both events
    // have arrived in order.
    engine.frames(45);
    EXPECT_NEAR(gauge->fill, 1.0f, 1e-5f);
    EXPECT_EQ(says->said, "half!");
    EXPECT_EQ(gauge->said, "");  // events go to the animator's own object only
}

// Every case has to be refused with a message holding both the file label and the given fragment.
// The mistakes are an unknown property, a missing target state, a transition with nothing to start
// it, an undeclared parameter, an unknown behaviour, an event time beyond 1, and a key that is not
// recognised, here a deliberately misspelt one.
TEST(Animator, MistakesInAStateMachineNameTheFileAndPlace) {
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({ "states": [ { "name": "A", "tracks": [ { "property": "wobble", "keys": [[0, 1]] } ] } ] })", "wobble"},
        {R"({ "states": [ { "name": "A" } ], "transitions": [ { "from": "A", "to": "B", "exitTime": 1 } ] })", "no state \"B\""},
        {R"({ "states": [ { "name": "A" } ], "transitions": [ { "from": "A", "to": "A" } ] })", "conditions or an exit time"},
        {R"({ "states": [ { "name": "A" } ], "transitions": [ { "from": "any", "to": "A", "conditions": [ { "parameter": "x" } ] } ] })",
         "no parameter \"x\""},
        {R"({ "states": [ { "name": "A", "behaviours": ["Explode"] } ] })", "Explode"},
        {R"({ "states": [ { "name": "A", "events": [ { "normalizedTime": 2, "method": "X" } ] } ] })", "within the state"},
        {R"({ "states": [ { "name": "A", "lenght": 1 } ] })", "lenght"},
    };
    test::TestEngine engine{test::withComponents(addTestComponents)};
    for (auto& c : cases) {
        try {
            AnimatorController::parse(json::parse(c.json), "anim/bad.json", engine->assets());
            // Reached only when parse did not throw. Any exception other than LoadError is not
            // caught here and fails the test as well.
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const eng::LoadError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("anim/bad.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}

}  // namespace

// The object is built straight from JSON, without a scene file, and its machine has no
// "parameters" key at all, which must count as having none.
TEST(Animator, AMachineWithoutParametersNamedByDataRuns) {
    test::TempDir data;
    data.write("anim/plain.json", R"({ "states": [ { "name": "Puff", "length": 0.5, "behaviours": ["DestroyOnExit"] } ] })");
    test::TestEngine engine(data.path(), test::withComponents(addTestComponents));
    eng::GameObject* o = engine->buildObject(
        json{{"name", "Dust"}, {"components", {{{"type", "Animator"}, {"controller", "anim/plain.json"}}}}}, "test");
    eng::Ref<eng::GameObject> ref = o;
    // After one frame the object exists and its default state has been entered; o may be used here
    // because ref has just been checked.
    engine.frames(1);
    ASSERT_TRUE(ref);
    EXPECT_EQ(o->GetComponent<Animator>()->GetCurrentAnimatorStateInfo().name, "Puff");
    // The state lasts 30 frames, so 40 more are past its end and DestroyOnExit has removed the
    // object.
    engine.frames(40);
    EXPECT_FALSE(ref);
}
