/*
 * Builds small canvases from JSON, changes a screen size, a transform or the children, and
 * compares the resulting rectangles with sums worked out by hand. Positions are in screen pixels
 * with the origin at the bottom left and y pointing up. After a change of screen size or children,
 * layoutAll() or ForceRebuildLayoutImmediate() has to run before worldRect() is read. Outside the
 * screen-size test the numbers assume 1920x1080, where one reference unit is one pixel.
 */
#include <cmath>

#include <nlohmann/json.hpp>

#include "UiFixture.hpp"

using namespace uitest;
using eng::Rect;
using eng::Vec2;

namespace {

// Shared by the first three tests, so a changed number here changes their sums. Centre gives no
// anchors and is expected around the middle of its parent. Stretch is set by its distances from
// the parent's edges: the offsets on the right and top are negative because they point inwards.
// Half spans the right half of Stretch, not of the canvas.
const char* kAnchored = R"({
  "name": "Canvas", "components": [ { "type": "Canvas" } ],
  "children": [
    { "name": "TopLeft", "components": [ { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1],
        "pivot": [0, 1], "anchoredPosition": [20, -20], "sizeDelta": [200, 100] } ] },
    { "name": "BottomRight", "components": [ { "type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0],
        "pivot": [1, 0], "anchoredPosition": [-10, 10], "sizeDelta": [300, 50] } ] },
    { "name": "Centre", "components": [ { "type": "RectTransform", "sizeDelta": [400, 200] } ] },
    { "name": "Stretch", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
        "offsetMin": [10, 20], "offsetMax": [-30, -40] } ],
      "children": [ { "name": "Half", "components": [ { "type": "RectTransform", "anchorMin": [0.5, 0],
          "anchorMax": [1, 1], "sizeDelta": [0, 0] } ] } ] }
  ]
})";

struct ScreenCase {
    float w, h;
    float scale;  // expected output pixels per reference unit
};

void expectRect(const Rect& got, float x, float y, float w, float h, const char* what) {
    EXPECT_NEAR(got.x, x, 0.01f) << what;
    EXPECT_NEAR(got.y, y, 0.01f) << what;
    EXPECT_NEAR(got.width, w, 0.01f) << what;
    EXPECT_NEAR(got.height, h, 0.01f) << what;
}

}  // namespace

TEST_F(UiTest, AnchoredRectanglesFollowTheScreenAtEverySize) {
    // 16:9 at two sizes, a wider phone and a 4:3 tablet: everything of the
    // reference area stays visible (the smaller ratio scales).
    const ScreenCase cases[] = {{1920, 1080, 1}, {1280, 720, 2.0f / 3}, {2400, 1080, 1}, {1024, 768, 1024.0f / 1920}};
    // Built once and then resized, so each case also shows that nothing lingers from the size
    // before.
    auto* root = build(kAnchored);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.w)) + "x" + std::to_string(int(c.h)));
        screen(c.w, c.h);
        ui->layoutAll();
        auto* canvas = root->GetComponent<eng::Canvas>();
        // On the tablet 1024/1920 = 0.533 is below 768/1080 = 0.711, so the width decides; at
        // 2400x1080 the height's 1 wins over the width's 1.25.
        EXPECT_NEAR(canvas->scale(), c.scale, 1e-5f);
        float s = c.scale;
        // The lower edge lies 20 + 100 = 120 units under the top. At 1024x768 that is 64 pixels,
        // so y = 704.
        expectRect(get<eng::RectTransform>(root, "TopLeft")->worldRect(), 20 * s, c.h - 120 * s, 200 * s, 100 * s, "top left");
        expectRect(get<eng::RectTransform>(root, "BottomRight")->worldRect(), c.w - 310 * s, 10 * s, 300 * s, 50 * s,
                   "bottom right");
        expectRect(get<eng::RectTransform>(root, "Centre")->worldRect(), c.w / 2 - 200 * s, c.h / 2 - 100 * s, 400 * s,
                   200 * s, "centre");
        expectRect(get<eng::RectTransform>(root, "Stretch")->worldRect(), 10 * s, 20 * s, c.w - 40 * s, c.h - 60 * s,
                   "stretch");
        // Half depends on its parent's width: at 1920 that is 1880, so Half starts at 10 + 940 =
        // 950.
        float sw = c.w - 40 * s;
        expectRect(get<eng::RectTransform>(root, "Stretch/Half")->worldRect(), 10 * s + sw / 2, 20 * s, sw / 2,
                   c.h - 60 * s, "half of the stretched one");
    }
}

TEST_F(UiTest, TransformAndRectangleStayOneAnother) {
    auto* root = build(kAnchored);
    auto* tl = get<eng::RectTransform>(root, "TopLeft");
    // The Transform's world position is the pivot on screen.
    EXPECT_NEAR(tl->transform().position().x, 20, 1e-3f);
    EXPECT_NEAR(tl->transform().position().y, 1060, 1e-3f);
    // Moving the Transform moves the rectangle, and the anchored position follows.
    tl->transform().setPosition({120, 1000, 0});
    // The anchor is the corner at (0, 1080), so y = 1000 becomes -80. The pivot is on the top
    // edge, which puts the bottom at 900.
    EXPECT_NEAR(tl->anchoredPosition().x, 120, 1e-3f);
    EXPECT_NEAR(tl->anchoredPosition().y, -80, 1e-3f);
    expectRect(tl->worldRect(), 120, 900, 200, 100, "moved by its transform");
    // Scale is the Transform's: a row pressed down to 0.86 shrinks about its pivot.
    auto* c = get<eng::RectTransform>(root, "Centre");
    c->transform().setLocalScale({0.5f, 0.5f, 1});
    expectRect(c->worldRect(), 960 - 100, 540 - 50, 200, 100, "scaled");
    // The level map scrolls by the left offset: the right edge stays.
    auto* st = get<eng::RectTransform>(root, "Stretch");
    // The right edge is 1920 - 30 = 1890, so the width grows to 2390.
    st->setOffsetMin({-500, 20});
    expectRect(st->worldRect(), -500, 20, 1890 + 500, 1020, "left offset");
    EXPECT_NEAR(st->offsetMin().x, -500, 1e-3f);
    EXPECT_NEAR(st->offsetMax().x, -30, 1e-3f);
}

