#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/anim/Animator.hpp"
#include "engine/anim/AnimatorController.hpp"
#include "engine/assets/TileMap.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Error.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "support/TestEngine.hpp"

using namespace eng;

namespace {

constexpr const char* kRed = "#ff0000";
std::string square(const char* colour) {
    return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128"><rect width="128" height="128" fill=")") +
           colour + R"("/></svg>)";
}
// Left half red, right half blue.
const char* kHalves = R"(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128"><rect width="64" height="128" fill="#ff0000"/><rect x="64" width="64" height="128" fill="#0000ff"/></svg>)";

struct World {
    test::TempDir data;
    test::TempDir saves;
    std::unique_ptr<Engine> engine;
    Camera* camera = nullptr;

    explicit World(int w = 320, int h = 180, const char* settings = nullptr) {
        if (settings) data.write("settings.json", settings);
        data.write("art/red.svg", square(kRed));
        data.write("art/green.svg", square("#00ff00"));
        data.write("art/halves.svg", kHalves);
        data.write("sorting_layers.json", R"({ "layers": ["Back", "Default", "Front"] })");
        EngineOptions o;
        o.headless = true;
        o.windowWidth = w;
        o.windowHeight = h;
        o.assetsDir = data.path();
        o.dataDir = saves.path();
        engine = std::make_unique<Engine>(test::gameDefinition(), o);
        GameObject* cam = engine->scene().CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform.setPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
        camera->orthographicSize = 2;  // 180 px high: 45 px a unit
        camera->backgroundColor = {0, 0, 0, 1};
    }
    SpriteRenderer* sprite(const char* file, Vec3 at, int layer = 1, int order = 0) {
        GameObject* o = engine->scene().CreateObject(file);
        o->transform.setPosition(at);
        auto* sr = o->AddComponent<SpriteRenderer>();
        sr->sprite = Sprite::load(engine->assets(), file);
        sr->sortingLayer.index = layer;
        sr->sortingOrder = order;
        return sr;
    }
    RenderSystem& render() { return *engine->system<RenderSystem>(); }
    uint32_t pixelAtWorld(Vec2 p) {
        auto px = render().renderer().readPixels();
        Vec2 s = camera->worldToPixel(p);
        return px.at(size_t(int(s.y)) * size_t(render().renderer().width()) + size_t(int(s.x))) & 0xffffff;
    }
    void frame() { engine->step(); }
};

TEST(Camera, ConvertsBetweenWorldAndScreen) {
    World w(320, 180);
    w.camera->transform().setPosition({10, 5, -10});
    EXPECT_FLOAT_EQ(w.camera->aspect(), 320.0f / 180.0f);
    struct Case {
        Vec3 world, screen;
    } cases[] = {
        {{10, 5, 0}, {160, 90, 10}},                       // centre
        {{10 - 2 * 16.0f / 9, 3, 0}, {0, 0, 10}},          // bottom-left corner
        {{10 + 2 * 16.0f / 9, 7, 5}, {320, 180, 15}},      // top-right, farther away
        {{11, 6, 0}, {160 + 45, 90 + 45, 10}},             // one unit is 45 pixels
    };
    for (auto& c : cases) {
        Vec3 s = w.camera->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
        EXPECT_NEAR(s.z, c.screen.z, 1e-3f);
        Vec3 back = w.camera->ScreenToWorldPoint(c.screen);
        EXPECT_NEAR(back.x, c.world.x, 1e-3f);
        EXPECT_NEAR(back.y, c.world.y, 1e-3f);
        EXPECT_NEAR(back.z, c.world.z, 1e-3f);
    }
    WorldRect v = w.camera->viewBounds();
    EXPECT_NEAR(v.xMin, 10 - 32.0f / 9, 1e-4f);
    EXPECT_NEAR(v.yMax, 7, 1e-4f);
    // Pixels for drawing count from the top.
    EXPECT_NEAR(w.camera->worldToPixel({10, 7}).y, 0, 1e-3f);
}

