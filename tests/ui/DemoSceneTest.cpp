/*
 * Loads the sample dialog scene and checks its rows, their order from top to bottom, a disabled
 * button and the kinds of drawing commands it produces.
 */
#include "UiFixture.hpp"

using namespace uitest;

TEST_F(UiTest, TheSampleDialogLoadsLaysOutAndDraws) {
    engine->loadSceneNow("UIDemo");
    engine.frames(3);
    auto* canvas = engine.scene().Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    // Four rows from one template, overridden, stacked in the grid's cells.
    auto& items = find(canvas, "Panel/Items");
    // Stops the test on a wrong count, since the loop below fetches four children by index.
    ASSERT_EQ(items.transform.childCount(), 4);
    const char* titles[] = {"Shield x3", "Balloon x2", "Hidden block", "Golden chest"};
    float lastTop = 1e9f;
    for (int i = 0; i < 4; ++i) {
        auto& row = items.transform.GetChild(i)->gameObject();
        EXPECT_EQ(row.transform.Find("Title")->gameObject().GetComponent<eng::Text>()->text, titles[i]);
        // y grows upwards, so each row's top must be lower than the one before; the start value of
        // 1e9 lets the first row pass.
        float top = row.GetComponent<eng::RectTransform>()->worldRect().yMax();
        EXPECT_LT(top, lastTop);
        lastTop = top;
    }
    EXPECT_FALSE(get<eng::Button>(canvas, "Panel/Buttons/SoldOut")->IsInteractable());
    // Something of every kind is drawn: pictures, plain rectangles, text.
    int kinds[3] = {0, 0, 0};
    // Counts by the numeric value of the kind, so the array needs a slot for each value that Kind
    // can have.
    for (auto& c : ui->drawList()) ++kinds[int(c.kind)];
    EXPECT_GT(kinds[0], 0);
    EXPECT_GT(kinds[1], 5);
    EXPECT_GT(kinds[2], 5);
}
