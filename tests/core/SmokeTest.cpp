#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "support/TestEngine.hpp"

TEST(Engine, RunsAnEmptySceneForSomeFrames) {
    eng::EngineOptions o;
    o.headless = true;
    o.frames = 5;
    eng::Engine e(test::gameDefinition(), o);
    e.loadSceneNow("Demo");
    EXPECT_EQ(e.run(), 0);
    EXPECT_NE(e.scene().Find("World/Ground"), nullptr);
}
