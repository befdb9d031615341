/*
 * Loads scenes and prefabs from JSON files in a temporary directory and checks the values that
 * reach components, or the text of the load error. The components at the top expose members
 * through static Fields functions, and addTestComponents registers them under the names that the
 * JSON uses as "type". The Loading fixture writes a layer list and two prefabs before each test; a
 * test adds its own files, then builds a TestEngine on that directory and instantiates or loads.
 * Scenes that must fail go through errorOf, which turns the LoadError into a string for substring
 * checks.
 */
#include <gtest/gtest.h>

#include "engine/core/Component.hpp"
#include "engine/core/Error.hpp"
#include "engine/core/Layers.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Scene.hpp"
#include "support/TestEngine.hpp"

namespace loadertest {

enum class Mood { CALM, ANGRY };
// The unnamed argument only selects the overload for its type. Names stand in enumerator order, so
// index 1 is both ANGRY and "ANGRY"; a new enumerator needs its name at the same position.
inline std::span<const char* const> enumNames(Mood) {
    // Static, because the returned span only points at the array and must stay valid after the
    // call.
    static const char* names[] = {"CALM", "ANGRY"};
    return names;
}

class Target : public eng::Component {
public:
    int hits = 0;
    void Hit() { ++hits; }
    void HitBy(int n) { hits += n; }
    // The strings registered here are what invokeMethod and findMethod look up. Hit takes no
    // argument and HitBy takes an int, so both forms of named method are covered.
    static void Fields(eng::FieldSet& f) { f.method("Hit", &Target::Hit).method("HitBy", &Target::HitBy); }
};

// Holds one member for each kind of value the loader has to convert, from plain numbers to object
// references, prefabs and layer masks.
class Everything : public eng::Component {
public:
    int count = 0;
    float speed = 0;
    bool on = false;
    std::string label;
    eng::Vec2 size;
    eng::Vec3 offset;
    eng::Color tint;
    Mood mood = Mood::CALM;
    std::vector<int> numbers;
    eng::Ref<eng::GameObject> other;
    eng::Ref<Target> target;
    std::vector<eng::Ref<eng::GameObject>> points;
    eng::PrefabRef spawn;
    eng::LayerMask mask;
    // Starts at -1 so that an Awake that never ran differs from one that saw a count of 0.
    int awakeSawCount = -1;
    bool awakeSawTarget = false;
    // Takes a snapshot of two fields at the moment Awake runs. If the loader filled fields or
    // resolved references later, the snapshot would hold 0 and false while the fields themselves
    // looked right.
    void Awake() override {
        awakeSawCount = count;
        awakeSawTarget = bool(target);
    }
    // The two awakeSaw members are not registered, so JSON cannot set them and only Awake writes
    // them.
    static void Fields(eng::FieldSet& f) {
        f("count", &Everything::count)("speed", &Everything::speed)("on", &Everything::on)("label", &Everything::label);
        f("size", &Everything::size)("offset", &Everything::offset)("tint", &Everything::tint)("mood", &Everything::mood);
        f("numbers", &Everything::numbers)("other", &Everything::other)("target", &Everything::target);
        f("points", &Everything::points)("spawn", &Everything::spawn)("mask", &Everything::mask);
    }
};

// Counts the times designer data set its fields.
class Validated : public eng::Component {
public:
    int value = 0;
    int validations = 0;
    int valueAtLastValidation = -1;
    // Keeps the value seen by the latest call, so a test can tell whether validation ran before or
    // after an override was applied.
    void OnValidate() override {
        ++validations;
        valueAtLastValidation = value;
    }
    static void Fields(eng::FieldSet& f) { f("value", &Validated::value); }
};

class Derived : public Everything {
public:
    float extra = 0;
    static void Fields(eng::FieldSet& f) {
        // Registers the inherited members first. Without this call "count" would be an unknown
        // field on a Derived component.
        Everything::Fields(f);
        f("extra", &Derived::extra);
    }
};

}  // namespace loadertest