TEST(Camera, FrustumPlanesTellWhatIsInView) {
    World w(320, 180);
    auto planes = w.camera->CalculateFrustumPlanes();
    const float halfW = 2 * 16.0f / 9;
    struct Case {
        const char* name;
        Bounds box;
        bool visible;
    } cases[] = {
        {"at the centre", {{0, 0, 0}, {1, 1, 1}}, true},
        {"just past the right edge", {{halfW + 0.6f, 0, 0}, {1, 1, 1}}, false},
        {"touching the right edge", {{halfW + 0.5f, 0, 0}, {1, 1, 1}}, true},
        {"below", {{0, -3, 0}, {1, 1, 1}}, false},
        {"behind the camera", {{0, 0, -20}, {1, 1, 1}}, false},
        {"large around the view", {{0, 0, 0}, {50, 50, 50}}, true},
    };
    for (auto& c : cases) EXPECT_EQ(TestPlanesAABB(planes, c.box), c.visible) << c.name;
}

TEST(Camera, MainIsTheOldestEnabledOneTaggedMainCameraOfItsOwnScene) {
    World w;
    World other;  // a second engine: its camera is not a candidate here
    EXPECT_EQ(Camera::main(w.engine->scene()), w.camera);
    EXPECT_EQ(Camera::main(other.engine->scene()), other.camera);
    w.engine->scene().CreateObject("Untagged")->AddComponent<Camera>();
    GameObject* newer = w.engine->scene().CreateObject("Newer Camera");
    newer->tag = "MainCamera";
    Camera* second = newer->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(w.engine->scene()), w.camera) << "the oldest first";
    w.camera->setEnabled(false);
    EXPECT_EQ(Camera::main(w.engine->scene()), second);
    newer->SetActive(false);
    EXPECT_EQ(Camera::main(w.engine->scene()), nullptr) << "the untagged one is never the main camera";
    EXPECT_EQ(Camera::main(other.engine->scene()), other.camera);
}

TEST(Render, SortingLayersOrderAndDepthDecideWhatIsOnTop) {
    struct Case {
        const char* name;
        int redLayer, redOrder;
        float redZ;
        bool redOnTop;
    } cases[] = {
        {"front layer", 2, 0, 0, true},
        {"back layer", 0, 5, -5, false},
        {"higher order", 1, 1, 0, true},
        {"nearer the camera", 1, 0, -1, true},
        {"farther from the camera", 1, 0, 1, false},
    };
    for (auto& c : cases) {
        World w;
        w.sprite("art/green.svg", {0, 0, 0}, 1, 0);
        w.sprite("art/red.svg", {0, 0, c.redZ}, c.redLayer, c.redOrder);
        w.frame();
        EXPECT_EQ(w.pixelAtWorld({0, 0}), c.redOnTop ? 0xff0000u : 0x00ff00u) << c.name;
    }
}

TEST(Render, AnUnsetSortingLayerIsTheDefaultOne) {
    World w;
    w.sprite("art/red.svg", {0, 0, 0}, -1);    // unset: "Default", the second layer
    w.sprite("art/green.svg", {0, 0, -1}, 0);  // "Back", though nearer
    w.frame();
    EXPECT_EQ(w.pixelAtWorld({0, 0}), 0xff0000u);
}

TEST(Render, FlipsAndTheTurnAboutYMirrorThePicture) {
    struct Case {
        const char* name;
        bool flipX;
        float turnY;
        uint32_t left;
    } cases[] = {{"plain", false, 0, 0xff0000}, {"flipX", true, 0, 0x0000ff}, {"turned about y", false, 180, 0x0000ff},
                 {"both", true, 180, 0xff0000}};
    for (auto& c : cases) {
        World w;
        auto* sr = w.sprite("art/halves.svg", {0, 0, 0});
        sr->flipX = c.flipX;
        sr->transform().setEulerAngles({0, c.turnY, 0});
        w.frame();
        EXPECT_EQ(w.pixelAtWorld({-0.25f, 0}), c.left) << c.name;
    }
}

