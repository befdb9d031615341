/*
 * Checks how an eng::Engine is put together from an EngineDefinition: its components, services and
 * systems, and the errors for definitions that cannot work. Each test fills a definition, builds
 * an engine from it with the fixture's options and looks at the registry, a call log or the
 * exception. The engines share nothing but the assets folder, which lets two of them be compared
 * side by side.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Registry.hpp"
#include "engine/platform/PlatformModule.hpp"
#include "engine/platform/Preferences.hpp"
#include "support/TestEngine.hpp"

namespace {

// Two empty classes are enough to clash in both ways: one name for two classes, or two names for
// one class.
class Plain : public eng::Component {};
class Other : public eng::Component {};

// A system that notes each call it gets, by its name.
struct Noting : eng::EngineSystem {
    // Logs from the constructor, so the log shows when the factory ran and not only when the
    // system was first used.
    Noting(std::string n, std::vector<std::string>& l) : name(std::move(n)), log(l) { log.push_back("create " + name); }
    ~Noting() override { log.push_back("destroy " + name); }
    void beginFrame() override { log.push_back("frame " + name); }
    std::string name;
    // A reference, so the log must outlive the system: the destructor still writes to it.
    std::vector<std::string>& log;
};

// Found through its type, by e.service<Greeting>(), and not through the name "greeting" in the
// definition.
struct Greeting {
    std::string text;
};

struct DefinitionTest : ::testing::Test {
    // Runs without a window and with a folder of its own, so these tests do not depend on the
    // shipped data.
    eng::EngineOptions options() const {
        eng::EngineOptions o;
        o.headless = true;
        o.assetsDir = assets.path();
        return o;
    }
    test::TempDir assets;
};

TEST_F(DefinitionTest, AComponentListedTwiceStopsTheEngineFromStarting) {
    struct Case {
        const char* what;
        eng::ComponentModule second;
    };
    for (const Case& c : {
             Case{"the same name twice", [](eng::ComponentRegistry& r) { r.add<Other>("Plain"); }},
             Case{"the same class under two names", [](eng::ComponentRegistry& r) { r.add<Plain>("Again"); }},
         }) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, because the definition is moved into the engine.
        eng::EngineDefinition d;
        d.components = {[](eng::ComponentRegistry& r) { r.add<Plain>("Plain"); }, c.second};
        EXPECT_THROW(eng::Engine(std::move(d), options()), std::logic_error);
    }
}

TEST_F(DefinitionTest, ComponentsAreFoundByNameAndClassOnlyInTheEngineThatListsThem) {
    eng::EngineDefinition d;
    d.components = {[](eng::ComponentRegistry& r) { r.add<Plain>("Plain"); }};
    eng::Engine with(std::move(d), options());
    ASSERT_NE(with.components().find("Plain"), nullptr);
    EXPECT_EQ(with.components().findByType(typeid(Plain)), with.components().find("Plain"));
    EXPECT_EQ(with.scene().CreateObject("P")->AddComponent<Plain>()->type(), with.components().find("Plain"));

    eng::Engine without(eng::EngineDefinition{}, options());
    EXPECT_EQ(without.components().find("Plain"), nullptr);
    // A class that is not listed can still be added from code; it only has no registry entry, so
    // type() is null.
    EXPECT_EQ(without.scene().CreateObject("P")->AddComponent<Plain>()->type(), nullptr);
}

TEST_F(DefinitionTest, ServicesStartFirstAndSystemsRunInTheListedOrder) {
    std::vector<std::string> log;
    {
        eng::EngineDefinition d;
        d.services = {{"greeting", [](eng::Engine& e) { e.provide<Greeting>(std::make_shared<Greeting>(Greeting{"hello"})); }}};
        // The inner lambda copies name, as it runs after this call has returned, but refers to
        // log, which lives until the end of the test.
        auto noting = [&log](std::string name) {
            return eng::SystemDef{name, [&log, name](eng::Engine& e) -> std::unique_ptr<eng::EngineSystem> {
                                      // Noted before the system is made. The "hello" ahead of each
                                      // "create" shows that the service was there before either
                                      // system.
                                      log.push_back(e.service<Greeting>() ? e.service<Greeting>()->text : "no service");
                                      return std::make_unique<Noting>(name, log);
                                  }};
        };
        // Listed against the sense of their names, so the expected order can only come from the
        // list.
        d.systems = {noting("late"), noting("early")};
        eng::Engine e(std::move(d), options());
        e.step();
    }
    // Compared after the inner block has ended, so the log includes the destructors, which run in
    // the reverse of the listed order.
    EXPECT_EQ(log, (std::vector<std::string>{"hello", "create late", "hello", "create early", "frame late",
                                             "frame early", "destroy early", "destroy late"}));
}

TEST_F(DefinitionTest, ASystemThatIsNotCreatedIsAnError) {
    eng::EngineDefinition d;
    d.systems = {{"missing", [](eng::Engine&) { return std::unique_ptr<eng::EngineSystem>(); }}};
    EXPECT_THROW(eng::Engine(std::move(d), options()), std::logic_error);
}

TEST_F(DefinitionTest, PreferencesAreTheEnginesOwnAndMissingOnesAreAnError) {
    // An engine that provides no store has nowhere to keep a setting: asking
    // is an error, not a memory store that forgets the player's choice.
    eng::Engine bare(eng::EngineDefinition{}, options());
    EXPECT_THROW(eng::preferences(bare), std::logic_error);

    test::TempDir dataA, dataB;
    eng::EngineDefinition d;
    d.services = {{"preferences", eng::providePreferences}};
    eng::EngineOptions oa = options(), ob = options();
    oa.dataDir = dataA.path();
    ob.dataDir = dataB.path();
    // The definition is copied into both engines; only dataDir differs, so what keeps the settings
    // apart is the folder.
    eng::Engine a(d, oa), b(d, ob);
    eng::preferences(a).SetInt("music", 0);
    // The fallback is 1, so a result of 0 must come from the store.
    EXPECT_EQ(eng::preferences(a).GetInt("music", 1), 0);
    EXPECT_FALSE(eng::preferences(b).HasKey("music"));
}

}  // namespace
