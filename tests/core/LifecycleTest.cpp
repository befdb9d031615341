/*
 * Pins down when the engine calls a component's methods and when destroyed objects really go away.
 * A Recorder writes each call to g_log, and the tests advance the engine by whole frames of 1/60 s
 * and compare the log or the handles after each step. The scene tests build engines of their own
 * on small temporary folders, with Keeper standing for an object that survives a change of scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "support/TestEngine.hpp"

namespace {

// Shared by the Recorders and filled in call order. Tests clear it between steps, so that a
// comparison covers only the calls since then.
std::vector<std::string> g_log;

class Recorder : public eng::Component {
public:
    // Read at the time of each call. On an active object Awake and OnEnable run inside
    // AddComponent, so they are logged under "r" even if the label is changed on the next line.
    std::string label = "r";
    void Awake() override { g_log.push_back(label + ".Awake"); }
    void OnEnable() override { g_log.push_back(label + ".OnEnable"); }
    void Start() override { g_log.push_back(label + ".Start"); }
    void FixedUpdate() override { g_log.push_back(label + ".FixedUpdate"); }
    void Update() override { g_log.push_back(label + ".Update"); }
    void LateUpdate() override { g_log.push_back(label + ".LateUpdate"); }
    void OnDisable() override { g_log.push_back(label + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(label + ".OnDestroy"); }
};

// Keeps one instance across scene loads; a later copy removes itself.
class Keeper : public eng::Component {
public:
    // Static, so it outlives scenes and engines, and a later test can meet what an earlier one
    // left.
    static inline Keeper* instance = nullptr;
    int id = 0;
    void Awake() override {
        // A second copy asks for its own removal and returns before it touches instance, so the
        // first one stays in charge. The removal waits for the end of the frame.
        if (instance && instance != this) {
            scene().Destroy(&gameObject());
            return;
        }
        instance = this;
        scene().DontDestroyOnLoad(&gameObject());
    }
    void OnDestroy() override {
        // The extra copy is destroyed too, and without this test it would clear the pointer to the
        // survivor.
        if (instance == this) instance = nullptr;
    }
    // Lets a scene file set the id, which is how the tests tell the two copies apart.
    static void Fields(eng::FieldSet& f) { f("id", &Keeper::id); }
};

}  // namespace

namespace {
// "Keeper" is the type name the scene files use. Recorder needs no entry, since it is added from
// code only.
void addTestComponents(eng::ComponentRegistry& components) { components.add<Keeper>("Keeper"); }
}  // namespace

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
    test::TestEngine engine{test::withComponents(addTestComponents)};
    // Must be declared after engine, because members are initialised in order of declaration and
    // this one refers into it.
    eng::Scene& scene = engine.scene();
};

TEST_F(Lifecycle, CallsInTheOrderTheEnginePromises) {
    auto* o = scene.CreateObject("A");
    o->AddComponent<Recorder>();
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    g_log.clear();
    engine.frames(1);  // 1/60 s: no full physics step yet
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.Start", "r.Update", "r.LateUpdate"}));
    g_log.clear();
    engine.frames(1);  // 2/60 s > 0.02: one physics step before the frame
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.FixedUpdate", "r.Update", "r.LateUpdate"}));
    g_log.clear();
    scene.Destroy(o);
    // Destroy only marks the object; the calls come when the next frame ends.
    EXPECT_TRUE(g_log.empty());
    engine.frames(1);
    // The last frame may log updates before the removal, so only the final two entries are
    // compared. The size check comes first because size() - 2 would wrap around on a shorter log.
    ASSERT_GE(g_log.size(), 2u);
    EXPECT_EQ(g_log[g_log.size() - 2], "r.OnDisable");
    EXPECT_EQ(g_log.back(), "r.OnDestroy");
}

TEST_F(Lifecycle, PhysicsStepsFollowGameTime) {
    auto* o = scene.CreateObject("A");
    o->AddComponent<Recorder>();
    engine.frames(60);  // one second at 60 fps: fifty steps of 0.02 s
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "r.FixedUpdate"), 50);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "r.Update"), 60);
}

TEST_F(Lifecycle, HandlesReadAsAbsentOnlyAfterTheFrameEnds) {
    auto* o = scene.CreateObject("A");
    auto* r = o->AddComponent<Recorder>();
    eng::Ref<eng::GameObject> obj = o;
    eng::Ref<Recorder> comp = r;
    scene.Destroy(o);
    EXPECT_TRUE(obj);  // still there until the end of the frame
    EXPECT_TRUE(obj->isDestroying());
    engine.frames(1);
    EXPECT_FALSE(obj);
    EXPECT_FALSE(comp);
    EXPECT_EQ(comp.get(), nullptr);
    EXPECT_EQ(scene.Find("A"), nullptr);
}

TEST_F(Lifecycle, DestroyWithDelayWaitsGameTime) {
    auto* o = scene.CreateObject("A");
    eng::Ref<eng::GameObject> obj = o;
    scene.Destroy(o, 0.5f);
    // Half a second is 30 frames. After 29 frames (0.483 s) the object must still exist and after
    // 31 (0.517 s) it must be gone; frame 30 is left open, as rounding could tip it either way.
    engine.frames(29);
    EXPECT_TRUE(obj);
    engine.frames(2);
    EXPECT_FALSE(obj);
}

TEST_F(Lifecycle, DestroyingAComponentKeepsItsObject) {
    auto* o = scene.CreateObject("A");
    auto* r = o->AddComponent<Recorder>();
    engine.frames(1);
    g_log.clear();
    scene.Destroy(r);
    engine.frames(1);
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "r.OnDestroy"), 1);
    // Only the component was destroyed, so the object must still be found under its name.
    EXPECT_EQ(scene.Find("A"), o);
}

TEST_F(Lifecycle, InactiveParentHidesItsChildren) {
    auto* parent = scene.CreateObject("P");
    auto* child = scene.CreateObject("C", &parent->transform);
    auto* r = child->AddComponent<Recorder>();
    r->label = "c";
    engine.frames(1);
    g_log.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    // Logged inside SetActive, with no frame in between. The child's own flag stays true, so it
    // comes back with its parent.
    EXPECT_EQ(g_log, (std::vector<std::string>{"c.OnDisable"}));
    g_log.clear();
    engine.frames(3);
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(scene.Find("C"), nullptr);       // finders see active objects only
    EXPECT_EQ(scene.FindObjectOfType<Recorder>(), nullptr);
    parent->SetActive(true);
    // Awake is not repeated: it ran when the component was added.
    EXPECT_EQ(g_log, (std::vector<std::string>{"c.OnEnable"}));
}

TEST_F(Lifecycle, ComponentOnInactiveObjectWakesWhenActivated) {
    auto* o = scene.CreateObject("A");
    o->SetActive(false);
    o->AddComponent<Recorder>();
    engine.frames(1);
    EXPECT_TRUE(g_log.empty());
    o->SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    g_log.clear();
    engine.frames(1);
    EXPECT_EQ(g_log.front(), "r.Start");
}

TEST_F(Lifecycle, DisabledComponentIsNotUpdatedAndStartsWhenEnabled) {
    auto* o = scene.CreateObject("A");
    auto* r = o->AddComponent<Recorder>();
    // Disabled before its first frame, so Start has not run yet and is still owed when the
    // component is enabled again.
    r->setEnabled(false);
    EXPECT_EQ(g_log.back(), "r.OnDisable");
    g_log.clear();
    engine.frames(2);
    EXPECT_TRUE(g_log.empty());
    r->setEnabled(true);
    engine.frames(1);
    // Time went on while it was disabled. This is the third frame, at 0.05 s, and the second
    // physics step falls due at 0.04 s, which gives the single FixedUpdate. Start comes even
    // before that step.
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.OnEnable", "r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
}

TEST_F(Lifecycle, SceneLoadKeepsPersistentObjectsAndALaterCopyRemovesItself) {
    test::TempDir data;
    data.write("scenes/One.json", R"({"objects":[{"name":"Keep","components":[{"type":"Keeper","id":1}]},{"name":"Plain"}]})");
    data.write("scenes/Two.json", R"({"objects":[{"name":"Keep","components":[{"type":"Keeper","id":2}]},{"name":"Other"}]})");
    // A pointer left by another test would make the first Keeper take itself for the extra copy.
    Keeper::instance = nullptr;
    test::TestEngine e(data.path(), test::withComponents(addTestComponents));
    e->loadSceneNow("One");
    e.frames(1);
    ASSERT_NE(Keeper::instance, nullptr);
    EXPECT_EQ(Keeper::instance->id, 1);
    e->LoadScene("Two");  // outside a frame: at once
    // Gives the second Keeper the frame end it needs to disappear; the count of 1 below depends on
    // it.
    e.frames(1);
    EXPECT_EQ(e.scene().name(), "Two");
    EXPECT_EQ(e.scene().Find("Plain"), nullptr);
    EXPECT_NE(e.scene().Find("Other"), nullptr);
    ASSERT_NE(Keeper::instance, nullptr);
    EXPECT_EQ(Keeper::instance->id, 1);
    EXPECT_EQ(e.scene().FindObjectsOfType<Keeper>().size(), 1u);
}

TEST_F(Lifecycle, SceneRequestedDuringAFrameLoadsAtItsEnd) {
    test::TempDir data;
    data.write("scenes/One.json", R"({"objects":[{"name":"First"}]})");
    data.write("scenes/Two.json", R"({"objects":[{"name":"Second"}]})");
    test::TestEngine e(data.path(), test::withComponents(addTestComponents));
    e->loadSceneNow("One");
    struct Loader : eng::Component {
        // Called in the middle of a frame, so the load has to wait: the scene that is being
        // updated may not vanish under its own components.
        void Update() override { scene().engine().LoadScene("Two"); }
    };
    auto* l = e.scene().Find("First")->AddComponent<Loader>();
    eng::Ref<Loader> ref = l;
    e.frames(1);
    EXPECT_FALSE(ref);  // its scene went away
    EXPECT_NE(e.scene().Find("Second"), nullptr);
    EXPECT_TRUE(e->sceneExists("Two"));
    EXPECT_FALSE(e->sceneExists("Three"));
}

TEST_F(Lifecycle, ASceneLoadFromAComponentsOwnMethodLeavesItsMemoryUntilTheNextFrame) {
    test::TempDir data;
    data.write("scenes/One.json", R"({"objects":[{"name":"First"}]})");
    data.write("scenes/Two.json", R"({"objects":[{"name":"Second"}]})");
    test::TestEngine e(data.path(), test::withComponents(addTestComponents));
    e->loadSceneNow("One");
    struct Leaver : eng::Component {
        int after = 0;
        // Called straight from the test, so the scene is replaced while this method is still
        // running. The two writes after LoadScene check that the object and its gameObject()
        // remain readable until the method returns.
        void Go() {
            scene().engine().LoadScene("Two");  // outside a frame: at once
            after = 42;                                 // still this object's memory
            label = gameObject().name;
        }
        std::string label;
    };
    auto* l = e.scene().Find("First")->AddComponent<Leaver>();
    eng::Ref<Leaver> ref = l;
    l->Go();
    EXPECT_FALSE(ref);  // handles read absent at once
    // Goes through the raw pointer on purpose, since ref is already absent. l may be used only
    // until the next frame runs.
    EXPECT_EQ(l->after, 42);
    EXPECT_EQ(l->label, "First");
    EXPECT_NE(e.scene().Find("Second"), nullptr);
    e.frames(1);  // now the memory goes
    EXPECT_EQ(e.scene().Find("First"), nullptr);
}