TEST(Render, AnOpaquePictureIsCopiedAtFullAlphaAndBlendedBelowIt) {
    World w;
    w.sprite("art/green.svg", {0, 0, 0}, 1, 0);
    auto* red = w.sprite("art/red.svg", {0, 0, 0}, 1, 1);
    w.frame();
    EXPECT_EQ(w.pixelAtWorld({0, 0}), 0xff0000u);
    red->color.a = 0.5f;
    w.frame();
    uint32_t mixed = w.pixelAtWorld({0, 0});
    EXPECT_NEAR(int(mixed >> 16), 128, 2);
    EXPECT_NEAR(int((mixed >> 8) & 0xff), 128, 2);
    // Back at full alpha, after having been blended.
    red->color.a = 1;
    w.frame();
    EXPECT_EQ(w.pixelAtWorld({0, 0}), 0xff0000u);
}

TEST(Render, DrawsOnlyWhatTheCameraSees) {
    World w;
    w.sprite("art/red.svg", {0, 0, 0});
    w.sprite("art/red.svg", {3, 0, 0});    // overlaps the right edge (3.56)
    w.sprite("art/red.svg", {40, 0, 0});   // far away
    w.sprite("art/red.svg", {0, -3, 0});   // below
    w.frame();
    EXPECT_EQ(w.render().stats().items, 2u);
    // A disabled renderer or an inactive object draws nothing.
    w.sprite("art/green.svg", {0, 0, 0}, 2)->setEnabled(false);
    w.sprite("art/green.svg", {0, 0, 0}, 2)->gameObject().SetActive(false);
    w.frame();
    EXPECT_EQ(w.pixelAtWorld({0, 0}), 0xff0000u);
}

TEST(Render, ZoomingDoesNotRasteriseEveryFrame) {
    World w;
    w.sprite("art/red.svg", {0, 0, 0});
    w.frame();
    size_t before = w.render().renderer().rasterisations();
    for (int i = 0; i < 60; ++i) {
        w.camera->orthographicSize = 2 + 0.4f * float(i) / 60;  // a 20 % zoom over a second
        w.frame();
    }
    size_t during = w.render().renderer().rasterisations() - before;
    // Within a quarter of an octave the cached picture is stretched.
    EXPECT_EQ(during, 0u);
    // Once it has held still a moment the picture is rasterised once at its exact size.
    for (int i = 0; i < 12; ++i) w.frame();
    EXPECT_LE(w.render().renderer().rasterisations() - before, during + 1);
    EXPECT_FLOAT_EQ(w.render().rasterScale(), w.camera->pixelsPerUnit());
    // Twice as far over a second: a new size about every quarter of an octave, not every frame.
    before = w.render().renderer().rasterisations();
    for (int i = 0; i <= 60; ++i) {
        w.camera->orthographicSize = 2.4f + 2.4f * float(i) / 60;
        w.frame();
    }
    during = w.render().renderer().rasterisations() - before;
    EXPECT_GE(during, 2u);
    EXPECT_LE(during, 5u);
}

// A view whose height is no whole number of pixels a unit is drawn at the
// next whole number, so a row of unit tiles under a camera between pixels
// keeps one picture size and covers the row without seams or overlaps.
TEST(Render, AZoomedViewKeepsWholePixelsPerUnitAndTilesOfOneSize) {
    struct Case {
        float size, cameraX;
        int perUnit;
    } cases[] = {
        {2.3f, 0.013f, 40},   // 39.1 px a unit
        {2.0f, -0.31f, 45},   // already whole
        {2.21f, 0.5f, 41},    // 40.7
    };
    for (const Case& c : cases) {
        World w;
        for (int x = -2; x <= 2; ++x) w.sprite("art/red.svg", {float(x), 0, 0});
        w.camera->orthographicSize = c.size;
        w.camera->transform().setPosition({c.cameraX, 0, -10});
        w.frame();
        EXPECT_FLOAT_EQ(w.camera->pixelsPerUnit(), float(c.perUnit)) << c.size;
        EXPECT_EQ(w.render().renderer().cachedTextures(), 1u) << c.size;
        const auto px = w.render().renderer().readPixels();
        const size_t row = size_t(90) * 320;
        int red = 0, first = -1;
        for (int col = 0; col < 320; ++col)
            if ((px.at(row + size_t(col)) & 0xffffff) == 0xff0000u) {
                ++red;
                if (first < 0) first = col;
            }
        EXPECT_EQ(red, 5 * c.perUnit) << c.size;
        // The left edge of the row lands where the camera maps it.
        EXPECT_EQ(first, int(std::lround(w.camera->worldToPixel({-2.5f, 0}).x))) << c.size;
    }
}