using namespace loadertest;
namespace {
// Passed to each TestEngine through test::withComponents. A component missing here is reported as
// unknown when a scene names it.
void addTestComponents(eng::ComponentRegistry& components) {
    components.add<Target>("Target");
    components.add<Everything>("Everything");
    components.add<Derived>("Derived");
    components.add<Validated>("Validated");
}
}  // namespace

namespace {

// The position has two numbers and z becomes 0. Its layer name must appear in the layers.json that
// SetUp writes.
const char* kCoin = R"({
  "name": "Coin", "tag": "Coin", "layer": "Collectables", "position": [1, 2],
  "components": [ { "type": "Target" } ]
})";

// References are paths from the object that holds the component: "Body/Hand" is a grandchild and
// "." the object itself. The Pocket child reuses the coin template but replaces its name and
// position, and its "set" block shows that an override with no fields is accepted.
const char* kHero = R"({
  "name": "Hero", "tag": "Player", "position": [3, 4, 0], "rotation": [0, 180, 0], "scale": [2, 2],
  "components": [ {
    "type": "Everything", "count": 7, "speed": 2.5, "on": true, "label": "hi", "size": [1, 2],
    "offset": [1, 2, 3], "tint": "#ff000080", "mood": "ANGRY", "numbers": [1, 2, 3],
    "other": "Body/Hand", "target": "Body", "points": ["Body", "Body/Hand", "."], "spawn": "prefabs/Coin.json",
    "mask": ["Ground", "Collectables"]
  } ],
  "children": [
    { "name": "Body", "components": [ { "type": "Target" } ],
      "children": [ { "name": "Hand", "active": false } ] },
    { "prefab": "prefabs/Coin.json", "name": "Pocket", "position": [0, 1], "set": { "Target": {} } }
  ]
})";

class Loading : public ::testing::Test {
protected:
    void SetUp() override {
        // The order in this list gives the layer numbers: Default 0, Ground 1, Collectables 2. The
        // mask and layer checks below depend on it.
        data.write("layers.json", R"({"layers": ["Default", "Ground", "Collectables"]})");
        data.write("prefabs/Coin.json", kCoin);
        data.write("prefabs/Hero.json", kHero);
    }
    // Loads a scene whose text is given and returns the message of the load error.
    std::string errorOf(const std::string& sceneText, const std::string& file = "scenes/Bad.json") {
        // The load below always asks for the scene "Bad", so a different file argument has to be a
        // path which that name still reaches.
        data.write(file, sceneText);
        test::TestEngine e(data.path(), test::withComponents(addTestComponents));
        // Only LoadError is turned into text; an exception of another type leaves the function and
        // fails the test.
        try {
            e->loadSceneNow("Bad");
        } catch (const eng::LoadError& err) {
            return err.what();
        }
        // Reached when the scene loads without error. The callers search for non-empty text, so
        // such a load fails their checks.
        return "";
    }
    test::TempDir data;
};

}  // namespace

