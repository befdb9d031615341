// The hero's body as the player sees it: his drawn picture stays out of the
// walls and blocks he runs and jumps against, and his colliders neither sink
// into nor catch on any kind of slope, whichever way he goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/render/Camera.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "player/HeroWorld.hpp"

using herotest::Cell;
using herotest::HeroWorld;

namespace {

constexpr uint32_t kClear = 0xFF000000u;  // the camera's black; only the hero draws

// A fixed camera over the wall (HeroWorld draws no ground, so every lit
// pixel is the hero's).
eng::Camera* watch(HeroWorld& w, eng::Vec2 at) {
    eng::GameObject* o = w.scene().CreateObject("Main Camera");
    o->tag = "MainCamera";
    o->transform.setPosition({at.x, at.y, -10});
    auto* cam = o->AddComponent<eng::Camera>();
    cam->orthographicSize = 3;  // 720 px high: 120 px a unit
    cam->backgroundColor = {0, 0, 0, 1};
    return cam;
}

// World x of the hero's leftmost and rightmost pixel drawn in the last frame
// between heights y0 and y1 (the rows a tile's face spans).
struct Drawn {
    float left = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest();
    bool any() const { return right >= left; }
};

Drawn drawnHero(HeroWorld& w, const eng::Camera& cam, float y0, float y1) {
    eng::Renderer* r = eng::Renderer::of(*w.engine);
    const std::vector<uint32_t> px = r->readPixels();
    const int width = r->width(), height = r->height();
    // Pixels to world units from two known points (rows count downwards).
    const eng::Vec2 origin = cam.worldToPixel({0, 0});
    const float perUnit = cam.worldToPixel({1, 0}).x - origin.x;
    const int rowTop = std::max(0, int(std::ceil(origin.y - y1 * perUnit)));
    const int rowBottom = std::min(height, int(std::floor(origin.y - y0 * perUnit)));
    const float x0 = origin.x;
    Drawn d;
    for (int y = rowTop; y < rowBottom; ++y)
        for (int x = 0; x < width; ++x)
            if ((px[size_t(y) * size_t(width) + size_t(x)] | 0xFF000000u) != kClear) {
                d.left = std::min(d.left, (float(x) - x0) / perUnit);
                d.right = std::max(d.right, (float(x) + 1 - x0) / perUnit);
            }
    return d;
}

// Unit cells with their lower-left corners at (x, y) for x0 <= x < x1, y0 <= y < y1.
void block(std::vector<Cell>& cells, int x0, int x1, int y0, int y1) {
    for (int x = x0; x < x1; ++x)
        for (int y = y0; y < y1; ++y)
            cells.push_back({{float(x), float(y)}, {float(x + 1), float(y)}, {float(x + 1), float(y + 1)},
                             {float(x), float(y + 1)}});
}

void quiet(HeroWorld& w) {
    // Dust puffs draw beside his feet; only his own picture is measured.
    w.pc->dustWalkingPrifab = {};
    w.pc->dustLandingPrifab = {};
    w.pc->dustJumpPrifab = {};
}

struct WallCase {
    const char* name;
    int dir;         // +1 runs right, -1 left
    int blockBottom; // 0: a wall from the floor up; above it, a block side he jumps against
    bool jump;
};

class HeroAgainst : public ::testing::TestWithParam<WallCase> {};

// He runs (and jumps) into the side of a wall or a block and keeps pressing:
// in every pose on the way no drawn pixel of his lies inside the tile.
TEST_P(HeroAgainst, AWallOrBlockSideHisPictureStaysOutOfTheTiles) {
    const WallCase c = GetParam();
    HeroWorld w;
    std::vector<Cell> cells;
    HeroWorld::row(cells, -20, 20, 0);
    // The face he meets is at x = 3 going right, x = -3 going left.
    const int x0 = c.dir > 0 ? 3 : -6;
    const int top = c.blockBottom + (c.blockBottom == 0 ? 6 : 3);
    block(cells, x0, x0 + 3, c.blockBottom, top);
    const float measuredTop = float(top) - 0.05f;  // not his feet standing on it
    w.ground(cells);
    const float face = c.dir > 0 ? 3.0f : -3.0f;
    eng::Camera* cam = watch(w, {face, 2.5f});
    // At a block he jumps on the run from a little way off, so he rises into its side.
    const float start = c.blockBottom == 0 ? 0.0f : face - float(c.dir) * 2.0f;
    w.standingHero({start, 0.5f});
    quiet(w);
    if (c.dir > 0) w.pc->RightPressed(); else w.pc->LeftPressed();
    const int jumpAt = c.blockBottom == 0 ? 40 : 3;
    float worst = -10;  // how far his picture reaches past the face into the tile
    int seen = 0;
    std::string worstPose;
    for (int frame = 0; frame < 150; ++frame) {
        if (c.jump && frame == jumpAt) w.pc->JumpPressed();
        if (c.jump && frame == jumpAt + 20) w.pc->JumpRelease();
        w.frames(1);
        // Once he has slid down the side and run on under the block, its
        // underside is a ceiling over him, not the face measured here.
        if ((face - w.pos().x) * float(c.dir) < 0.2f) continue;
        const Drawn d = drawnHero(w, *cam, float(c.blockBottom), measuredTop);
        if (!d.any()) continue;
        ++seen;
        const float past = c.dir > 0 ? d.right - face : face - d.left;
        if (past > worst) {
            worst = past;
            worstPose = w.hero->GetComponent<eng::SpriteRenderer>()->sprite.path();
        }
    }
    ASSERT_GT(seen, c.blockBottom == 0 ? 100 : 5) << "he stays in view";
    // Pressed against it: his picture meets the face, a pixel's rounding aside.
    EXPECT_LE(worst, 0.02f) << c.name << ", drawn as " << worstPose;
    EXPECT_GE(worst, -0.1f) << c.name << ": he reached the face";
}

INSTANTIATE_TEST_SUITE_P(Faces, HeroAgainst,
                         ::testing::Values(WallCase{"RunRightIntoAWall", 1, 0, false},
                                           WallCase{"RunLeftIntoAWall", -1, 0, false},
                                           WallCase{"JumpRightUpAWall", 1, 0, true},
                                           WallCase{"JumpLeftUpAWall", -1, 0, true},
                                           WallCase{"JumpRightIntoABlockSide", 1, 2, true},
                                           WallCase{"JumpLeftIntoABlockSide", -1, 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Ground with a hill: flat, a slope up over four cells, a plateau, a slope
// down over four cells, flat again. `rise` per cell: 1 is 45°, 0.5 the gentle kind.
struct Hill {
    float rise;
    float upFrom = 2, top = 6, downFrom = 9, downTo = 13;
    float surface(float x) const {
        if (x <= upFrom || x >= downTo) return 0;
        if (x < top) return (x - upFrom) * rise;
        if (x <= downFrom) return 4 * rise;
        return (downTo - x) * rise;
    }
};

Hill hillWorld(HeroWorld& w, float rise) {
    Hill h{rise};
    std::vector<Cell> cells;
    HeroWorld::row(cells, -20, 2, 0);
    for (int i = 0; i < 4; ++i) {
        const float x = 2.0f + float(i), y0 = float(i) * rise;
        cells.push_back({{x, -1}, {x + 1, -1}, {x + 1, y0 + rise}, {x, y0}});
    }
    HeroWorld::row(cells, 6, 9, 4 * rise);
    for (int i = 0; i < 4; ++i) {
        const float x = 9.0f + float(i), y0 = (4 - float(i)) * rise;
        cells.push_back({{x, -1}, {x + 1, -1}, {x + 1, y0 - rise}, {x, y0}});
    }
    HeroWorld::row(cells, 13, 30, 0);
    w.ground(cells);
    return h;
}

class HeroOverAHill : public ::testing::TestWithParam<float> {};

// He runs over the hill one way and back the other, up and down both slopes,
// without being held up on them and without his feet sinking into them; and
// he stands still on each slope where he lets go.
TEST_P(HeroOverAHill, RunsUpAndDownEachSlopeBothWaysAndStandsOnIt) {
    const float rise = GetParam();
    HeroWorld w;
    const Hill hill = hillWorld(w, rise);
    w.standingHero({0, 0.5f});
    quiet(w);
    auto run = [&](int dir, float to) {
        if (dir > 0) w.pc->RightPressed(); else w.pc->LeftPressed();
        float sunk = 0;
        int frames = 0;
        while ((to - w.pos().x) * float(dir) > 0 && frames < 600) {
            w.frames(1);
            ++frames;
            sunk = std::max(sunk, hill.surface(w.pos().x) - w.pos().y);
        }
        if (dir > 0) w.pc->RightRelease(); else w.pc->LeftRelease();
        EXPECT_LT(frames, 250) << "rise " << rise << " dir " << dir << ": held up on the way to " << to;
        EXPECT_LT(sunk, 0.1f) << "rise " << rise << " dir " << dir;
    };
    run(+1, 16);
    run(-1, -2);
    // Standing on each slope: let go half way up it and he stays put, on it.
    for (float at : {hill.upFrom + 2, hill.downFrom + 2}) {
        run(+1, at);
        w.frames(30);
        const eng::Vec3 stopped = w.pos();
        EXPECT_TRUE(w.pc->isOnGround) << "rise " << rise << " at " << at;
        EXPECT_GT(stopped.y, hill.surface(stopped.x) - 0.1f) << "rise " << rise << " at " << at;
        w.seconds(1);
        EXPECT_NEAR(w.pos().x, stopped.x, 0.05f) << "rise " << rise << " at " << at;
        run(-1, -2);
    }
}

INSTANTIATE_TEST_SUITE_P(Slopes, HeroOverAHill, ::testing::Values(0.5f, 1.0f),
                         [](const auto& info) { return info.param == 1.0f ? std::string("Steep") : std::string("Gentle"); });

}  // namespace