// Once the view has settled, what lies around it is rasterised ahead:
// scrolling to it rasterises nothing in the frame. Far beyond is left alone.
TEST(Render, PicturesAroundTheSettledViewAreRasterisedAhead) {
    World w;
    w.sprite("art/red.svg", {0, 0, 0});
    w.sprite("art/green.svg", {12, 0, 0});    // a few screens to the right
    w.sprite("art/halves.svg", {900, 0, 0});  // far past them
    w.frame();
    const size_t ahead = w.render().renderer().rasterisations();
    EXPECT_EQ(ahead, 2u);
    w.camera->transform().setPosition({12, 0, -10});
    w.frame();
    EXPECT_EQ(w.render().renderer().rasterisations(), ahead);
    EXPECT_EQ(w.pixelAtWorld({12, 0}), 0x00ff00u);
}

// Once the view has settled, playing rasterises nothing in the frame: the
// other frames of an animation were rasterised with the one shown, and a
// small picture moving by fractions of a pixel keeps its one size.
TEST(Render, AnimationFramesAndPicturesMovingByFractionsRasteriseNothingInPlay) {
    World w;
    auto* sr = w.sprite("art/red.svg", {0, 0, 0});
    sr->transform().setLocalScale({1.01f, 1.01f, 1});  // 45.45 px: covers 45 or 46 as it moves
    auto* a = sr->gameObject().AddComponent<Animator>();
    a->setController(AnimatorController::parse(nlohmann::json::parse(R"({ "states": [ { "name": "Spin", "loop": true,
        "frames": ["art/red.svg", "art/green.svg", "art/halves.svg"], "fps": 10 } ] })"),
                                               "anim/spin.json", w.engine->assets()));
    w.frame();
    const size_t settled = w.render().renderer().rasterisations();
    bool sawHalves = false;
    for (int i = 0; i < 60; ++i) {
        sr->transform().setPosition({0.013f * float(i), 0.007f * float(i), 0});
        w.frame();
        sawHalves = sawHalves || sr->sprite.path() == "art/halves.svg";
    }
    EXPECT_TRUE(sawHalves);
    EXPECT_EQ(w.render().renderer().rasterisations(), settled);
}

// Pictures rasterised ahead stay cached until they are first drawn, even
// when a pop-in pushes the cache over its budget meanwhile.
TEST(Render, PicturesRasterisedAheadOutliveAPopInOverTheBudget) {
    World w(320, 180, R"({ "render": { "textureBudgetMB": 0.1 } })");
    w.sprite("art/red.svg", {0, 0, 0});
    w.sprite("art/green.svg", {12, 0, 0});  // a few screens to the right
    auto* pop = w.sprite("art/halves.svg", {1, 0, 0});
    w.frame();
    for (int i = 1; i <= 12; ++i) {
        pop->transform().setLocalScale({1 + float(i) / 12, 1 + float(i) / 12, 1});
        w.frame();
    }
    const size_t before = w.render().renderer().rasterisations();
    w.camera->transform().setPosition({12, 0, -10});
    w.frame();
    EXPECT_EQ(w.render().renderer().rasterisations(), before);
    EXPECT_EQ(w.pixelAtWorld({12, 0}), 0x00ff00u);
}

// The budget of rasterised pictures is data; a pop-in (a new size every
// frame) keeps the cache within it, and a budget that is no positive
// number is a load error.
TEST(Render, TheTextureBudgetIsReadFromTheSettingsAndHeld) {
    World w(320, 180, R"({ "render": { "textureBudgetMB": 0.25 } })");
    EXPECT_EQ(w.render().textureBudget(), size_t(0.25 * 1024 * 1024));
    auto* sr = w.sprite("art/red.svg", {0, 0, 0});
    const size_t largest = size_t(4 * 45) * size_t(4 * 45) * 4;
    for (int i = 0; i < 40; ++i) {
        sr->transform().setLocalScale({1 + 3 * float(i) / 40, 1 + 3 * float(i) / 40, 1});
        w.frame();
        // What the last two frames drew stays; everything older goes beyond the budget.
        ASSERT_LE(w.render().renderer().cachedBytes(), w.render().textureBudget() + 2 * largest) << "frame " << i;
    }
    EXPECT_GT(w.render().renderer().rasterisations(), 30u);
    for (const char* bad : {R"({ "render": { "textureBudgetMB": "lots" } })", R"({ "render": { "textureBudgetMB": 0 } })",
                            R"({ "render": { "textureBudgetMB": -8 } })"})
        EXPECT_THROW(World(320, 180, bad), LoadError) << bad;
    World without;
    EXPECT_GT(without.render().textureBudget(), size_t(16) << 20);
}