TEST_F(Loading, PrefabSetsEveryKindOfFieldBeforeAwake) {
    test::TestEngine e(data.path(), test::withComponents(addTestComponents));
    auto prefab = eng::PrefabRef{e->assets().prefab("prefabs/Hero.json")};
    auto* hero = e.scene().Instantiate(prefab);
    auto* c = hero->GetComponent<Everything>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(hero->tag, "Player");
    EXPECT_EQ(c->count, 7);
    // Equal to count only if the fields were filled before Awake ran.
    EXPECT_EQ(c->awakeSawCount, 7);
    EXPECT_TRUE(c->awakeSawTarget);
    EXPECT_FLOAT_EQ(c->speed, 2.5f);
    EXPECT_TRUE(c->on);
    EXPECT_EQ(c->label, "hi");
    EXPECT_EQ(c->size, (eng::Vec2{1, 2}));
    EXPECT_EQ(c->offset, (eng::Vec3{1, 2, 3}));
    // The last two hex digits of "#ff000080" are the alpha: 0x80 is 128 of 255.
    EXPECT_NEAR(c->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(c->mood, Mood::ANGRY);
    EXPECT_EQ(c->numbers, (std::vector<int>{1, 2, 3}));
    ASSERT_TRUE(c->other);
    EXPECT_EQ(c->other->name, "Hand");
    // Hand is inactive in the file, yet the reference to it still resolves.
    EXPECT_FALSE(c->other->activeInHierarchy());
    // The JSON names the object "Body"; the loader picks the component of the field's type on it.
    EXPECT_EQ(c->target.get(), hero->transform.Find("Body")->gameObject().GetComponent<Target>());
    ASSERT_EQ(c->points.size(), 3u);
    EXPECT_EQ(c->points[2].get(), hero);
    ASSERT_TRUE(c->spawn);
    // Ground is layer 1 and Collectables layer 2, so the mask is (1 << 1) | (1 << 2) = 6.
    EXPECT_EQ(uint32_t(c->mask), 0b110u);
    EXPECT_TRUE(c->mask.contains(1));
    EXPECT_FALSE(c->mask.contains(0));
    auto* pocket = hero->transform.Find("Pocket");
    ASSERT_NE(pocket, nullptr);
    // Tag and layer are not overridden by the hero's child entry, so they come from the coin
    // template.
    EXPECT_EQ(pocket->gameObject().tag, "Coin");
    EXPECT_EQ(pocket->gameObject().layer, 2);
    // The child's position replaces the coin's own (1, 2) rather than adding to it.
    EXPECT_EQ(pocket->localPosition(), (eng::Vec3{0, 1, 0}));
    // Rotated 180 about y and scaled 2: local (0, 1) lands at world (3, 6).
    EXPECT_NEAR(pocket->position().x, 3, 1e-5);
    EXPECT_NEAR(pocket->position().y, 6, 1e-5);
}

TEST_F(Loading, InstantiateWithParentKeepsLocalOrWorldPlacement) {
    test::TestEngine e(data.path(), test::withComponents(addTestComponents));
    auto coin = eng::PrefabRef{e->assets().prefab("prefabs/Coin.json")};
    auto* parent = e.scene().CreateObject("Parent");
    parent->transform.setPosition({10, 0, 0});
    // With false the coin's (1, 2) is read as local to the parent at x = 10, which gives world
    // (11, 2).
    auto* local = e.scene().Instantiate(coin, &parent->transform, false);
    EXPECT_EQ(local->transform.position(), (eng::Vec3{11, 2, 0}));
    // With true the same numbers are kept as the world position, whatever the parent's placement.
    auto* world = e.scene().Instantiate(coin, &parent->transform, true);
    EXPECT_EQ(world->transform.position(), (eng::Vec3{1, 2, 0}));
    // An explicit position replaces the one stored in the template.
    auto* placed = e.scene().Instantiate(coin, eng::Vec3{5, 5, 0}, eng::Quat::identity());
    EXPECT_EQ(placed->transform.position(), (eng::Vec3{5, 5, 0}));
    auto* copy = e.scene().Clone(*local, &parent->transform);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform.localPosition(), local->transform.localPosition());
    EXPECT_NE(copy->GetComponent<Target>(), nullptr);
}

TEST_F(Loading, DerivedTypesKeepTheirBaseFieldsAndNamedMethodsCanBeCalled) {
    // Count belongs to the base class and extra to Derived, so one component entry sets fields
    // from both.
    data.write("scenes/S.json", R"({"objects":[{"name":"D","components":[{"type":"Derived","count":3,"extra":1.5}]},
                                             {"name":"T","components":[{"type":"Target"}]}]})");
    test::TestEngine e(data.path(), test::withComponents(addTestComponents));
    e->loadSceneNow("S");
    auto* d = e.scene().Find("D")->GetComponent<Derived>();
    EXPECT_EQ(d->count, 3);
    EXPECT_FLOAT_EQ(d->extra, 1.5f);
    auto* t = e.scene().Find("T")->GetComponent<Target>();
    EXPECT_TRUE(t->invokeMethod("Hit"));
    int n = 4;
    // The argument travels as a pointer, which must point at the type the method was registered
    // with, here int.
    EXPECT_TRUE(t->invokeMethod("HitBy", &n));
    EXPECT_FALSE(t->invokeMethod("Missing"));
    // Hit adds 1 and HitBy adds 4. The unknown name returned false and changed nothing.
    EXPECT_EQ(t->hits, 5);
}

