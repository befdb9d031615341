// The four pet guides on their figures in a bare scene: pointing at their
// target, finishing when it is dealt with, and not available without one.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/Engine.hpp"
#include "engine/core/Scene.hpp"
#include "game/level/Chest.hpp"
#include "game/level/Key.hpp"
#include "game/level/SecretAreaTileMap.hpp"
#include "game/pets/Pet.hpp"
#include "game/pets/PetHelp.hpp"
#include "support/TestEngine.hpp"

namespace {

// One row per guide. target runs before the figure is placed, dealtWith once the guide is
// pointing.
struct Guide {
    const char* figure;                                 // the pet's level template
    std::function<eng::GameObject*(eng::Scene&)> target;  // puts the target in the level
    std::function<void(eng::Scene&)> dealtWith;
    bool finishes;  // the door guide never does
};

// The object gets the tag as its name too. The EntrancePoint row sets no tag, so that guide has
// just the name to go by.
eng::GameObject* Tagged(eng::Scene& s, const char* tag) {
    eng::GameObject* o = s.CreateObject(tag);
    o->tag = tag;
    return o;
}

const Guide kGuides[] = {
    {"prefabs/pets/BiscuitLevel.json", [](eng::Scene& s) { return Tagged(s, "Key"); },
     [](eng::Scene&) { game::Key::PlayerCollectKey.Raise(); }, true},
    {"prefabs/pets/GlintLevel.json", [](eng::Scene& s) { return Tagged(s, "Chest"); },
     [](eng::Scene&) { game::Chest::PlayerCollectChest.Raise(); }, true},
    {"prefabs/pets/DigbyLevel.json", [](eng::Scene& s) { return s.CreateObject("EntrancePoint"); },
     [](eng::Scene&) { game::SecretAreaTileMap::PlayerFindSecretArea.Raise(); }, true},
    {"prefabs/pets/HootLevel.json", [](eng::Scene& s) { return Tagged(s, "DoorContainer"); },
     [](eng::Scene&) {
         // Raises two of the events that end other guides, to show that the door guide reacts to
         // neither.
         game::Key::PlayerCollectKey.Raise();
         game::Chest::PlayerCollectChest.Raise();
     },
     false},
};

class Guides : public testing::TestWithParam<Guide> {
protected:
    test::TestEngine engine;
    eng::GameObject* figure = nullptr;

    // A target has to be in the scene before this call: two frames later a guide without one
    // already shows NotAvailable.
    void place() {
        figure = engine.scene().Instantiate(eng::PrefabRef{engine->assets().prefab(GetParam().figure)}, eng::Vec3{1, 1, 0},
                                            eng::Quat{});
        engine.frames(2);
    }
    // Looks the guide up afresh on each call and treats one that is being destroyed as gone, so
    // callers never hold a stale pointer through it.
    eng::GameObject* guide() {
        eng::Transform* t = figure->transform.Find("Guide");
        return t && !t->gameObject().isDestroying() ? &t->gameObject() : nullptr;
    }
    bool shown(const char* child) {
        eng::GameObject* g = guide();
        eng::Transform* t = g ? g->transform.Find(child) : nullptr;
        return t && t->gameObject().activeInHierarchy();
    }
    void seconds(double s) { engine.frames(int(s * 60 + 0.5)); }
};

}  // namespace

TEST_P(Guides, PointsAtItsTargetAndEndsWhenItIsDealtWith) {
    eng::GameObject* target = GetParam().target(engine.scene());
    // The figure stands at (1, 1), so the offset is (3, 4) and the angle atan2(4, 3), about 53.13
    // degrees.
    target->transform.setPosition({4, 5, 0});  // up and to the right: 53.13 degrees
    place();
    ASSERT_TRUE(guide());
    eng::GameObject* arrow = &guide()->transform.Find("Arrow")->gameObject();
    EXPECT_NEAR(arrow->transform.eulerAngles().z, 53.13, 0.5);
    // Facing left, the arrow still points at the target.
    figure->GetComponent<game::Pet>()->FlipPet(false);
    // Seen from (1, 1) the direction is now (0, -1). The arrow's right vector is compared instead
    // of an Euler angle, because a turned parent can give the same direction with other angles.
    target->transform.setPosition({1, -3, 0});  // straight down
    engine.frames(3);
    eng::Vec3 dir = arrow->transform.right();
    EXPECT_NEAR(dir.x, 0, 0.02);
    EXPECT_NEAR(dir.y, -1, 0.02);

    GetParam().dealtWith(engine.scene());
    // Early enough to catch the Finished icon while the guide still exists; after the further 1.2
    // s below it must be gone.
    seconds(0.3);
    if (!GetParam().finishes) {
        // 3.3 s in total, more than twice the 1.5 s in which the other guides finish and
        // disappear.
        seconds(3);
        ASSERT_TRUE(guide()) << "the door guide points on";
        EXPECT_TRUE(shown("Arrow"));
        return;
    }
    EXPECT_TRUE(shown("Finished"));
    EXPECT_FALSE(shown("Arrow"));
    // The icon reads the right way round on the turned figure.
    eng::Vec3 icon = guide()->transform.Find("Finished")->right();
    EXPECT_NEAR(icon.x, 1, 0.02);
    seconds(1.2);
    EXPECT_FALSE(guide()) << "the guide removes itself after its transition";
    // A handler still registered for the removed guide would run here on a destroyed object.
    GetParam().dealtWith(engine.scene());  // raised again after removal: nothing happens
    engine.frames(2);
    EXPECT_TRUE(figure);
}

// With nothing to point at, the guide goes straight to NotAvailable without showing the arrow, and
// is gone within 1.5 s.
TEST_P(Guides, WithoutATargetItShowsNotAvailableAndGoes) {
    place();
    ASSERT_TRUE(guide());
    EXPECT_TRUE(shown("NotAvailable"));
    EXPECT_FALSE(shown("Arrow"));
    seconds(1.5);
    EXPECT_FALSE(guide());
}

INSTANTIATE_TEST_SUITE_P(Each, Guides, testing::ValuesIn(kGuides), [](const testing::TestParamInfo<Guide>& i) {
    std::string f = i.param.figure;
    // Takes the part between the last slash and "Level.json", so "prefabs/pets/BiscuitLevel.json"
    // gives "Biscuit". GoogleTest allows no slashes or dots in a parameter name, so the whole path
    // would not do.
    return f.substr(f.rfind('/') + 1, f.find("Level.json") - f.rfind('/') - 1);
});
