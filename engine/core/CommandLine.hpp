#pragma once
#include <string>

#include "engine/core/Engine.hpp"

namespace eng {

struct CommandLine {
    EngineOptions options;
    bool help = false;
};

// Parses the options of `tamberlo --help`; false with a message on bad input.
bool parseCommandLine(int argc, char** argv, CommandLine& out, std::string& error);
const char* commandLineHelp();
// The per-user data directory ($XDG_DATA_HOME/tamberlo or ~/.local/share/tamberlo).
std::filesystem::path defaultDataDir();

}  // namespace eng
