// Includes between game folders that would close a loop: the shared record
// and catalogue types stay below every other game folder, and the enemies
// stay below the level that places them. And headers that stay light: the
// JSON parser and the field reader are for the sources that use them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// "file:line game/folder" for each include of another game folder.
std::vector<std::string> includesOf(const std::string& folder, const std::regex& allowed) {
    const fs::path root = fs::path(TAMBERLO_TEST_DIR).parent_path();
    const std::regex include(R"re(^\s*#\s*include\s*"(game/[^"]+)/[^/"]+")re");
    std::vector<std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".hpp" && ext != ".cpp")) continue;
        std::ifstream in(entry.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            std::smatch m;
            if (std::regex_search(line, m, include) && !std::regex_match(m[1].str(), allowed))
                out.push_back(fs::relative(entry.path(), root).string() + ":" + std::to_string(n) + " " + m[1].str());
        }
    }
    return out;
}

// The headers under `folder` that include `header` and are not in `allowed`.
std::vector<std::string> headersIncluding(const std::string& folder, const std::string& header,
                                          const std::vector<std::string>& allowed) {
    const fs::path root = fs::path(TAMBERLO_TEST_DIR).parent_path();
    std::string quoted;
    for (char ch : header) quoted += ch == '.' ? std::string("\\.") : std::string(1, ch);
    const std::regex include("^\\s*#\\s*include\\s*[<\"]" + quoted + "[>\"]");
    std::vector<std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".hpp") continue;
        const std::string name = fs::relative(entry.path(), root).string();
        if (std::find(allowed.begin(), allowed.end(), name) != allowed.end()) continue;
        std::ifstream in(entry.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n)
            if (std::regex_search(line, include)) out.push_back(name + ":" + std::to_string(n));
    }
    return out;
}

}  // namespace

TEST(FolderIncludes, NoLoopBetweenTheseFolders) {
    struct Case {
        const char* folder;
        const char* allowed;  // the game folders it may include
    };
    const Case cases[] = {
        {"game/core", "game/core"},
        {"game/enemies", "game/(?!level(/|$)).*"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(fs::is_directory(fs::path(TAMBERLO_TEST_DIR).parent_path() / c.folder)) << c.folder;
        EXPECT_EQ(includesOf(c.folder, std::regex(c.allowed)), std::vector<std::string>{}) << c.folder;
    }
}

// A header that includes the full parser or the field reader makes every
// source that includes it compile them; components' headers declare
// `Fields(eng::FieldSet&)` with Component.hpp, their sources include Registry.hpp.
TEST(HeaderIncludes, TheJsonParserAndTheFieldReaderStayInSources) {
    struct Case {
        const char* folder;
        const char* header;
        std::vector<std::string> allowed;  // headers that need it
    };
    const Case cases[] = {
        {"game", "nlohmann/json.hpp", {}},
        {"game", "engine/core/Registry.hpp", {"game/core/Catalogue.hpp"}},  // reads catalogue fields
        // These hold JSON by value.
        {"engine", "nlohmann/json.hpp",
         {"engine/assets/TileMap.hpp", "engine/anim/AnimatorController.hpp", "engine/core/Loader.hpp"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(headersIncluding(c.folder, c.header, c.allowed), std::vector<std::string>{})
            << c.folder << " including " << c.header;
}
