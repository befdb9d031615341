#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <SDL2/SDL.h>

#include <nlohmann/json.hpp>

#include "engine/assets/TileMap.hpp"
#include "engine/core/Engine.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/core/GameManager.hpp"
#include "game/player/BackgroundParalax.hpp"
#include "game/player/CameraVisibilityCheck.hpp"
#include "game/player/FollowPlayer.hpp"
#include "game/player/PlayerController.hpp"
#include "game/ui/level/GameUI.hpp"
#include "support/TestEngine.hpp"

using game::FollowPlayer;
using game::PlayerController;

namespace {

struct CameraWorld {
    test::TestEngine engine;
    eng::GameObject* cam = nullptr;
    eng::Camera* camera = nullptr;
    eng::GameObject* target = nullptr;

    explicit CameraWorld(std::filesystem::path data = {}) : engine(std::move(data)) {
        cam = engine.scene().CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform.setPosition({0, 0, -10});
        camera = cam->AddComponent<eng::Camera>();
        target = engine.scene().CreateObject("Hero");
    }
    FollowPlayer* follow(eng::Vec3 at, eng::Vec3 minPos, eng::Vec3 maxPos) {
        cam->transform.setPosition(at);
        target->transform.setPosition({at.x, at.y, 0});
        auto* f = cam->AddComponent<FollowPlayer>();
        f->player = target;
        f->minCameraPos = minPos;
        f->maxCameraPos = maxPos;
        f->zoomPercentage = 0.3f;
        f->zoomOutAnimationDuration = 1;
        f->zoomInAnimationDuration = 0.5f;
        engine.frames(1);
        return f;
    }
    void seconds(float s) { engine.frames(int(s * 60 + 0.5f)); }
    eng::Vec3 pos() const { return cam->transform.position(); }
};

// The desktop game in a real window showing Level_1, on SDL's display-less
// driver, or with `driverGiven` on the one SDL_VIDEODRIVER names (x11 under
// Xvfb, with no window manager).
struct WindowedLevel {
    test::TempDir dir;
    std::unique_ptr<eng::Engine> engine;
    eng::RenderSystem* render = nullptr;

