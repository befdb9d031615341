// tamberlo: starts the game (see --help).
#include <csignal>
#include <cstdio>
#include <string>

#include "app/App.hpp"
#include "app/CommandLine.hpp"
#include "app/Tamberlo.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Error.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/LogFile.hpp"
#include "engine/platform/CrashReports.hpp"
#include "engine/platform/DataDirLock.hpp"
#include "Version.hpp"

namespace {

void onSignal(int) { eng::Engine::requestQuitFromSignal(); }

}  // namespace

int main(int argc, char** argv) {
    app::CommandLine cl;
    std::string error;
    if (!app::parseCommandLine(argc, argv, cl, error)) {
        std::fprintf(stderr, "%s: %s\n%s", app::kProgram, error.c_str(), app::commandLineHelp().c_str());
        return 2;
    }
    if (cl.help) {
        std::fputs(app::commandLineHelp().c_str(), stdout);
        return 0;
    }
    if (cl.version) {
        std::printf("%s %s (build %s)\n", app::kProgram, TAMBERLO_VERSION, TAMBERLO_BUILD);
        return 0;
    }
    // Before anything is read or written there: a second game on the same
    // folder would overwrite the first one's saves and log.
    eng::DataDirLock dataLock(cl.options.dataDir);
    if (!dataLock.held()) {
        std::fprintf(stderr, "%s: %s\n", app::kProgram, dataLock.error().c_str());
        return dataLock.inUse() ? 3 : 1;
    }
    eng::log::LogFile logFile(cl.stateDir / (std::string(app::kProgram) + ".log"));
    eng::log::info(std::string(app::kProgram) + " " + TAMBERLO_VERSION + " (build " + TAMBERLO_BUILD + ")");
    // Crash reports go into the data directory; the one an earlier run left is logged now.
    eng::crash::install(cl.options.dataDir, std::string(TAMBERLO_VERSION) + " (build " + TAMBERLO_BUILD + ")");
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    try {
        eng::Engine engine(app::definition(), cl.options);
        engine.loadSceneNow(cl.options.scene);
        if (!cl.options.headless) eng::log::info(std::string(app::kProgram) + ": running scene " + cl.options.scene);
        return engine.run();
    } catch (const eng::LoadError& e) {
        std::fprintf(stderr, "%s: cannot load the game data: %s\n", app::kProgram, e.what());
        return 1;
    } catch (const std::exception& e) {
        eng::log::error(std::string("tamberlo: stopped by an error: ") + e.what());
        return 1;
    }
}