// The software renderer bakes a tint that holds into a copy of the picture;
// the copy must draw what the modulated blend drew, and a fade (a new tint
// every frame) must not leave a copy per frame behind.
TEST(Render, AHeldTintDrawsAsTheBlendDidAndAFadeMakesNoCopies) {
    World w;
    w.sprite("art/green.svg", {0, 0, 0}, 1, 0);
    auto* red = w.sprite("art/red.svg", {0, 0, 0}, 1, 1);
    red->color = {0.6f, 1, 1, 0.7f};
    w.frame();
    const auto blended = w.render().renderer().readPixels();
    for (int i = 0; i < 3; ++i) w.frame();
    ASSERT_GT(w.render().renderer().tintedTextures(), 0u);
    // SDL's plain blend rounds a little differently from its modulated one.
    const auto baked = w.render().renderer().readPixels();
    ASSERT_EQ(baked.size(), blended.size());
    for (size_t i = 0; i < baked.size(); ++i)
        for (int shift : {0, 8, 16})
            ASSERT_NEAR(int((baked[i] >> shift) & 0xff), int((blended[i] >> shift) & 0xff), 1) << "pixel " << i;
    const size_t held = w.render().renderer().tintedTextures();
    for (int i = 0; i < 30; ++i) {
        red->color.a = 0.7f - 0.02f * float(i);
        w.frame();
    }
    EXPECT_EQ(w.render().renderer().tintedTextures(), held);
}

// A big picture (a backdrop) moving by fractions of a pixel covers one pixel
// more or less now and then: it is not rasterised again for that, and still
// covers exactly the pixels its edges round to.
TEST(Render, ABigPictureMovingByFractionsIsRasterisedOnceAndMeetsItsEdges) {
    World w(640, 360);  // 90 px a unit
    auto* sr = w.sprite("art/halves.svg", {0, 0, 0});
    sr->transform().setLocalScale({3.005f, 3.005f, 1});  // 270.45 px wide
    w.frame();
    const size_t before = w.render().renderer().rasterisations();
    for (int step = 0; step < 10; ++step) {
        const float x = 0.13f * float(step) / 90;
        sr->transform().setPosition({x, 0, 0});
        w.frame();
        const float half = 3.005f / 2;
        const int left = int(std::lround(w.camera->worldToPixel({x - half, 0}).x));
        const int right = int(std::lround(w.camera->worldToPixel({x + half, 0}).x));
        const auto px = w.render().renderer().readPixels();
        const size_t row = size_t(180) * 640;
        auto at = [&](int col) { return px.at(row + size_t(col)) & 0xffffff; };
        EXPECT_EQ(at(left - 1), 0u) << "step " << step;
        EXPECT_EQ(at(left), 0xff0000u) << "step " << step;
        EXPECT_EQ(at(right - 1), 0x0000ffu) << "step " << step;
        EXPECT_EQ(at(right), 0u) << "step " << step;
    }
    EXPECT_EQ(w.render().renderer().rasterisations(), before);
}

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Render, TheScreenshotOfAFixedSceneIsTheSameEveryRun) {
    std::string shots[2];
    for (auto& shot : shots) {
        World w(320, 180);
        w.sprite("art/halves.svg", {0.3f, 0.2f, 0})->transform().setEulerAngles({0, 0, 30});
        w.sprite("art/red.svg", {-2, -1, 0})->color = {1, 1, 1, 0.5f};
        for (int i = 0; i < 5; ++i) w.frame();
        auto file = w.saves.path() / "shot.png";
        ASSERT_TRUE(w.render().renderer().saveScreenshot(file));
        shot = readFile(file);
    }
    EXPECT_GT(shots[0].size(), 100u);
    EXPECT_EQ(shots[0].substr(1, 3), "PNG");
    EXPECT_EQ(shots[0], shots[1]);
}

