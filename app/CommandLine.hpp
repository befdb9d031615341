#pragma once
#include <filesystem>
#include <string>

#include "engine/core/Engine.hpp"

namespace app {

struct CommandLine {
    eng::EngineOptions options;
    bool help = false;
    bool version = false;
    // Logs and crash reports: $XDG_STATE_HOME/tamberlo, or the --data-dir folder when one is given.
    std::filesystem::path stateDir;
};

// Parses the options of `tamberlo --help`; false with a message on bad input.
bool parseCommandLine(int argc, char** argv, CommandLine& out, std::string& error);
const std::string& commandLineHelp();
// The per-user data directory ($XDG_DATA_HOME/tamberlo or ~/.local/share/tamberlo).
std::filesystem::path defaultDataDir();
// The per-user state directory ($XDG_STATE_HOME/tamberlo or ~/.local/state/tamberlo).
std::filesystem::path defaultStateDir();

}  // namespace app
