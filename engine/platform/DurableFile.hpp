#pragma once
// Replacing a file so that a crash at any moment leaves either the old or the
// new content under its name, never a mix or a torn tail.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace eng {

// An input/output failure of the file layer (open, write, rename, read).
class FileIoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// When the data reaches the storage device. Immediate waits for fsync of the
// file and its directory before returning; Background returns once the new
// file is in place under its name (safe against the process dying) and lets a
// worker thread fsync it (safe against power loss a few milliseconds later);
// None never asks for fsync (tests, benchmarks).
enum class SyncMode { Immediate, Background, None };

struct ReplaceOptions {
    // Keep the replaced content as "<name>.bak" (hard link, so the name
    // itself is never missing).
    bool keepBackup = false;
    SyncMode sync = SyncMode::Background;
};

// Writes `bytes` to "<path>.tmp", then renames it over `path`. Creates the
// parent directory when missing. Throws FileIoError naming the file.
void replaceFile(const std::filesystem::path& path, std::span<const uint8_t> bytes, const ReplaceOptions& options = {});

// The whole file; nullopt when it does not exist. Throws FileIoError when it
// exists but cannot be read.
std::optional<std::vector<uint8_t>> readWholeFile(const std::filesystem::path& path);

// Moves a file that cannot be used out of the way without destroying it:
// "<name>.damaged-<n>" with the first free n. Returns the new path (empty
// when the move failed; the failure is logged).
std::filesystem::path moveAside(const std::filesystem::path& path);

// Blocks until every background fsync queued so far has finished.
void waitForDurableWrites();

// The backup path kept by replaceFile.
inline std::filesystem::path backupPath(const std::filesystem::path& p) { return p.string() + ".bak"; }

}  // namespace eng