TEST(Render, TheCommandLineScreenshotIsWrittenAtTheLastFrame) {
    test::TempDir out;
    EngineOptions o;
    o.headless = true;
    o.frames = 3;
    o.windowWidth = 200;
    o.windowHeight = 100;
    o.dataDir = out.path();
    o.screenshotFile = (out.path() / "last.png").string();
    {
        Engine e(test::gameDefinition(), o);
        e.loadSceneNow("Demo");
        e.run();
    }
    std::string png = readFile(o.screenshotFile);
    ASSERT_GT(png.size(), 24u);
    // The PNG header carries the size: width and height as big-endian words at 16 and 20.
    auto word = [&](size_t at) { return (uint8_t(png[at]) << 24) | (uint8_t(png[at + 1]) << 16) | (uint8_t(png[at + 2]) << 8) | uint8_t(png[at + 3]); };
    EXPECT_EQ(word(16), 200u);
    EXPECT_EQ(word(20), 100u);
}

TEST(Render, OverlaysDrawFilledImagesInsideClipRectangles) {
    World w(100, 100);
    Renderer& r = w.render().renderer();
    TexturePtr red = r.svgTexture("art/red.svg", 40, 40);
    ASSERT_TRUE(red);
    w.render().renderer().addOverlay(0, [&](Renderer& rr) {
        rr.drawFilled(*red, {0, 0, 40, 40}, {}, {FillMethod::Horizontal, 0, 0.5f});
        rr.drawFilled(*red, {50, 0, 40, 40}, {}, {FillMethod::Radial360, 0, 0.25f, true});  // bottom to left quarter
        rr.pushClip({0, 50, 20, 50});
        rr.draw(*red, {0, 50, 40, 40});
        rr.popClip();
    });
    w.frame();
    auto px = r.readPixels();
    auto at = [&](int x, int y) { return px[size_t(y * 100 + x)] & 0xffffff; };
    EXPECT_EQ(at(10, 20), 0xff0000u);  // filled half
    EXPECT_EQ(at(30, 20), 0x000000u);  // empty half
    EXPECT_EQ(at(55, 35), 0xff0000u);  // the bottom-left quarter of the ring
    EXPECT_EQ(at(85, 35), 0x000000u);
    EXPECT_EQ(at(85, 5), 0x000000u);
    EXPECT_EQ(at(10, 70), 0xff0000u);  // inside the clip
    EXPECT_EQ(at(30, 70), 0x000000u);  // clipped away
}

// Another module's component that draws through the Drawable interface.
class Stripe : public Component, public Drawable {
public:
    Sprite sprite;
    void collectDrawItems(const WorldRect&, std::vector<DrawItem>& out) override {
        for (int i = 0; i < 3; ++i) {
            DrawItem d = DrawItem::rect(sprite, {float(i) - 1.5f, -0.5f, float(i) - 0.5f, 0.5f});
            d.color = {1, 1, 1, i == 1 ? 0.0f : 1.0f};
            out.push_back(d);
        }
    }
};

