// libFuzzer target for the Tiled loader: any map file is a level built in
// the game's engine or a load error, never a crash or a physics assertion.
// The map is read as Level_1, with the shipped HUD, tiles and templates.
#include "engine/core/Error.hpp"
#include "engine/core/Log.hpp"
#include "tools/fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::Scratch scratch("tiled");
    // Never destroyed: at exit the statics it would still use are already gone.
    static eng::Engine* engine = [] {
        eng::log::setSink([](eng::LogLevel, std::string_view) {});
        fuzz::mirrorData(scratch.path(), "levels");
        fuzz::fs::create_directories(scratch.path() / "saves");
        return fuzz::gameEngine(scratch.path(), scratch.path() / "saves").release();
    }();
    const std::string relative = "levels/Level_1.tmj";
    fuzz::fs::path file = scratch.path() / relative;
    fuzz::fs::remove(file);  // a link to the shipped level at first
    fuzz::writeFile(file, data, size);
    engine->assets().forget(relative);
    try {
        engine->loadSceneNow("Level_1");
        engine->step();
    } catch (const eng::LoadError&) {
    }
    return 0;
}