// The template sets value to 1 and is validated, then the scene's "set" block writes 5 and
// validation runs a second time. A last value of 1 would mean that the override went unvalidated.
TEST_F(Loading, FieldsAreValidatedAfterTheTemplateAndAgainAfterOverrides) {
    data.write("prefabs/V.json", R"({"name":"V","components":[{"type":"Validated","value":1}]})");
    data.write("scenes/S.json", R"({"objects":[{"prefab":"prefabs/V.json","set":{"Validated":{"value":5}}}]})");
    test::TestEngine e(data.path(), test::withComponents(addTestComponents));
    e->loadSceneNow("S");
    auto* v = e.scene().Find("V")->GetComponent<Validated>();
    EXPECT_EQ(v->validations, 2);
    EXPECT_EQ(v->valueAtLastValidation, 5);
}

TEST_F(Loading, NamedMethodsTellTheTypeOfTheirArgument) {
    test::TestEngine e(data.path(), test::withComponents(addTestComponents));
    const eng::ComponentType* t = e->components().find("Target");
    ASSERT_NE(t, nullptr);
    // A method without an argument reports void rather than a missing type.
    EXPECT_EQ(t->findMethod("Hit")->argType, std::type_index(typeid(void)));
    EXPECT_EQ(t->findMethod("HitBy")->argType, std::type_index(typeid(int)));
}

TEST_F(Loading, SceneIncludesAndAbsoluteReferences) {
    data.write("scenes/parts/Common.json", R"({"objects":[{"name":"Manager","components":[{"type":"Target"}]}]})");
    // A leading slash starts the path at the scene's root, so User can reach Manager, which is not
    // its child and comes from the included file.
    data.write("scenes/S.json", R"({"include":["scenes/parts/Common.json"],
        "objects":[{"name":"User","components":[{"type":"Everything","target":"/Manager"}]}]})");
    test::TestEngine e(data.path(), test::withComponents(addTestComponents));
    e->loadSceneNow("S");
    auto* u = e.scene().Find("User")->GetComponent<Everything>();
    EXPECT_EQ(u->target.get(), e.scene().Find("Manager")->GetComponent<Target>());
}

// One broken scene and a piece of the message it must produce.
struct BadCase {
    // Becomes part of the test's name, so it must be unique and hold only characters that
    // GoogleTest accepts there.
    const char* name;
    const char* scene;
    const char* expected;  // part of the message
};

class LoadingErrors : public Loading, public ::testing::WithParamInterface<BadCase> {};

// A message has to carry both the file and the case's own text, so that whoever edits the data can
// find the mistake.
TEST_P(LoadingErrors, NameTheFileAndThePlace) {
    std::string msg = errorOf(GetParam().scene);
    EXPECT_NE(msg.find("scenes/Bad.json"), std::string::npos) << msg;
    EXPECT_NE(msg.find(GetParam().expected), std::string::npos) << msg;
}

