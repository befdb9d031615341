// libFuzzer target for --input scripts: any file is a script replayed frame
// by frame or a load error, never a crash.
#include <nlohmann/json.hpp>

#include "engine/core/Assets.hpp"
#include "engine/core/Error.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "tools/fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::Scratch scratch("input");
    // Never destroyed: at exit the statics it would still use are already gone.
    static eng::Engine* engine = [] {
        eng::log::setSink([](eng::LogLevel, std::string_view) {});
        return fuzz::gameEngine(TAMBERLO_DATA_DIR, scratch.path()).release();
    }();
    // An input system of its own for each script, so nothing one script left
    // pending carries over to the next.
    eng::InputSystem input(*engine);
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        input.loadScript(eng::Assets::parseJson(text, "input.json"), "input.json");
    } catch (const eng::LoadError&) {
        return 0;
    }
    // Events for frames already past are all replayed at the first frame.
    for (int i = 0; i < 3; ++i) {
        engine->step();
        input.beginFrame();
    }
    return 0;
}
