// libFuzzer target for sound definitions: any text is a clip or a load
// error; a clip is never longer than the library allows, and a short one
// renders to exactly the length announced before rendering.
#include <string>

#include "engine/audio/ClipLibrary.hpp"
#include "engine/audio/Synth.hpp"
#include "engine/core/Error.hpp"
#include "tools/fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::shared_ptr<const eng::ClipDefinition> def;
    try {
        def = eng::ClipLibrary::parse(text, "fuzzClip", "audio/fuzzClip.json");
    } catch (const eng::LoadError&) {
        return 0;
    }
    size_t frames = eng::clipFrames(*def);
    if (double(frames) / eng::kAudioSampleRate > eng::ClipLibrary::kLongestClipSeconds)
        fuzz::fail("a clip longer than allowed was accepted");
    // Rendering is checked on short clips only, to keep the fuzzer quick.
    if (frames <= size_t(eng::kAudioSampleRate) * 2) {
        auto samples = eng::renderClip(*def);
        if (samples.size() != frames * size_t(eng::clipChannels(*def)))
            fuzz::fail("a clip rendered to another length than announced");
    }
    return 0;
}