// The misspelled keys "cuont" and "nmae" are the input under test; correcting them would remove
// the expected error. Indices in the paths count from 0: BadType puts its bad component in the
// second object and expects objects[1]. For the limits, 1e39 is above the largest float, about
// 3.4e38, and 4294967296 is 2 to the power 32, one more than 32 bits can hold.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadingErrors,
    ::testing::Values(
        BadCase{"Syntax", "{\n \"objects\": [\n  { \"name\": \"A\" ,, }\n ]\n}", "line 3 column"},
        BadCase{"UnknownComponent", R"({"objects":[{"components":[{"type":"Nope"}]}]})",
                "objects[0].components[0]: unknown component \"Nope\""},
        BadCase{"UnknownField", R"({"objects":[{"components":[{"type":"Everything","cuont":1}]}]})",
                "objects[0].components[0](Everything).cuont: component Everything has no field \"cuont\""},
        BadCase{"BadType", R"({"objects":[{},{"components":[{"type":"Everything","count":"seven"}]}]})",
                "objects[1].components[0](Everything).count: expected a whole number, found a text"},
        BadCase{"BadEnum", R"({"objects":[{"components":[{"type":"Everything","mood":"HAPPY"}]}]})",
                "unknown value \"HAPPY\""},
        BadCase{"BadListItem", R"({"objects":[{"components":[{"type":"Everything","numbers":[1,"x"]}]}]})",
                "numbers[1]: expected a whole number"},
        BadCase{"Dangling", R"({"objects":[{"components":[{"type":"Everything","other":"Nobody"}]}]})",
                "other: the reference \"Nobody\" names no object"},
        BadCase{"WrongComponent", R"({"objects":[{"name":"A","components":[{"type":"Everything","target":"."}]}]})",
                "has no component of the field's type"},
        BadCase{"MissingPrefab", R"({"objects":[{"components":[{"type":"Everything","spawn":"prefabs/None.json"}]}]})",
                "no template \"prefabs/None.json\""},
        BadCase{"UnknownLayer", R"({"objects":[{"layer":"Lava"}]})", "objects[0].layer: unknown layer \"Lava\""},
        BadCase{"UnknownMaskLayer", R"({"objects":[{"components":[{"type":"Everything","mask":["Ground","Lava"]}]}]})",
                "mask: unknown layer \"Lava\""},
        BadCase{"UnknownKey", R"({"objects":[{"nmae":"A"}]})", "unknown key \"nmae\""},
        BadCase{"NotAnObject", R"([1, 2])", "a scene must be a JSON object"},
        BadCase{"BadOverride", R"({"objects":[{"prefab":"prefabs/Coin.json","set":{"Everything":{}}}]})",
                "the object has no component Everything"},
        BadCase{"NumberBeyondAFloat", R"({"objects":[{"components":[{"type":"Everything","speed":1e39}]}]})",
                "speed: expected a finite number no larger than 1e7"},
        BadCase{"PositionFarAway", R"({"objects":[{"position":[1e300, 0]}]})", "position: expected a finite number"},
        BadCase{"CountBeyond32Bits", R"({"objects":[{"components":[{"type":"Everything","count":4294967296}]}]})",
                "count: the whole number does not fit in 32 bits"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Loading, ErrorsInsideANestedTemplateNameThatTemplate) {
    data.write("prefabs/Broken.json", R"({"components":[{"type":"Everything","speed":true}]})");
    std::string msg = errorOf(R"({"objects":[{"children":[{"prefab":"prefabs/Broken.json"}]}]})");
    // The path starts again at the template's own root, so it begins with components[0] and not
    // with objects[0].
    EXPECT_NE(msg.find("prefabs/Broken.json: components[0](Everything).speed: expected a number"), std::string::npos)
        << msg;
}

TEST_F(Loading, ATemplateThatContainsItselfIsAnError) {
    // The template lists itself as a child, so expanding it would never end without a limit on
    // depth.
    data.write("prefabs/Loop.json", R"({"children":[{"prefab":"prefabs/Loop.json"}]})");
    std::string msg = errorOf(R"({"objects":[{"prefab":"prefabs/Loop.json"}]})");
    EXPECT_NE(msg.find("nested too deeply"), std::string::npos) << msg;
}

TEST_F(Loading, ChildrenNestedWithoutEndAreAnErrorNotACrash) {
    std::string scene = R"({"objects":[)";
    const int depth = 30000;
    // Opens 30000 objects and the next loop closes exactly as many. The text stays valid JSON, so
    // depth is the only thing wrong with it.
    for (int i = 0; i < depth; ++i) scene += R"({"children":[)";
    for (int i = 0; i < depth; ++i) scene += "]}";
    scene += "]}";
    std::string msg = errorOf(scene);
    // The scene text is huge, so a failure prints no more than the first 300 characters of the
    // message.
    EXPECT_NE(msg.find("objects nested more than 64 deep"), std::string::npos) << msg.substr(0, 300);
}