// The draw list asks only the drawables near the view, and still finds
// each one once it has moved, grown, come back or been replaced there.
TEST(Render, OnlyDrawablesNearTheViewAreAskedAndMovesAreFollowed) {
    World w;
    std::vector<SpriteRenderer*> far;
    for (int i = 1; i <= 400; ++i) far.push_back(w.sprite("art/red.svg", {float(i) * 10, 0, 0}));
    GameObject* holder = w.engine->scene().CreateObject("Holder");
    holder->transform.setPosition({-500, 0, 0});
    SpriteRenderer* child = w.sprite("art/green.svg", {-500, 0, 0});
    child->transform().SetParent(&holder->transform);
    w.frame();
    EXPECT_EQ(w.render().stats().items, 0u);
    EXPECT_LE(w.render().stats().asked, 4u);
    EXPECT_EQ(w.pixelAtWorld({0, 0}), 0x000000u);

    struct Step {
        const char* what;
        std::function<void()> change;
        uint32_t atOrigin;
        size_t items;
    } steps[] = {
        {"a far sprite moved into view", [&] { far[200]->transform().setPosition({0, 0, 0}); }, 0xff0000u, 1},
        {"switched off", [&] { far[200]->setEnabled(false); }, 0x000000u, 0},
        {"switched on again", [&] { far[200]->setEnabled(true); }, 0xff0000u, 1},
        {"moved away again", [&] { far[200]->transform().setPosition({3000, 0, 0}); }, 0x000000u, 0},
        {"its parent moved into view", [&] { holder->transform.setPosition({0, 0, 0}); }, 0x00ff00u, 1},
        {"its parent moved away", [&] { holder->transform.setPosition({-500, 0, 0}); }, 0x000000u, 0},
        {"a far sprite grown over the view", [&] { far[0]->size = {40, 1}; }, 0xff0000u, 1},
        {"shrunk again", [&] { far[0]->size = {}; }, 0x000000u, 0},
        {"removed, a new one put in view",
         [&] {
             w.engine->scene().Destroy(&far[1]->gameObject());
             w.frame();
             w.sprite("art/green.svg", {0, 0, 0});
         },
         0x00ff00u, 1},
        {"the camera moved over the far ones", [&] { w.camera->transform().setPosition({2000, 0, -10}); }, 0xff0000u, 1},
    };
    for (const auto& st : steps) {
        SCOPED_TRACE(st.what);
        st.change();
        w.frame();
        EXPECT_EQ(w.pixelAtWorld(w.camera->transform().position().xy()), st.atOrigin);
        EXPECT_EQ(w.render().stats().items, st.items);
        EXPECT_LE(w.render().stats().asked, 6u);
    }
}

TEST(Render, DrawablesOfOtherModulesAreDrawnToo) {
    World w;
    auto* s = w.engine->scene().CreateObject("Stripe")->AddComponent<Stripe>();
    s->sprite = Sprite::load(w.engine->assets(), "art/red.svg");
    w.frame();
    EXPECT_EQ(w.pixelAtWorld({-1, 0}), 0xff0000u);
    EXPECT_EQ(w.pixelAtWorld({0, 0}), 0x000000u);  // fully transparent
    EXPECT_EQ(w.pixelAtWorld({1, 0}), 0xff0000u);
    s->setEnabled(false);
    w.frame();
    EXPECT_EQ(w.pixelAtWorld({-1, 0}), 0x000000u);
}

TEST(Render, TileLayersOfLevelMapsAreDrawn) {
    World w;
    auto bank = std::make_shared<TileBank>();
    TileBank::Set set;
    set.firstGid = 1;
    set.tiles.push_back(TileInfo{});
    set.tiles[0].image = "art/halves.svg";
    set.present.push_back(true);
    bank->sets.push_back(set);
    GameObject* o = w.engine->scene().CreateObject("Ground");
    o->transform.setPosition({-1, -1, 0});
    auto* layer = o->AddComponent<TileLayer>();
    layer->width = 2;
    layer->height = 1;
    layer->cells = {1, 1 | kFlipHorizontal};
    layer->bank = bank;
    w.frame();
    EXPECT_EQ(w.render().stats().items, 2u);
    EXPECT_EQ(w.pixelAtWorld({-0.75f, -0.5f}), 0xff0000u);
    EXPECT_EQ(w.pixelAtWorld({0.25f, -0.5f}), 0x0000ffu);  // the flipped tile starts blue
}

TEST(Render, MapLayersFollowTheirParallaxAndPicturesRepeat) {
    World w;
    auto bank = std::make_shared<TileBank>();
    TileBank::Set set;
    set.tiles.push_back(TileInfo{});
    set.tiles[0].image = "art/red.svg";
    set.present.push_back(true);
    bank->sets.push_back(set);
    GameObject* o = w.engine->scene().CreateObject("Far");
    auto* layer = o->AddComponent<TileLayer>();
    layer->width = 1;
    layer->height = 1;
    layer->cells = {1};
    layer->bank = bank;
    layer->parallax = {0.5f, 1};
    w.camera->transform().setPosition({2, 0, -10});
    w.frame();
    // Half the camera's travel: the tile at 0..1 now covers 1..2.
    EXPECT_EQ(w.pixelAtWorld({1.5f, 0.5f}), 0xff0000u);
    EXPECT_EQ(w.pixelAtWorld({0.5f, 0.5f}), 0x000000u);
    layer->visible = false;
    GameObject* sky = w.engine->scene().CreateObject("Sky");
    sky->transform.setPosition({0, 1, 0});  // a picture layer's place is its top-left corner
    auto* pic = sky->AddComponent<ImageLayer>();
    pic->image = "art/green.svg";
    pic->size = {1, 1};
    pic->repeatX = true;
    w.frame();
    for (float x : {-1.2f, 0.5f, 3.9f, 5.3f}) EXPECT_EQ(w.pixelAtWorld({x, 0.5f}), 0x00ff00u) << x;
    EXPECT_EQ(w.pixelAtWorld({2, -0.5f}), 0x000000u);
}

}  // namespace

