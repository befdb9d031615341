/*
 * Lets UI tests build objects from JSON text, press them and read back what their controls called.
 * The engine is constructed with the Recorder component registered; SetUp then fetches the
 * UiSystem and sets the screen size, and the helpers work through that one engine and ui pointer.
 * A test can build a tree, reach a child by its path, tap it and check the Recorder's fields.
 */
#pragma once
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Registry.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Layout.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSystem.hpp"
#include "support/TestEngine.hpp"

namespace uitest {

// Records what the controls call by name from data.
class Recorder : public eng::Component {
public:
    int clicks = 0;
    int added = 0;
    // Starts at -1 so that a call with 0 can be told from no call.
    float lastValue = -1;
    std::string lastWord;
    void Clicked() { ++clicks; }
    void Add(int n) { added += n; }
    void Value(float v) { lastValue = v; }
    void Say(std::string w) { lastWord = std::move(w); }
    static void Fields(eng::FieldSet& f) {
        f.method("Clicked", &Recorder::Clicked).method("Add", &Recorder::Add).method("Value", &Recorder::Value);
        f.method("Say", &Recorder::Say);
    }
};

inline void addRecorder(eng::ComponentRegistry& components) { components.add<Recorder>("Recorder"); }

// A headless engine on the shipped data with the screen set to a size.
class UiTest : public ::testing::Test {
protected:
    test::TestEngine engine{test::withComponents(addRecorder)};
    eng::UiSystem* ui = nullptr;

    void SetUp() override {
        ui = eng::UiSystem::of(*engine);
        // A fatal check leaves SetUp here, so a null ui never reaches screen().
        ASSERT_NE(ui, nullptr);
        screen(1920, 1080);
    }
    void screen(float w, float h) { ui->setScreenSize(eng::Vec2{w, h}); }
    eng::GameObject* build(const std::string& json) {
        eng::GameObject* o = engine->buildObject(nlohmann::json::parse(json), "test");
        // Lays out at once, without a frame step, so centreOf has finished rectangles to read.
        ui->layoutAll();
        return o;
    }
    eng::GameObject& find(eng::GameObject* root, const std::string& path) {
        eng::Transform* t = root->transform.Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t->gameObject();
    }
    template <class T>
    T* get(eng::GameObject* root, const std::string& path) {
        return find(root, path).GetComponent<T>();
    }
    // The centre of an object on screen, top-left origin (where a finger would go).
    eng::Vec2 centreOf(eng::GameObject& o) {
        eng::Rect r = o.GetComponent<eng::RectTransform>()->worldRect();
        auto s = eng::UiSystem::screenSizeOf(*engine);
        // Flips y: on a 1080 high screen a centre at 200 becomes 880.
        return {r.center().x, s.y - r.center().y};
    }
    void tap(eng::GameObject& o, int id = 0) {
        // Taken once, so press and release share a point even if the press moves the object.
        auto p = centreOf(o);
        ui->pointerDown(id, p, id == 0);
        ui->pointerUp(id, p, id == 0);
    }
};

}  // namespace uitest
