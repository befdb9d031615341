/*
 * Runs a scripted hero over the shipped showcase map, one platform kind at a time, and then checks
 * that the map's special objects work with the HUD. Demo loads the scene, finds the player and
 * counts lost lives; its helpers place him, step frames until a condition holds and walk him to
 * the right. Each crossing pairs a start and a goal with a script that waits on the live state of
 * the platform instead of on fixed times. Every crossing gets a fresh Demo, so platform phases and
 * lost lives do not carry over.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Scene.hpp"
#include "game/core/GameManager.hpp"
#include "game/level/CirclePlatform.hpp"
#include "game/level/HiddenBlock.hpp"
#include "game/level/HorizontalPlatform.hpp"
#include "game/level/SecretAreaTileMap.hpp"
#include "game/level/VerticalPlatform.hpp"
#include "game/level/Vulcano.hpp"
#include "game/level/WoodenSpikes.hpp"
#include "game/player/Player.hpp"
#include "game/player/PlayerController.hpp"
#include "game/player/PlayerEnemyCollision.hpp"
#include "game/level/FallZone.hpp"
#include "game/ui/level/GameUI.hpp"
#include "support/TestEngine.hpp"

// The showcase map of blocks and platforms as shipped. Its ground is at
// y = 5, the high ledge past the lift at y = 9.
namespace {

struct Demo {
    test::TestEngine e;
    game::Player* player = nullptr;
    game::PlayerController* pc = nullptr;
    int lost = 0;

    Demo() {
        // GameManager keeps static state that outlives a Demo, so it is reset before the scene
        // loads and again in the destructor.
        GameManager::Reset();
        e->loadSceneNow("Demo_Objects");
        e.frames(2);
        player = game::Player::Instance;
        pc = player ? player->GetComponent<game::PlayerController>() : nullptr;
        // The two events share a name but belong to different classes, one for enemy hits and one
        // for falls. Either adds to lost, so 0 means neither happened. The lambdas capture this,
        // so they must not outlive the Demo.
        subscriptions += game::PlayerEnemyCollision::PlayerLostLife.Listen([this] { ++lost; });
        subscriptions += game::FallZone::PlayerLostLife.Listen([this] { ++lost; });
    }
    ~Demo() {
        subscriptions.clear();
        GameManager::Reset();
    }
    eng::Vec3 pos() const { return player->transform().position(); }
    eng::Subscriptions subscriptions;
    void placeHero(eng::Vec2 at) {
        // Detached first, because a platform can have him as its child and would carry him off the
        // new spot. The twenty frames after the move let him drop and settle.
        player->transform().SetParent(nullptr, true);
        player->transform().setPosition({at.x, at.y, 0});
        e.frames(20);
    }
    // Frames until `done` holds, at most `seconds`; false if it never did.
    bool until(const std::function<bool()>& done, float seconds) {
        // The condition is tested before each frame and once more after the last, so one that
        // already holds costs no frame. A limit of 1 second is 60 frames.
        for (int i = 0; i < int(seconds * 60); ++i) {
            if (done()) return true;
            e.frames(1);
        }
        return done();
    }
    template <class T>
    T* nearest(float x) {
        // Stays null when the scene has no such object; on equal distance the first one found is
        // kept.
        T* best = nullptr;
        for (T* c : e.scene().FindObjectsOfType<T>())
            if (!best || std::abs(c->transform().position().x - x) < std::abs(best->transform().position().x - x))
                best = c;
        return best;
    }
    void walkTo(float x, float seconds = 4) {
        pc->RightPressed();
        // The result is ignored: on a timeout the button is just released, and the caller's later
        // checks show that he did not arrive. It only walks right, so x must lie ahead of him.
        until([&] { return pos().x >= x; }, seconds);
        pc->RightRelease();
    }
};

struct Crossing {
    const char* what;
    float start, startY;  // where the hero waits, on the near side
    float farSide, endY;  // past this x he made it, standing at this height
    // A failed ASSERT in here leaves only this function; the test body still goes on to its final
    // position checks.
    std::function<void(Demo&)> cross;
};

const Crossing kCrossings[] = {
    {"breaking blocks", 19, 5, 28, 5, [](Demo& d) { d.walkTo(28); }},
    {"conveyors", 37, 5, 46, 5, [](Demo& d) { d.walkTo(46); }},
    {"wood platforms", 46, 5, 55, 5, [](Demo& d) { d.walkTo(55); }},
    {"wooden spikes", 55, 5, 64, 5,
     [](Demo& d) {
         auto* spikes = d.nearest<game::WoodenSpikes>(58);
         // Seeing the spikes up first makes the next sinking a fresh one. Spikes found already
         // down could rise while he is halfway across.
         ASSERT_TRUE(d.until([&] { return spikes->isSpikeUp; }, 5));
         ASSERT_TRUE(d.until([&] { return !spikes->isSpikeUp; }, 5));  // just sunk: two seconds to cross
         d.walkTo(64);
     }},
    {"moving platform", 64.5f, 5, 76, 5,
     [](Demo& d) {
         auto* p = d.nearest<game::HorizontalPlatform>(70);
         // Waits until the platform has come back to the near side, so that the walk to x = 67
         // ends on it and not in the gap.
         ASSERT_TRUE(d.until([&] { return p->transform().position().x < 67.3f; }, 12));
         d.walkTo(67);
         ASSERT_TRUE(d.until([&] { return p->isPlayerOnThisPlatform; }, 1));
         ASSERT_TRUE(d.until([&] { return p->transform().position().x > 72.8f; }, 6));  // riding, standing still
         d.walkTo(76);
     }},
    {"lift", 77.5f, 5, 82, 9,
     [](Demo& d) {
         auto* lift = d.nearest<game::VerticalPlatform>(79);
         // It sinks below the ground and rises above the ledge: he steps down onto it and off it.
         ASSERT_TRUE(d.until([&] { return !lift->moveUp && lift->transform().position().y < 4.8f; }, 8));
         d.walkTo(79);
         ASSERT_TRUE(d.until([&] { return d.pc->groundType == game::PlayerController::PlayerGroundType::PLATFORM_VERTICAL; }, 1));
         ASSERT_TRUE(d.until([&] { return lift->transform().position().y > 9.3f; }, 6));
         d.walkTo(82);
     }},
    {"circling platform", 83, 9, 93.5f, 9,
     [](Demo& d) {
         auto* p = d.nearest<game::CirclePlatform>(88);
         const float pi = 3.14159265f;
         // Angles are in radians: the window runs from about 2.79 to 3.09, just short of half a
         // turn, where the platform is on the near side.
         ASSERT_TRUE(d.until([&] { return p->angle > pi - 0.35f && p->angle < pi - 0.05f; }, 10));
         d.walkTo(85, 1);
         // Being the platform's child is what carries him while he stands still, so the ride is
         // only awaited once that holds.
         ASSERT_TRUE(d.until([&] { return d.player->transform().parent() == &p->transform(); }, 1));
         ASSERT_TRUE(d.until([&] { return p->angle > 2 * pi - 0.3f; }, 6));  // carried under, to the far side
         d.walkTo(93.5f);
     }},
};

}  // namespace

TEST(DemoObjects, AScriptedRunOverEachPlatformKindEndsOnTheFarSide) {
    for (const auto& c : kCrossings) {
        SCOPED_TRACE(c.what);
        Demo d;
        ASSERT_NE(d.pc, nullptr);
        d.placeHero({c.start, c.startY + 0.1f});
        c.cross(d);
        // Half a second to come to rest, so that height and grounding are not read in mid-step.
        d.e.frames(30);
        EXPECT_GE(d.pos().x, c.farSide);
        EXPECT_NEAR(d.pos().y, c.endY, 0.1f);
        EXPECT_TRUE(d.pc->isOnGround);
        EXPECT_EQ(d.lost, 0);
    }
}

TEST(DemoObjects, HasOneOfEachObjectAndTheHudKnowsItsSecretArea) {
    Demo d;
    auto& s = d.e.scene();
    EXPECT_FALSE(s.FindObjectsOfType<game::HiddenBlock>().empty());
    EXPECT_NE(s.FindObjectOfType<game::Vulcano>(), nullptr);
    EXPECT_NE(s.FindObjectOfType<game::SecretAreaTileMap>(), nullptr);
    EXPECT_NE(s.FindObjectOfType<game::CirclePlatform>(), nullptr);
    auto* hud = s.FindObjectOfType<game::GameUI>();
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->attempt->isSecretAreaOnLevel);
    // The power-up shows every hidden block as an outline.
    hud->attempt->playerData.numPowerUpHiddenBlock = 1;
    hud->OnUseHiddenBlockClick();
    for (auto* block : s.FindObjectsOfType<game::HiddenBlock>())
        EXPECT_EQ(block->currentBlockState, game::HiddenBlock::BlockState::EMPTY);
    // Walking into the cover finds it.
    d.placeHero({28, 5.1f});
    d.walkTo(31, 2);
    // A second for the cover to fade and be destroyed after the touch.
    d.e.frames(60);
    EXPECT_TRUE(hud->attempt->isSecretAreaOpened);
    EXPECT_EQ(s.FindObjectOfType<game::SecretAreaTileMap>(), nullptr);
}