TEST(SvgSize, ReadsWidthAndHeightOrFallsBackToTheViewBox) {
    struct Case {
        const char* svg;
        bool ok;
        float w, h;
    } cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="64">)", true, 128, 64},
        {R"(<svg width='40px'  height = '30px' viewBox="0 0 4 3">)", true, 40, 30},
        {"<svg\n\twidth=\"12.5\"\theight=\"7\">", true, 12.5f, 7},
        // Percentages are no size: the view box decides.
        {R"(<svg width="100%" height="100%" viewBox="0 0 200 100">)", true, 200, 100},
        {R"(<svg viewBox="0,0,32,48">)", true, 32, 48},
        // stroke-width is not width.
        {R"(<svg stroke-width="3" viewBox="0 0 10 20">)", true, 10, 20},
        {R"(<svg data-width="5" data-height="5">)", false, 0, 0},
        {R"(<svg width="10">)", false, 0, 0},
        {R"(<svg width="10" height="10)", false, 0, 0},
        {"<rect width=\"3\" height=\"3\"/>", false, 0, 0},
    };
    for (const auto& c : cases) {
        float w = 0, h = 0;
        std::string src = std::string(c.svg) + "<rect/></svg>";
        if (std::string_view(c.svg).find('>') == std::string_view::npos) src = c.svg;
        EXPECT_EQ(eng::svgNaturalSize(src, w, h), c.ok) << c.svg;
        if (c.ok) {
            EXPECT_FLOAT_EQ(w, c.w) << c.svg;
            EXPECT_FLOAT_EQ(h, c.h) << c.svg;
        }
    }
}

TEST(Render, APictureDeclaringAHugeSizeIsDrawnNoLargerThanItIsRasterised) {
    World w;
    w.data.write("art/huge.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100000" height="50000"><rect width="100000" height="50000" fill="#ff0000"/></svg>)");
    Sprite s = Sprite::load(w.engine->assets(), "art/huge.svg");
    EXPECT_EQ(s.pixelSize(), (Vec2{float(kLargestPictureSide), float(kLargestPictureSide / 2)}));
    w.sprite("art/huge.svg", {0, 0, 0});
    w.frame();
    EXPECT_EQ(w.pixelAtWorld({0, 0}), 0xff0000u);
}

// A window's renderer is chosen from the devices alone when there is no GPU:
// asking OpenGL would load its CPU rasteriser into the process.
TEST(Render, AGpuIsSeenByItsRenderNodeOrNvidiaDevice) {
#if !defined(__linux__)
    GTEST_SKIP() << "devices are only read on Linux";
#endif
    struct Case {
        std::vector<std::string> files;
        bool gpu;
    } cases[] = {
        {{}, false},
        {{"dri/card0"}, false},  // a display without rendering (simpledrm in a VM)
        {{"dri/card0", "dri/renderD128"}, true},
        {{"nvidia0"}, true},
        {{"null", "shm/x"}, false},
    };
    const auto root = std::filesystem::temp_directory_path() / ("gpu_devices_" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        std::string what;
        for (const auto& f : c.files) {
            std::filesystem::create_directories((root / f).parent_path());
            std::ofstream(root / f).put('\n');
            what += f + " ";
        }
        EXPECT_EQ(eng::gpuPresent(root), c.gpu) << what;
    }
    std::filesystem::remove_all(root);
    EXPECT_FALSE(eng::gpuPresent(root / "missing"));
}
