/*
 * Runs a headless engine on the Demo scene, once to its frame limit and once through requests for
 * a scene that does not exist.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Error.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "support/TestEngine.hpp"

TEST(Engine, RunsAnEmptySceneForSomeFrames) {
    eng::EngineOptions o;
    o.headless = true;
    // Lets run return after 5 frames.
    o.frames = 5;
    eng::Engine e(test::gameDefinition(), o);
    e.loadSceneNow("Demo");
    EXPECT_EQ(e.run(), 0);
    EXPECT_NE(e.scene().Find("World/Ground"), nullptr);
}

TEST(Engine, AMissingSceneIsRefusedBeforeAnythingIsUnloaded) {
    eng::EngineOptions o;
    o.headless = true;
    eng::Engine e(test::gameDefinition(), o);
    e.loadSceneNow("Demo");
    eng::GameObject* ground = e.scene().Find("World/Ground");
    ASSERT_NE(ground, nullptr);
    std::vector<std::string> errors;
    eng::log::setSink([&](eng::LogLevel level, std::string_view line) {
        if (level == eng::LogLevel::Error) errors.emplace_back(line);
    });
    // This request reports the missing scene as one logged error, while loadSceneNow throws and
    // logs none, hence the single line expected below.
    e.LoadScene("Level_404");
    e.step();
    EXPECT_THROW(e.loadSceneNow("Level_404"), eng::LoadError);
    eng::log::setSink({});
    EXPECT_EQ(e.scene().name(), "Demo");
    // The same pointer, so the old scene was not reloaded.
    EXPECT_EQ(e.scene().Find("World/Ground"), ground);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Level_404"), std::string::npos);
}
