#pragma once
// A headless engine on the shipped data with a canvas to open dialogs on and
// saves written at once; the game state starts afresh for every test.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/SaveFileSystem.hpp"
#include "support/TestEngine.hpp"

namespace cardstest {

class CardsTest : public ::testing::Test {
protected:
    test::TestEngine engine;

    void SetUp() override {
        GameManager::Reset();
        SaveFileSystem::SetDataPath(engine.dataDir());
        SaveFileSystem::SetSyncMode(eng::SyncMode::Immediate);
        eng::UiSystem::of(*engine)->setScreenSize(eng::Vec2{1920, 1080});
    }
    void TearDown() override { GameManager::Reset(); }

    // The engine is stepped at 60 frames a second. Adding 0.5 before the cut rounds to the nearest
    // frame, so 0.7 s gives 42 frames even if the product lands just under.
    void seconds(double s) { engine.frames(int(s * 60 + 0.5)); }
    eng::DateTime now() { return eng::DateTime::Now(engine->clock()); }

    eng::Transform& canvas() {
        eng::GameObject* c = engine.scene().Find("Canvas");
        if (!c) {
            c = engine.scene().CreateObject("Canvas");
            c->AddComponent<eng::Canvas>();
        }
        return c->transform;
    }

    static eng::GameObject* child(eng::GameObject& o, const std::string& path) {
        eng::Transform* t = o.transform.Find(path);
        return t ? &t->gameObject() : nullptr;
    }
    static std::string textOf(eng::GameObject& o, const std::string& path) {
        eng::GameObject* c = child(o, path);
        auto* t = c ? c->GetComponent<eng::Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    static bool shown(eng::GameObject& o, const std::string& path) {
        eng::GameObject* c = child(o, path);
        return c && c->activeInHierarchy();
    }

    // A finger on the middle of a user-interface object.
    void tap(eng::GameObject& o) {
        auto* ui = eng::UiSystem::of(*engine);
        eng::Rect r = o.GetComponent<eng::RectTransform>()->worldRect();
        eng::Vec2 screen = eng::UiSystem::screenSizeOf(*engine);
        // World y grows upwards and pointer y downwards, so y is flipped: a centre at world y 1000
        // is pressed at 80.
        eng::Vec2 p{r.center().x, screen.y - r.center().y};
        ui->pointerDown(1, p, false);
        engine.frames(1);
        ui->pointerUp(1, p, false);
        engine.frames(1);
    }
};

}  // namespace cardstest