    explicit WindowedLevel(bool driverGiven, int width = eng::EngineOptions{}.windowWidth,
                           int height = eng::EngineOptions{}.windowHeight) {
        setenv("SDL_VIDEODRIVER", "dummy", driverGiven ? 0 : 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        eng::EngineOptions o;
        o.seeded = true;
        o.seed = 1;
        o.dataDir = dir.path();
        o.windowWidth = width;
        o.windowHeight = height;
        GameManager::Reset();
        engine = std::make_unique<eng::Engine>(test::gameDefinition(), o);
        render = engine->system<eng::RenderSystem>();
        if (render && render->window()) engine->loadSceneNow("Level_1");
    }
    ~WindowedLevel() { GameManager::Reset(); }
    bool hasWindow() const { return render && render->window(); }
};

}  // namespace

TEST(FollowCamera, FollowsTheHeroInsideItsBounds) {
    CameraWorld w;
    auto* f = w.follow({0, 0, -10}, {-5, 0, -10}, {20, 8, -10});
    w.target->transform.setPosition({6, 3, 0});
    w.seconds(1.5f);
    EXPECT_NEAR(w.pos().x, 6, 0.01f);
    EXPECT_NEAR(w.pos().y, 3, 0.01f);
    EXPECT_EQ(w.pos().z, -10);
    w.target->transform.setPosition({-30, -4, 0});
    w.seconds(1.5f);
    EXPECT_EQ(w.pos(), (eng::Vec3{-5, 0, -10}));
    EXPECT_TRUE(f->enablePlayerFollow);
}

TEST(FollowCamera, ZoomsOutInPlaceInTheMiddleOfALevel) {
    CameraWorld w;
    auto* f = w.follow({10, 10, -10}, {-100, -100, -10}, {100, 100, -10});
    const float s0 = w.camera->orthographicSize;
    PlayerController::CameraZoomOut.Raise();
    EXPECT_FALSE(f->enablePlayerFollow);
    w.target->transform.setPosition({14, 10, 0});  // no following while zoomed out
    w.seconds(1.2f);
    EXPECT_FLOAT_EQ(w.camera->orthographicSize, s0 * 1.3f);
    EXPECT_EQ(w.pos(), (eng::Vec3{10, 10, -10}));
    EXPECT_FALSE(f->enablePlayerFollow);
}

TEST(FollowCamera, AtItsLowerBoundItZoomsOutUpwards) {
    CameraWorld w;
    auto* f = w.follow({10, 0, -10}, {-100, 0, -10}, {100, 100, -10});
    const float s0 = w.camera->orthographicSize;
    const float d = s0 * 0.3f;
    const float bottomBefore = w.pos().y - s0;
    PlayerController::CameraZoomOut.Raise();
    float lowest = bottomBefore;
    for (int i = 0; i < 70; ++i) {
        w.engine.frames(1);
        lowest = std::min(lowest, w.pos().y - w.camera->orthographicSize);
    }
    EXPECT_FLOAT_EQ(w.camera->orthographicSize, s0 + d);
    EXPECT_NEAR(w.pos().y, d, 1e-3);
    EXPECT_NEAR(w.pos().y - w.camera->orthographicSize, bottomBefore, 1e-3);  // nothing below the bound shows
    EXPECT_GE(lowest, bottomBefore - 1e-4f);
    EXPECT_EQ(w.pos().x, 10);
    (void)f;
}

// Wherever the camera stands, the enlarged view shows nothing the normal view
// could not (left of the start wall, below the floor), and a level too small
// for the whole zoom caps it.
TEST(FollowCamera, TheZoomedOutViewStaysInsideTheLevel) {
    struct Case {
        const char* where;
        eng::Vec3 at, minPos, maxPos;
        float expectedSize;  // times the normal size
    };
    const float a = 16.0f / 9;  // the test camera's aspect
    const Case cases[] = {
        {"lower left corner", {0, 0, -10}, {0, 0, -10}, {100, 100, -10}, 1.3f},
        {"upper right corner", {100, 100, -10}, {0, 0, -10}, {100, 100, -10}, 1.3f},
        {"left edge, mid height", {0, 50, -10}, {0, 0, -10}, {100, 100, -10}, 1.3f},
        {"a level one view high", {50, 0, -10}, {0, 0, -10}, {100, 0, -10}, 1.0f},
        {"a level a little higher than the view", {50, 0.5f, -10}, {0, 0, -10}, {100, 1, -10}, 1.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        CameraWorld w;
        ASSERT_NEAR(w.camera->aspect(), a, 1e-3);
        w.follow(c.at, c.minPos, c.maxPos);
        const float s0 = w.camera->orthographicSize;
        const float left = c.minPos.x - s0 * a, right = c.maxPos.x + s0 * a;
        const float bottom = c.minPos.y - s0, top = c.maxPos.y + s0;
        PlayerController::CameraZoomOut.Raise();
        for (int i = 0; i < 80; ++i) {
            w.engine.frames(1);
            const float h = w.camera->orthographicSize, hw = h * a;
            const eng::Vec3 p = w.pos();
            ASSERT_GE(p.x - hw, left - 1e-3f) << "frame " << i;
            ASSERT_LE(p.x + hw, right + 1e-3f) << "frame " << i;
            ASSERT_GE(p.y - h, bottom - 1e-3f) << "frame " << i;
            ASSERT_LE(p.y + h, top + 1e-3f) << "frame " << i;
        }
        EXPECT_NEAR(w.camera->orthographicSize, s0 * c.expectedSize, 1e-3);
    }
}

// The zoom starts and ends slowly both ways instead of jumping in a few frames.
TEST(FollowCamera, TheZoomEasesOutAndBackIn) {
    CameraWorld w;
    w.follow({10, 10, -10}, {-100, -100, -10}, {100, 100, -10});
    const float s0 = w.camera->orthographicSize;
    const float d = s0 * 0.3f;
    PlayerController::CameraZoomOut.Raise();
    w.engine.frames(3);
    EXPECT_LT(w.camera->orthographicSize - s0, 0.02f * d) << "eases in";
    w.engine.frames(27);  // half of the one-second zoom
    EXPECT_NEAR(w.camera->orthographicSize - s0, 0.5f * d, 0.05f * d);
    w.engine.frames(27);
    EXPECT_GT(w.camera->orthographicSize - s0, 0.98f * d) << "eases out";
    w.engine.frames(10);
    PlayerController::CameraZoomReset.Raise();
    w.engine.frames(3);
    EXPECT_GT(w.camera->orthographicSize - s0, 0.95f * d) << "the return eases in";
    w.engine.frames(12);  // half of the half-second return
    EXPECT_NEAR(w.camera->orthographicSize - s0, 0.5f * d, 0.08f * d);
    w.engine.frames(20);
    EXPECT_FLOAT_EQ(w.camera->orthographicSize, s0);
}

TEST(FollowCamera, MovingDuringTheZoomOutGlidesBackAndFollowsAgain) {
    CameraWorld w;
    auto* f = w.follow({0, 0, -10}, {-100, -100, -10}, {100, 100, -10});
    const float s0 = w.camera->orthographicSize;
    PlayerController::CameraZoomOut.Raise();
    w.seconds(0.3f);
    EXPECT_GT(w.camera->orthographicSize, s0);
    PlayerController::CameraZoomReset.Raise();
    EXPECT_TRUE(f->isZoominOut);
    w.seconds(0.6f);
    EXPECT_FLOAT_EQ(w.camera->orthographicSize, s0);
    EXPECT_FALSE(f->isZoominOut);
    EXPECT_TRUE(f->enablePlayerFollow);
    // The zoom-out routine has ended: the size stays put.
    w.seconds(1);
    EXPECT_FLOAT_EQ(w.camera->orthographicSize, s0);
    w.target->transform.setPosition({3, 0, 0});
    w.seconds(1);
    EXPECT_NEAR(w.pos().x, 3, 0.01f);
}

TEST(FollowCamera, UnsubscribesWhenDisabled) {
    CameraWorld w;
    auto* f = w.follow({0, 0, -10}, {-100, -100, -10}, {100, 100, -10});
    f->setEnabled(false);
    PlayerController::CameraZoomOut.Raise();
    w.seconds(0.5f);
    EXPECT_TRUE(f->enablePlayerFollow);
    f->setEnabled(true);
    PlayerController::CameraZoomOut.Raise();
    EXPECT_FALSE(f->enablePlayerFollow);
}

namespace {

// A data folder with a backdrop picture 2 units wide (256 px at 128 px per unit).
struct BackdropData {
    test::TempDir dir;
    BackdropData() {
        dir.write("art/strip.svg",
                  R"(<svg xmlns="http://www.w3.org/2000/svg" width="256" height="128"><rect width="256" height="128" fill="#7cc"/></svg>)");
    }
};

struct BackdropWorld : BackdropData, CameraWorld {
    BackdropWorld() : CameraWorld(dir.path()) {}
    eng::GameObject* layer(const std::string& name, float z) {
        nlohmann::json desc = {{"name", name},
                               {"position", {0, 0, z}},
                               {"components", {{{"type", "SpriteRenderer"}, {"sprite", "art/strip.svg"}}}}};
        return engine->buildObject(desc, "backdrop");
    }
};

}  // namespace

TEST(Backdrop, TilesSitOneWidthApartAndARecycledTileLandsOneWidthPastTheEnd) {
    BackdropWorld w;
    eng::GameObject* hills = w.layer("Hills", 0);
    auto* b = w.cam->AddComponent<game::BackgroundParalax>();
    b->levels = {hills};
    b->choke = 0;
    w.engine.frames(1);
    const float half = w.camera->orthographicSize * w.camera->aspect();
    EXPECT_NEAR(b->screenBounds.x, half, 1e-3);
    const int n = int(std::ceil(2 * half / 2.0f));
    ASSERT_EQ(hills->transform.childCount(), n + 1);
    EXPECT_FALSE(hills->GetComponent<eng::SpriteRenderer>()->sprite);  // only the tiles draw
    // Tiles were laid from x = 0 one width apart; the view reaches left of 0,
    // so the first frame already brought the last tile round to the front.
    auto tile = [&](int i) -> eng::GameObject& { return hills->transform.GetChild(i)->gameObject(); };
    EXPECT_EQ(tile(0).name, "Hills" + std::to_string(n));
    EXPECT_NEAR(tile(0).transform.position().x, -2, 1e-4);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(tile(i + 1).name, "Hills" + std::to_string(i));
        EXPECT_NEAR(tile(i + 1).transform.position().x, 2.0f * float(i), 1e-4);
    }
    // Far to the right the front tile goes round to the end, one width past it.
    w.cam->transform.setPosition({40, 0, -10});
    for (int k = 0; k < 40; ++k) {
        const float lastX = tile(n).transform.position().x;
        eng::GameObject* front = &tile(0);
        const bool due = 40 + half > lastX + 1;
        w.engine.frames(1);
        if (!due) break;
        EXPECT_EQ(&tile(n), front);
        EXPECT_NEAR(front->transform.position().x, lastX + 2, 1e-4);
    }
    for (int i = 0; i < n; ++i)
        EXPECT_NEAR(tile(i + 1).transform.position().x - tile(i).transform.position().x, 2, 1e-4);
    EXPECT_GE(tile(n).transform.position().x + 1, 40 + half);
    EXPECT_LE(tile(0).transform.position().x - 1, 40 - half);
}

// The sun is one picture: it keeps to the sky at the parallax of its depth
// and is never repeated, however wide the view (the sky layer is). It starts
// at its share of the view's half-width and keeps that share when the view
// narrows or widens (a portrait window once left it off screen).
TEST(Backdrop, AFarObjectMovesWithItsDepthAndIsNeverRepeated) {
    BackdropWorld w;
    w.cam->transform.setPosition({10, 0, -10});
    eng::GameObject* sky = w.layer("Sky", 40);
    eng::GameObject* sun = w.layer("Sun", 40);
    sun->transform.setPosition({-0.5f, 4, 40});  // half way to the view's left edge
    auto* b = w.cam->AddComponent<game::BackgroundParalax>();
    b->levels = {sky};
    b->farObjects = {sun};
    w.engine.frames(1);
    const float half = w.camera->orthographicSize * w.camera->aspect();
    EXPECT_NEAR(sun->transform.position().x, 10 - 0.5f * half, 1e-4);
    EXPECT_EQ(sun->transform.childCount(), 0);
    EXPECT_TRUE(sun->GetComponent<eng::SpriteRenderer>()->sprite) << "it draws itself";
    w.cam->transform.setPosition({18, 0, -10});
    w.engine.frames(1);
    const float moved = 10 - 0.5f * half + 8 * 0.75f;
    EXPECT_NEAR(sun->transform.position().x, moved, 1e-4);
    EXPECT_NEAR(sun->transform.position().y, 4, 1e-5);
    // A view a third as wide again (zoomed out) has it a third farther out.
    w.camera->orthographicSize *= 1.5f;
    w.engine.frames(1);
    EXPECT_NEAR(sun->transform.position().x, moved - 0.5f * 0.5f * half, 1e-4);
}

TEST(Backdrop, FartherLayersTravelFartherWithTheCamera) {
    BackdropWorld w;
    eng::GameObject* near = w.layer("Near", 5);
    eng::GameObject* far = w.layer("Far", 40);
    auto* b = w.cam->AddComponent<game::BackgroundParalax>();
    b->levels = {near, far};
    w.engine.frames(1);
    w.cam->transform.setPosition({4, 0, -10});
    w.engine.frames(1);
    EXPECT_NEAR(near->transform.position().x, 0, 1e-5);  // not deeper than the camera: stays put
    EXPECT_NEAR(far->transform.position().x, 4 * 0.75f, 1e-4);
}

TEST(VisibilityCheck, SwitchesItsChildWithTheViewAndBack) {
    CameraWorld w;
    eng::GameObject* thing = w.engine.scene().CreateObject("Saw");
    eng::GameObject* look = w.engine.scene().CreateObject("Look", &thing->transform);
    thing->transform.setPosition({40, 0, 0});
    auto* v = thing->AddComponent<game::CameraVisibilityCheck>();
    v->child = look;
    v->howFarToHide = 2;
    w.engine.frames(1);
    EXPECT_FALSE(look->activeSelf());
    EXPECT_FALSE(v->isObjectActive);
    // Its 2-unit box touches the view's right edge once its centre is within 1 unit of it.
    const float edge = w.camera->orthographicSize * w.camera->aspect();
    thing->transform.setPosition({edge + 1.2f, 0, 0});
    w.engine.frames(1);
    EXPECT_FALSE(look->activeSelf());
    thing->transform.setPosition({edge + 0.9f, 0, 0});
    w.engine.frames(1);
    EXPECT_TRUE(look->activeSelf());
}

// Framed a little above the hero, and free to rise past the level's top by
// the HUD bar's share of the view, so the top row of a level is not hidden
// behind the bar; the floor's bound does not move.
TEST(FollowCamera, FramesAboveTheHeroAndClearsTheTopRowOfTheHudBar) {
    CameraWorld w;
    auto* level = w.engine.scene().CreateObject("Level");
    auto* map = level->AddComponent<eng::MapObject>();
    map->className = "map";
    map->size = {60, 14};
    auto* f = w.follow({20, 5, -10}, {}, {});
    f->lookUp = 1;
    f->topBand = 0.15f;
    const float size = w.camera->orthographicSize;
    struct Case {
        float heroY, cameraY;
    } cases[] = {
        {6, 7},                                // in the middle: one unit above him
        {0.5f, size},                          // on the floor: the view stops at the level's bottom
        {13.5f, 14 - size + 0.15f * 2 * size}, // at the top: the top row sits under the bar
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heroY);
        w.target->transform.setPosition({20, c.heroY, 0});
        w.seconds(2);
        EXPECT_NEAR(w.pos().y, c.cameraY, 0.01f);
    }
}

// The window of the desktop game can take any size at any moment. From the
// first frame after a resize the level camera keeps its rules: the hero in
// view and the view inside the level, also when he stands at the level's
// left wall (at 800x600 he once walked off screen there; at 608x1080 he was
// not on screen at all). A real window, on SDL's display-less driver.
TEST(FollowCamera, KeepsItsRulesAfterTheWindowIsResized) {
    WindowedLevel game(false);
    ASSERT_TRUE(game.hasWindow()) << "no window on the dummy video driver";
    eng::Engine& e = *game.engine;
    for (int i = 0; i < 120; ++i) e.step();
    auto* hero = e.scene().FindWithTag("Player");
    ASSERT_NE(hero, nullptr);
    const eng::MapObject* map = nullptr;
    for (auto* m : e.scene().FindObjectsOfType<eng::MapObject>())
        if (m->className == "map") map = m;
    ASSERT_NE(map, nullptr);

    auto expectRules = [&](const std::string& when) {
        SCOPED_TRACE(when);
        eng::Camera* cam = eng::Camera::main(e.scene());
        ASSERT_NE(cam, nullptr);
        const eng::Vec3 c = cam->transform().position();
        const float halfH = cam->orthographicSize, halfW = halfH * cam->aspect();
        const eng::Vec3 v = cam->WorldToViewportPoint(hero->transform.position() + eng::Vec3{0, 0.5f, 0});
        EXPECT_TRUE(v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1) << "hero at viewport " << v.x << ", " << v.y;
        EXPECT_GE(c.x - halfW, -1e-3f);
        EXPECT_LE(c.x + halfW, map->size.x + 1e-3f);
        EXPECT_GE(c.y - halfH, -1e-3f);
        // Above the level's top only as far as the HUD's bar covers.
        auto* follow = cam->GetComponent<FollowPlayer>();
        ASSERT_NE(follow, nullptr);
        EXPECT_LE(c.y + halfH, map->size.y + follow->topBand * 2 * halfH + 1e-3f);
        // The backdrop's sun shows at every aspect.
        auto* backdrop = cam->GetComponent<game::BackgroundParalax>();
        ASSERT_NE(backdrop, nullptr);
        ASSERT_EQ(backdrop->farObjects.size(), 1u);
        const float sun = cam->WorldToViewportPoint(backdrop->farObjects[0]->transform.position()).x;
        EXPECT_TRUE(sun > 0.1f && sun < 0.9f) << "sun at viewport x " << sun;
    };
    auto* pc = hero->GetComponent<PlayerController>();
    ASSERT_NE(pc, nullptr);
    for (auto [w, h] : {std::pair{800, 600}, {608, 1080}, {1920, 1080}, {2400, 1080}, {1280, 720}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        // He walks to the level's left wall and keeps pushing against it.
        pc->LeftPressed();
        for (int i = 0; i < 150; ++i) e.step();
        SDL_SetWindowSize(game.render->window(), w, h);
        e.step();
        ASSERT_EQ(eng::Screen::width(e), w);
        expectRules(size + ", at the wall, the first frame");
        for (int i = 0; i < 30; ++i) e.step();
        expectRules(size + ", at the wall, half a second later");
        pc->LeftRelease();
        // And out into the level.
        pc->RightPressed();
        for (int i = 0; i < 60; ++i) e.step();
        expectRules(size + ", walking right");
        pc->RightRelease();
    }
}

// F11 and Alt+Enter switch a real window to the whole screen and back, and
// the level is laid out for the new size from the frame it shows: the HUD's
// pause button in the top-right corner, the camera's aspect that of the
// window. Runs on SDL's display-less driver, or on the one given (x11 under
// Xvfb, with no window manager).
TEST(FollowCamera, FullScreenKeysLayTheLevelOutAgainAtOnce) {
    WindowedLevel game(true, 800, 600);
    ASSERT_TRUE(game.hasWindow()) << "no window";
    eng::Engine& e = *game.engine;
    for (int i = 0; i < 30; ++i) e.step();
    auto* hud = e.scene().FindObjectOfType<game::GameUI>();
    ASSERT_NE(hud, nullptr);
    eng::Transform* pause = hud->transform().Find("Canvas/TopElements/Pause");
    ASSERT_NE(pause, nullptr);
    auto press = [](SDL_Keycode key, Uint16 mod) {
        SDL_Event ev{};
        ev.type = SDL_KEYDOWN;
        ev.key.state = SDL_PRESSED;
        ev.key.keysym.sym = key;
        ev.key.keysym.mod = mod;
        SDL_PushEvent(&ev);
    };
    struct Case {
        const char* what;
        SDL_Keycode key;
        Uint16 mod;
    };
    for (const Case& c : {Case{"F11", SDLK_F11, KMOD_NONE}, Case{"Alt+Enter", SDLK_RETURN, KMOD_LALT},
                          Case{"F11 again", SDLK_F11, KMOD_NONE}, Case{"Alt+Enter again", SDLK_RETURN, KMOD_LALT}}) {
        SCOPED_TRACE(c.what);
        const int before = eng::Screen::width(e) * 100000 + eng::Screen::height(e);
        press(c.key, c.mod);
        // The window system takes its moment; the layout may not.
        int frames = 0;
        do e.step();
        while (eng::Screen::width(e) * 100000 + eng::Screen::height(e) == before && ++frames < 120);
        ASSERT_NE(eng::Screen::width(e) * 100000 + eng::Screen::height(e), before) << "the window kept its size";
        const float w = float(eng::Screen::width(e)), h = float(eng::Screen::height(e));
        const float k = std::min(w / 1920, h / 1080);
        const eng::Rect r = pause->gameObject().GetComponent<eng::RectTransform>()->worldRect();
        EXPECT_NEAR(r.xMax(), w - 26 * k, 2) << "pause keeps its corner, " << w << "x" << h;
        EXPECT_NEAR(r.yMax(), h - 13 * k, 2);
        ASSERT_NE(eng::Camera::main(e.scene()), nullptr);
        EXPECT_NEAR(eng::Camera::main(e.scene())->aspect(), w / h, 1e-3f);
    }
}
