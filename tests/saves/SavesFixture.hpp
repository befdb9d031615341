/*
 * Gives each test its own empty directory, points SaveFileSystem at it and sorts captured log
 * lines into errors and infos. The data path, the sync mode and the log sink are set through
 * static or free functions and outlast the fixture object, so TearDown has to put them back. The
 * small helpers go to the files directly, past SaveFileSystem, so a test can plant or inspect raw
 * bytes.
 */
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/platform/DurableFile.hpp"
#include "game/core/SaveFileSystem.hpp"

// A fresh data directory per test, with the log captured.
class SavesTest : public ::testing::Test {
protected:
    // A memory file system where there is one: these tests are about what
    // the files hold, and a busy disk would only make them slow.
    static std::filesystem::path scratchRoot() {
        std::error_code ec;
        // With ec, a missing /dev/shm gives false instead of an exception; access then asks
        // whether this process may write there.
        if (std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
        return std::filesystem::temp_directory_path();
    }
    void SetUp() override {
        // The process id keeps test programs running side by side apart, and the test name
        // separates tests within one.
        dir = scratchRoot() /
              ("tamberlo-saves-test-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        SaveFileSystem::SetDataPath(dir);
        SaveFileSystem::SetSyncMode(eng::SyncMode::None);
        // The result is dropped: this only clears notices left from before the test.
        SaveFileSystem::TakeRecoveryNotices();
        // The sink holds this, so it must be replaced before the fixture is destroyed.
        eng::log::setSink([this](eng::LogLevel level, std::string_view line) {
            (level == eng::LogLevel::Error ? errors : infos).emplace_back(line);
        });
    }
    void TearDown() override {
        // Comes first, so that no pending write reaches for the directory while it is being
        // removed.
        eng::waitForDurableWrites();
        eng::log::setSink({});
        SaveFileSystem::SetDataPath({});
        SaveFileSystem::SetSyncMode(eng::SyncMode::Background);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path file(const std::string& name) const { return dir / name; }
    std::vector<uint8_t> bytes(const std::string& name) const { return eng::readWholeFile(file(name)).value(); }
    void put(const std::string& name, const std::vector<uint8_t>& b) const {
        // Opening cuts an existing file to nothing, and the temporary stream closes at the end of
        // the statement, so the bytes are in the file when put returns.
        std::ofstream(file(name), std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    }
    std::vector<std::filesystem::path> damagedCopies() const {
        std::vector<std::filesystem::path> out;
        for (auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().filename().string().find(".damaged-") != std::string::npos) out.push_back(e.path());
        return out;
    }

    std::filesystem::path dir;
    std::vector<std::string> errors, infos;
};
