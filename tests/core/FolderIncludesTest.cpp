// Includes between game folders that would close a loop: the shared record
// and catalogue types stay below every other game folder, and the enemies
// stay below the level that places them.
#include <gtest/gtest.h>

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
