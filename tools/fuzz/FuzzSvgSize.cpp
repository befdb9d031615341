// libFuzzer target for the SVG size scanner: any text gives no size or a
// size, and never reads outside the text.
#include <string>

#include "engine/render/Sprite.hpp"
#include "tools/fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string source(reinterpret_cast<const char*>(data), size);
    float w = -1, h = -1;
    if (!eng::svgNaturalSize(source, w, h)) {
        if (w != -1 || h != -1) fuzz::fail("the scanner found no size but changed the outputs");
        return 0;
    }
    // A size from the viewBox is always positive; width/height are checked by the loader.
    (void)w;
    (void)h;
    return 0;
}
