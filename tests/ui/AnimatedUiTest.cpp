/*
 * Plays a one second animation on a dialog built from JSON and checks that its keys reach the
 * canvas group, the placement, an image's fill and a text's alpha, half way and after the end.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimatedProperty.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "support/TestEngine.hpp"

TEST(AnimatedUi, DialogShowAnimationDrivesAlphaFillColourAndPlacement) {
    // Declared before the engine so that the folder is removed only after the engine that reads
    // from it is gone.
    test::TempDir data;
    // A track without a target drives the object that has the Animator; "Bar" and "Title" name
    // children of it.
    data.write("anim/show.json", R"({ "states": [ { "name": "Show", "length": 1, "tracks": [
        { "property": "CanvasGroup.alpha", "keys": [[0, 0], [1, 1]] },
        { "property": "RectTransform.anchoredPosition", "keys": [[0, [0, -200]], [1, [0, 0]]] },
        { "target": "Bar", "property": "Image.fillAmount", "keys": [[0, 0], [1, 0.5]] },
        { "target": "Title", "property": "Text.color.a", "keys": [[0, 0], [1, 1]] } ] } ] })");
    test::TestEngine engine(data.path());
    auto* root = engine->buildObject(nlohmann::json::parse(R"({
      "name": "Canvas", "components": [ { "type": "Canvas" } ],
      "children": [ { "name": "Dialog", "components": [ { "type": "RectTransform", "sizeDelta": [600, 400] },
          { "type": "CanvasGroup" }, { "type": "Animator", "controller": "anim/show.json" } ],
        "children": [ { "name": "Bar", "components": [ { "type": "Image", "imageType": "Filled" } ] },
                      { "name": "Title", "components": [ { "type": "Text", "text": "Shop" } ] } ] } ]
    })"), "test");
    auto& dialog = root->transform.Find("Dialog")->gameObject();
    engine.frames(30);  // half way
    // 30 frames at 1/60 s are 0.5 s, so alpha is near 0.5 and y near -100. The tolerances leave
    // room for a frame or two of offset at the start.
    EXPECT_NEAR(dialog.GetComponent<eng::CanvasGroup>()->alpha, 0.5f, 0.05f);
    EXPECT_NEAR(dialog.GetComponent<eng::RectTransform>()->anchoredPosition().y, -100, 10);
    engine.frames(40);
    // 70 frames are about 1.17 s, past the length of 1 s: the values must rest on their last keys
    // and not start over.
    EXPECT_NEAR(dialog.GetComponent<eng::CanvasGroup>()->alpha, 1, 1e-4f);
    EXPECT_NEAR(dialog.GetComponent<eng::RectTransform>()->anchoredPosition().y, 0, 1e-3f);
    EXPECT_NEAR(root->transform.Find("Dialog/Bar")->gameObject().GetComponent<eng::Image>()->fillAmount, 0.5f, 1e-4f);
    EXPECT_NEAR(root->transform.Find("Dialog/Title")->gameObject().GetComponent<eng::Text>()->color.a, 1, 1e-4f);
    // These properties are not played above; the check is only that each name can be looked up.
    for (const char* p : {"Image.color.a", "Text.color.r", "RectTransform.sizeDelta.x", "Image.enabled"})
        EXPECT_NE(eng::findAnimatedProperty(p), nullptr) << p;
}
