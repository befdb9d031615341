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

// How the replacement is finished. In every mode the rename over the old
// file is done before replaceFile returns, so a process killed at any moment
// after the return comes back with the new content.
//  Immediate: waits for fsync of the file and its directory before returning.
//  Background: a worker thread fsyncs the renamed file and its directory
//    afterwards; the flush to stable storage, which can stall for
//    milliseconds on a busy disk, never blocks the caller.
//  None: no fsync at all (tests, benchmarks).
enum class SyncMode { Immediate, Background, None };

struct ReplaceOptions {
    // Keep the replaced content as "<name>.bak" (hard link, so the name
    // itself is never missing).
    bool keepBackup = false;
    SyncMode sync = SyncMode::Background;
};

// Writes `bytes` to a temporary file next to `path`, then renames it over
// `path`. Creates the parent directory when missing. Throws FileIoError
// naming the file.
void replaceFile(const std::filesystem::path& path, std::span<const uint8_t> bytes, const ReplaceOptions& options = {});

// The whole file; nullopt when it does not exist. Throws FileIoError when it exists but cannot
// be read.
std::optional<std::vector<uint8_t>> readWholeFile(const std::filesystem::path& path);

// Moves a file that cannot be used out of the way without destroying it:
// "<name>.damaged-<n>", n one more than the newest copy kept. Only the newest
// kKeptDamagedCopies copies are kept. Returns the new path (empty when the
// move failed; the failure is logged).
inline constexpr size_t kKeptDamagedCopies = 10;
std::filesystem::path moveAside(const std::filesystem::path& path);

// Blocks until every background flush queued so far has finished.
void waitForDurableWrites();

// Removes temporary files that a process killed in the middle of writing one
// left next to `path` (never renamed, so never a returned save).
void removeStaleTemporaries(const std::filesystem::path& path);

// One file of a group replacement: its path and its new content.
struct FileContent {
    std::filesystem::path path;
    std::vector<uint8_t> bytes;
};

// Replaces several files in one folder as one change. The new contents are
// first written whole to `journal` (a file of its own in that folder), then
// each file is replaced, then the journal is removed. A crash at any moment
// leaves the old contents of every file, or a journal from which
// recoverFileGroup finishes the change. Throws FileIoError (or
// std::invalid_argument for a file outside the journal's folder).
void replaceFiles(std::span<const FileContent> files, const std::filesystem::path& journal,
                  const ReplaceOptions& options = {});

// Finishes a group replacement that a crash interrupted: when `journal` is
// there, writes each file it holds and removes it. Call it before a process
// first reads or writes the group's files. True when it finished one. A
// journal that cannot be used is moved aside and logged (its name is given
// only once it is complete, so that means damage on the disk).
bool recoverFileGroup(const std::filesystem::path& journal, const ReplaceOptions& options = {});

// The backup path kept by replaceFile.
inline std::filesystem::path backupPath(const std::filesystem::path& p) { return p.string() + ".bak"; }

}  // namespace eng