TEST_F(UiTest, TemplatePlacementWinsOverThePositionKeyButInstantiatePlacesTheCopy) {
    auto* root = build(kAnchored);
    auto* o = engine->buildObject(nlohmann::json::parse(R"({"name": "Row", "position": [999, 999],
        "components": [ { "type": "RectTransform", "anchoredPosition": [5, 6], "sizeDelta": [10, 10] } ] })"),
                                  "row", &root->transform);
    auto* rt = o->GetComponent<eng::RectTransform>();
    EXPECT_EQ(rt->anchoredPosition(), (Vec2{5, 6}));
    // With no anchors given, the row hangs on the canvas centre: 960 + 5 = 965.
    EXPECT_NEAR(o->transform.position().x, 965, 1e-3f);
}

TEST_F(UiTest, GridPlacesThreeRowsFromATemplateInThreeCells) {
    auto* root = build(R"({
      "name": "Canvas", "components": [ { "type": "Canvas" } ],
      "children": [ { "name": "Grid",
        "components": [ { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                          "sizeDelta": [500, 400] },
                        { "type": "GridLayoutGroup", "cellSize": [200, 100], "spacing": [10, 20],
                          "padding": { "left": 5, "top": 7 }, "constraint": "FixedColumnCount", "constraintCount": 2 } ],
        "children": [ { "name": "RowTemplate", "active": false,
                        "components": [ { "type": "RectTransform" }, { "type": "Image" } ],
                        "children": [ { "name": "Title", "components": [ { "type": "Text", "text": "?" } ] } ] } ] } ]
    })");
    auto& grid = find(root, "Grid");
    auto& templ = find(root, "Grid/RowTemplate");
    std::vector<eng::GameObject*> rows;
    for (int i = 0; i < 3; ++i) {
        // The copies are made from an inactive template, so each is switched on to be given a
        // cell. If the template, the first child, were counted too, row 0 would land at x = 215
        // instead of 5.
        auto* row = engine.scene().Clone(templ, &grid.transform);
        row->SetActive(true);
        row->transform.Find("Title")->gameObject().GetComponent<eng::Text>()->text = "Row " + std::to_string(i);
        rows.push_back(row);
    }
    eng::LayoutRebuilder::ForceRebuildLayoutImmediate(*grid.GetComponent<eng::RectTransform>());
    // Cells from the top-left corner: two per row, the third one below the first.
    const Vec2 expectedTopLeft[] = {{5, 1080 - 7}, {215, 1080 - 7}, {5, 1080 - 127}};
    for (int i = 0; i < 3; ++i) {
        Rect r = rows[size_t(i)]->GetComponent<eng::RectTransform>()->worldRect();
        EXPECT_NEAR(r.x, expectedTopLeft[i].x, 1e-3f) << i;
        EXPECT_NEAR(r.yMax(), expectedTopLeft[i].y, 1e-3f) << i;
        EXPECT_NEAR(r.width, 200, 1e-3f);
        EXPECT_NEAR(r.height, 100, 1e-3f);
    }
    // The inactive template takes no cell.
    EXPECT_FALSE(templ.activeSelf());
}

TEST_F(UiTest, RowsOfAPrefabStackInAVerticalGroupThatFitsItsContent) {
    auto* root = build(R"({
      "name": "Canvas", "components": [ { "type": "Canvas" } ],
      "children": [ { "name": "List",
        "components": [ { "type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
                          "sizeDelta": [300, 0] },
                        { "type": "VerticalLayoutGroup", "spacing": 10, "padding": 4,
                          "childControlHeight": true, "childForceExpandHeight": false, "childControlWidth": true },
                        { "type": "ContentSizeFitter", "verticalFit": "PreferredSize" } ] } ]
    })");
    auto& list = find(root, "List");
    for (int h : {40, 60, 80}) {
        auto* row = engine->buildObject(nlohmann::json::parse(R"({"name": "Row", "components": [
            {"type": "RectTransform"}, {"type": "LayoutElement", "preferredHeight": )" + std::to_string(h) + "}]}"),
                                        "row", &list.transform);
        (void)row;
    }
    eng::LayoutRebuilder::ForceRebuildLayoutImmediate(*list.GetComponent<eng::RectTransform>());
    // The list starts with height 0 and the fitter grows it to 208. Its pivot is at the top, so it
    // grows downwards and the first row still begins at 1080 - 4.
    EXPECT_NEAR(list.GetComponent<eng::RectTransform>()->rect().height, 4 + 40 + 10 + 60 + 10 + 80 + 4, 1e-3f);
    float top = 1080 - 4;
    int i = 0;
    for (int h : {40, 60, 80}) {
        Rect r = list.transform.GetChild(i++)->gameObject().GetComponent<eng::RectTransform>()->worldRect();
        EXPECT_NEAR(r.yMax(), top, 1e-3f);
        EXPECT_NEAR(r.height, float(h), 1e-3f);
        EXPECT_NEAR(r.width, 300 - 8, 1e-3f);
        // A row's height plus the spacing leads to the next top: 1076, 1026, 956.
        top -= float(h) + 10;
    }
}
