// libFuzzer target for the scene and template loader: a scene file
// ({ "objects": [...] }) or a template (one object tree) is built in the
// game's engine and runs a frame, or is a load error naming the file.
#include <nlohmann/json.hpp>

#include "engine/core/Error.hpp"
#include "engine/core/Log.hpp"
#include "tools/fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::Scratch scratch("scene");
    // Never destroyed: at exit the statics it would still use are already gone.
    static eng::Engine* engine = [] {
        eng::log::setSink([](eng::LogLevel, std::string_view) {});
        fuzz::mirrorData(scratch.path(), "scenes");
        fuzz::fs::create_directories(scratch.path() / "saves");
        return fuzz::gameEngine(scratch.path(), scratch.path() / "saves").release();
    }();
    const std::string relative = "scenes/FuzzScene.json";
    fuzz::writeFile(scratch.path() / relative, data, size);
    engine->assets().forget(relative);
    try {
        const auto& doc = engine->assets().json(relative);
        if (doc.is_object() && !doc.contains("objects")) {
            engine->loadSceneNow("FuzzScene");  // an empty scene first; then the tree as a template
            engine->buildObject(doc, relative);
        } else {
            engine->loadSceneNow("FuzzScene");
        }
        engine->step();
    } catch (const eng::LoadError&) {
    }
    return 0;
}
