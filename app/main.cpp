// tamberlo: starts the game (see --help).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/CommandLine.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Error.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/LogFile.hpp"
#include "engine/platform/DataDirLock.hpp"
#include "Version.hpp"

static void onSignal(int) { eng::Engine::requestQuitFromSignal(); }

int main(int argc, char** argv) {
    eng::CommandLine cl;
    std::string error;
    if (!eng::parseCommandLine(argc, argv, cl, error)) {
        std::fprintf(stderr, "tamberlo: %s\n%s", error.c_str(), eng::commandLineHelp());
        return 2;
    }
    if (cl.help) {
        std::fputs(eng::commandLineHelp(), stdout);
        return 0;
    }
    if (cl.version) {
        std::printf("tamberlo %s (build %s)\n", TAMBERLO_VERSION, TAMBERLO_BUILD);
        return 0;
    }
    // Before anything is read or written there: a second game on the same
    // folder would overwrite the first one's saves and log.
    eng::DataDirLock dataLock(cl.options.dataDir);
    if (!dataLock.held()) {
        std::fprintf(stderr, "tamberlo: %s\n", dataLock.error().c_str());
        return dataLock.inUse() ? 3 : 1;
    }
    eng::log::LogFile logFile(cl.stateDir / "tamberlo.log");
    eng::log::info(std::string("tamberlo ") + TAMBERLO_VERSION + " (build " + TAMBERLO_BUILD + ")");
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    try {
        eng::Engine engine(cl.options);
        engine.loadSceneNow(cl.options.scene);
        if (!cl.options.headless) eng::log::info("tamberlo: running scene " + cl.options.scene);
        return engine.run();
    } catch (const eng::LoadError& e) {
        std::fprintf(stderr, "tamberlo: cannot load the game data: %s\n", e.what());
        return 1;
    }
}
