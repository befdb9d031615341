#pragma once
// The shops and the upgrades dialog on the shipped data, headless: a saved
// wallet to start from, taps on their real buttons and cards, the records
// read back from disk.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/anim/Animator.hpp"
#include "engine/core/Engine.hpp"
#include "engine/platform/Analytics.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/SaveFileSystem.hpp"
#include "game/ui/level/ToastMessage.hpp"
#include "support/TestEngine.hpp"

namespace shoptest {

class ShopTest : public ::testing::Test {
protected:
    test::TestEngine engine;
    std::shared_ptr<eng::MemoryAnalytics> analytics = std::make_shared<eng::MemoryAnalytics>();

    void SetUp() override {
        GameManager::Reset();
        SaveFileSystem::SetDataPath(engine.dataDir());
        SaveFileSystem::SetSyncMode(eng::SyncMode::Immediate);
        engine->provide<eng::AnalyticsService>(analytics);
    }
    void TearDown() override { GameManager::Reset(); }

    eng::PrefabRef prefab(const char* path) { return eng::PrefabRef{engine->assets().prefab(path)}; }
    void seconds(double s) { engine.frames(int(s * 60 + 0.5)); }

    void saveWallet(int coins, int shields = 0) {
        PlayerData p = SaveFileSystem::LoadPlayerData();
        p.coins = coins;
        p.numPowerUpShield = shields;
        SaveFileSystem::SavePlayerData(p);
    }

    // A finger on the middle of an object of the user interface.
    void tap(eng::GameObject& o, int finger = 1) {
        auto* ui = eng::UiSystem::of(*engine);
        auto* rt = o.GetComponent<eng::RectTransform>();
        ASSERT_NE(rt, nullptr) << o.name;
        rt->syncChain();
        eng::Rect r = rt->worldRect();
        eng::Vec2 screen = eng::UiSystem::screenSizeOf(*engine);
        eng::Vec2 p{r.center().x, screen.y - r.center().y};
        ui->pointerDown(finger, p, false);
        ui->pointerUp(finger, p, false);
    }
    eng::GameObject& child(eng::Component& c, const std::string& path) {
        eng::Transform* t = c.transform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->gameObject() : c.gameObject();
    }
    std::string textOf(eng::GameObject& o, const std::string& path) {
        eng::Transform* t = o.transform.Find(path);
        auto* text = t ? t->gameObject().GetComponent<eng::Text>() : nullptr;
        return text ? text->text : "<none>";
    }
    // The newest toast's message, or "" with none on show.
    std::string lastToast() {
        std::string last;
        for (auto* t : engine.scene().FindObjectsOfType<game::ToastMessage>())
            if (t->messageText) last = t->messageText->text;
        return last;
    }
    int purchasesLogged(const std::string& item) {
        int n = 0;
        for (const auto& e : analytics->events) {
            if (e.name != "Item_Purchased") continue;
            for (const auto& p : e.parameters)
                if (p.key == "item_name" && std::get<std::string>(p.value) == item) ++n;
        }
        return n;
    }
    // A picture of the screen for a person to look at, when SHOP_SCREENSHOTS names a folder.
    void screenshot(const std::string& name) {
        const char* dir = std::getenv("SHOP_SCREENSHOTS");
        if (!dir) return;
        auto* render = engine->system<eng::RenderSystem>();
        if (!render) return;
        render->drawFrame();
        render->renderer().saveScreenshot(std::string(dir) + "/" + name + ".png");
    }
};

}  // namespace shoptest
