/*
 * Feeds malformed clip definitions to the clip loader and compares the error text, which has to
 * lead with the file and the place inside it. ScratchData puts JSON files on disk, loadError runs
 * a refresh over them and turns the thrown LoadError into a string, and the tests compare that
 * string. The later tests carry the same errors through an engine start and a prefab build, then
 * check that a refresh replaces a clip whose file changed and keeps the others. Files have to be
 * written before the refresh or engine construction that reads them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/audio/ClipLibrary.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Error.hpp"
#include "support/TestEngine.hpp"

namespace fs = std::filesystem;

namespace {

// A scratch data folder with the given audio files.
class ScratchData {
public:
    // Clearing the folder first drops whatever an aborted run left behind. The name must differ
    // between tests that run at the same time, because each object deletes the whole folder when
    // it starts and when it ends.
    explicit ScratchData(const std::string& name) : root_(fs::path(TAMBERLO_BINARY_DIR) / "test-scratch" / name) {
        fs::remove_all(root_);
        fs::create_directories(root_ / "audio");
    }
    ~ScratchData() { fs::remove_all(root_); }
    // An existing file is replaced. The temporary stream closes at the end of the statement, so
    // the text is on disk before the caller goes on to load it.
    void write(const std::string& relative, const std::string& text) {
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative) << text;
    }
    const fs::path& root() const { return root_; }

private:
    fs::path root_;
};

// Only LoadError is turned into text; another exception type leaves the function and fails the
// test. A load that succeeds gives "(no error)", which matches no expected message and so shows up
// plainly in the failure output.
std::string loadError(const ScratchData& data) {
    try {
        eng::ClipLibrary(data.root()).refresh();
    } catch (const eng::LoadError& e) {
        return e.what();
    }
    return "(no error)";
}

}  // namespace

TEST(SoundDefinitions, ABadFileNamesTheFileAndThePlace) {
    struct Case {
        const char* text;
        const char* message;  // the whole start of the message
    };
    // Places are written as JSON paths with indices from 0, while steps inside a pattern count
    // from 1: in "C4 - Q4 ." the note Q4 is step 3. The length limit applies to the sum, so a
    // start of 500 s and a sustain of 200 s fail together at 700 s although neither number alone
    // exceeds 600.
    const Case cases[] = {
        {R"({"type":"effect","voices":[{"wave":"sqare"}]})",
         "audio/bad.json: voices[0].wave: unknown wave \"sqare\""},
        {R"({"type":"effect","voices":[{"envelope":{"atack":0.1}}]})",
         "audio/bad.json: voices[0].envelope.atack: unknown key \"atack\""},
        {R"({"type":"effect","voices":[{"envelope":{"release":-1}}]})",
         "audio/bad.json: voices[0].envelope.release: expected a number from 0 to 600, found -1"},
        {R"({"type":"effect","voices":[{"note":"H4"}]})", "audio/bad.json: voices[0].note: not a note name"},
        {R"({"type":"effect","voices":[]})", "audio/bad.json: voices: an effect needs \"voices\""},
        {R"({"type":"effect","voices":[{"envelope":{"attack":0,"sustain":0,"release":0}}]})",
         "audio/bad.json: voices[0].envelope: the voice has no length"},
        {R"({"type":"effect","voices":[{"lowPass":{"resonance":0.5}}]})",
         "audio/bad.json: voices[0].lowPass: a filter needs a \"cutoff\""},
        {R"({"type":"sound"})", "audio/bad.json: type: unknown type \"sound\""},
        {R"({"voices":[]})", "audio/bad.json: missing \"type\""},
        {R"({"type":"effect", "voices":[{"wave":"sine",}]})", "audio/bad.json: line 1 column 45: syntax error"},
        {R"({"type":"effect","voices":[{"start":888e8888888}]})",
         "audio/bad.json: a number too large for the game"},
        {R"({"type":"music","instruments":{"a":{}},"patterns":{"p":"C4 - Q4 ."},"channels":[]})",
         "audio/bad.json: patterns.p: step 3 \"Q4\" is not a note"},
        {R"({"type":"music","instruments":{"a":{}},"patterns":{"p":"C4"},
             "channels":[{"instrument":"a","sequence":["p","chorus"]}]})",
         "audio/bad.json: channels[0].sequence[1]: no pattern \"chorus\""},
        {R"({"type":"music","instruments":{"a":{}},"patterns":{"p":"C4"},"channels":[{"instrument":"b","sequence":["p"]}]})",
         "audio/bad.json: channels[0].instrument: no instrument \"b\""},
        {R"({"type":"music","instruments":{"a":{"start":1}},"patterns":{"p":"C4"},
             "channels":[{"instrument":"a","sequence":["p"]}]})",
         "audio/bad.json: instruments.a.start: unknown key \"start\""},
        {R"({"type":"effect","voices":[{"start":500,"envelope":{"sustain":200}}]})",
         "audio/bad.json: the clip would last 700 s; at most 600 s are allowed"},
        {R"({"type":"music","tempo":1000,"instruments":{},"patterns":{},"channels":[]})",
         "audio/bad.json: tempo: expected a number from 20 to 400, found 1000"},
    };
    for (const Case& c : cases) {
        // Made anew in each round, so the bad.json of one case is gone before the next is written.
        ScratchData data("bad-definition");
        // A valid neighbour in the same folder: the message must still name bad.json.
        data.write("audio/good.json", R"({"type":"effect","voices":[{}]})");
        data.write("audio/bad.json", c.text);
        std::string message = loadError(data);
        // Searching backwards from position 0 can only match at the very start, so this is a
        // "starts with" check that lets the parser add detail after the expected text.
        EXPECT_EQ(message.rfind(c.message, 0), 0u) << "got: " << message;
    }
}

// The folder is not part of a clip's name, so both files claim "jump". The error is reported
// against the file in the subfolder and points to the one that already holds the name.
TEST(SoundDefinitions, OneNameInTwoFoldersIsAnError) {
    ScratchData data("duplicate-name");
    data.write("audio/jump.json", R"({"type":"effect","voices":[{}]})");
    data.write("audio/old/jump.json", R"({"type":"effect","voices":[{}]})");
    EXPECT_EQ(loadError(data), "audio/old/jump.json: the clip name \"jump\" is already defined by audio/jump.json");
}

TEST(SoundDefinitions, TheEngineStopsOnABadDefinitionAndAPrefabOnAnUnknownClip) {
    ScratchData data("engine-start");
    data.write("audio/blip.json", R"({"type":"effect","voices":[{}]})");
    // The clip "blop" does not exist, but only building the prefab brings that out; the engine
    // itself starts, since blip.json is valid.
    data.write("prefabs/Speaker.json", R"({"components":[{"type":"AudioSource","clip":"blop"}]})");
    eng::EngineOptions o;
    o.headless = true;
    o.assetsDir = data.root();
    {
        eng::Engine e(test::gameDefinition(), o);
        try {
            e.buildObject(nlohmann::json{{"prefab", "prefabs/Speaker.json"}}, "scenes/Test.json");
            ADD_FAILURE() << "an unknown clip was accepted";
        } catch (const eng::LoadError& err) {
            std::string message = err.what();
            // The error leads with the prefab that holds the wrong name, not with the scene path
            // passed to buildObject.
            EXPECT_EQ(message.rfind("prefabs/Speaker.json: ", 0), 0u) << message;
            EXPECT_NE(message.find("components[0](AudioSource).clip: no sound clip \"blop\" (there is no audio/blop.json)"),
                      std::string::npos)
                << message;
        }
    }
    // The first engine has left its block by now, so the second one starts from the changed
    // folder.
    data.write("audio/blip.json", R"({"type":"effect","voices":[{"gain":"loud"}]})");
    try {
        eng::Engine e(test::gameDefinition(), o);
        ADD_FAILURE() << "the engine started with a bad definition";
    } catch (const eng::LoadError& err) {
        EXPECT_STREQ(err.what(), "audio/blip.json: voices[0].gain: expected a number");
    }
}

TEST(SoundDefinitions, UnchangedFilesKeepTheirRenderedClips) {
    ScratchData data("refresh");
    data.write("audio/a.json", R"({"type":"effect","voices":[{}]})");
    data.write("audio/b.json", R"({"type":"effect","voices":[{}]})");
    eng::ClipLibrary lib(data.root());
    lib.refresh();
    auto a = lib.find("a"), b = lib.find("b");
    // Asking for the samples renders the clip, so rendered() further down can tell a kept clip
    // from one that was loaded again.
    a->samples();
    data.write("audio/b.json", R"({"type":"effect","voices":[{"wave":"saw"}]})");
    lib.refresh();
    EXPECT_EQ(lib.find("a"), a);
    EXPECT_TRUE(lib.find("a")->rendered());
    // The changed file gets a new clip under the same name, while the reference taken before the
    // refresh still stands for the old one.
    EXPECT_NE(lib.find("b"), b);
    EXPECT_EQ(lib.find("b")->definition().file, "audio/b.json");
}
