/*
 * Keeps typed settings in a map and, in the file store, writes the whole map out as JSON whenever
 * something really changed. Setters and deletions end in the virtual persist(), which does nothing
 * in the memory store. At construction the file store tries its main file, then the backup, and
 * otherwise starts with no entries. The engine is given one of the two stores depending on whether
 * it has a data directory, and callers fetch it through preferences().
 */
#include "engine/platform/Preferences.hpp"
#include "engine/platform/PlatformModule.hpp"

#include <cmath>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/DurableFile.hpp"

namespace eng {
namespace fs = std::filesystem;

// Numbers are not converted between types: after SetFloat("x", 2), GetInt("x", 7) finds a float in
// the variant and returns 7.
int Preferences::GetInt(std::string_view key, int def) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return def;
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return def;
}

float Preferences::GetFloat(std::string_view key, float def) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return def;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    return def;
}

std::string Preferences::GetString(std::string_view key, std::string_view def) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::string(def);
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(def);
}

bool Preferences::HasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }

void Preferences::set(std::string_view key, Entry value) {
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        // Variant equality compares the held type first, so replacing int 1 with float 1.0 counts
        // as a change and is written.
        if (it->second == value) return;  // nothing to write
        it->second = std::move(value);
    } else {
        entries_.emplace(std::string(key), std::move(value));
    }
    persist();
}

void Preferences::SetInt(std::string_view key, int value) { set(key, value); }
void Preferences::SetFloat(std::string_view key, float value) {
    // Not a number the file can hold: the store would no longer load.
    if (!std::isfinite(value)) {
        log::error("preferences: " + std::string(key) + " cannot be set to a value that is not a finite number");
        return;
    }
    set(key, value);
}
void Preferences::SetString(std::string_view key, std::string_view value) { set(key, std::string(value)); }

void Preferences::DeleteKey(std::string_view key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    entries_.erase(it);
    persist();
}

void Preferences::DeleteAll() {
    if (entries_.empty()) return;
    entries_.clear();
    persist();
}

FilePreferences::FilePreferences(fs::path file) : file_(std::move(file)) {
    removeStaleTemporaries(file_);
    try {
        if (loadFrom(file_)) {
            fileLoads_ = true;
            return;
        }
    } catch (const FileIoError& e) {
        // Unreadable, not damaged: keep the file and run on defaults.
        log::error("preferences: " + std::string(e.what()));
        return;
    }
    // loadFrom() returns false both for a missing file and for a damaged one. Only a file that
    // exists is moved aside; a missing one goes straight to the backup.
    if (fs::exists(file_)) {
        fs::path aside = moveAside(file_);
        log::error("preferences: " + file_.string() + " is damaged" +
                   (aside.empty() ? std::string() : ", kept as " + aside.string()));
        entries_.clear();
    }
    // The damaged file is out of the way, so the copy written next cannot
    // become the backup; a backup that does not load is kept aside as well.
    const fs::path backup = backupPath(file_);
    if (loadFromBackup(backup)) {
        log::info("preferences: restored from the backup copy");
        // fileLoads_ is still false here, so this write recreates the main file without asking for
        // a backup, and the copy just read is not displaced.
        persist();
    }
}

// Returns true only once entries_ has been filled from the backup. A read error leaves the backup
// where it is, since its content may be good, while content that does not parse is moved aside.
bool FilePreferences::loadFromBackup(const fs::path& backup) {
    if (!fs::exists(backup)) return false;
    try {
        if (loadFrom(backup)) return true;
    } catch (const FileIoError& e) {
        log::error("preferences: " + std::string(e.what()));
        return false;
    }
    fs::path aside = moveAside(backup);
    log::error("preferences: the backup " + backup.string() + " is damaged" +
               (aside.empty() ? std::string() : ", kept as " + aside.string()));
    return false;
}

FilePreferences::~FilePreferences() { waitForDurableWrites(); }

// All or nothing: values collect in a local map that replaces entries_ only after the last one is
// accepted, so a bad value halfway leaves the current entries untouched. A FileIoError is left to
// the caller, which treats it differently from damage.
bool FilePreferences::loadFrom(const fs::path& p) {
    auto bytes = readWholeFile(p);
    if (!bytes) return false;
    // With exceptions turned off, a syntax error comes back as a discarded value and is handled
    // like any other damage.
    nlohmann::json j = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    std::map<std::string, Entry, std::less<>> read;
    for (auto& [k, v] : j.items()) {
        if (v.is_number_integer()) {
            auto i = v.get<int64_t>();
            // One number out of range, such as 3000000000, rejects the whole file rather than
            // being cut down to an int.
            if (i < INT32_MIN || i > INT32_MAX) return false;
            read[k] = int(i);
        } else if (v.is_number_float()) {
            double d = v.get<double>();
            // Beyond a float's range it would read as infinity and be written back as null.
            if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) return false;
            read[k] = float(d);
        } else if (v.is_string()) {
            read[k] = v.get<std::string>();
        } else {
            return false;
        }
    }
    entries_ = std::move(read);
    return true;
}

void FilePreferences::persist() {
    nlohmann::json j = nlohmann::json::object();
    // The JSON type carries the entry's type: 2.0f is written as 2.0, not 2, so loadFrom()
    // restores it as a float.
    for (auto& entry : entries_) std::visit([&](auto& x) { j[entry.first] = x; }, entry.second);
    std::string text = j.dump(2) + "\n";
    try {
        // Only a file known to load may become the backup.
        replaceFile(file_, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                    {.keepBackup = fileLoads_, .sync = SyncMode::Background});
        // Set only after the replacement succeeded. In a fresh store the first write therefore
        // asks for no backup, and the second keeps the first one's file.
        fileLoads_ = true;
    } catch (const FileIoError& e) {
        // The value stays set for this run; the store tries again on the next change.
        log::error("preferences: " + std::string(e.what()));
    }
}

std::shared_ptr<Preferences> createPreferences(const fs::path& dataDir) {
    if (dataDir.empty()) return std::make_shared<MemoryPreferences>();
    return std::make_shared<FilePreferences>(dataDir / FilePreferences::FileName);
}

Preferences& preferences(const Engine& engine) {
    if (auto* p = engine.service<Preferences>()) return *p;
    throw std::logic_error("preferences: this engine provides no preferences store");
}

void providePreferences(Engine& engine) { engine.provide<Preferences>(createPreferences(engine.options().dataDir)); }

}  // namespace eng
