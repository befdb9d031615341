#pragma once
// The per-app key-value preferences store: ints, floats and texts, each read
// with a default for an absent key. A key holds one type; reading it as
// another type yields the default.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace eng {

class Engine;

class Preferences {
public:
    virtual ~Preferences() = default;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    using Entry = std::variant<int, float, std::string>;
    const std::map<std::string, Entry, std::less<>>& entries() const { return entries_; }

protected:
    // Called after every change; implementations make it last.
    virtual void persist() {}
    std::map<std::string, Entry, std::less<>> entries_;

private:
    void set(std::string_view key, Entry value);
};

// Kept in memory only (tests, runs without a data directory).
class MemoryPreferences : public Preferences {};

// One JSON file in the data directory, rewritten whole on each change and
// replaced atomically, with the previous copy kept as a backup. A damaged
// file is moved aside and the backup (else nothing) is used instead.
class FilePreferences : public Preferences {
public:
    explicit FilePreferences(std::filesystem::path file);
    ~FilePreferences() override;  // waits until the last change is on disk
    const std::filesystem::path& file() const { return file_; }
    static constexpr const char* FileName = "preferences.json";

protected:
    void persist() override;

private:
    bool loadFrom(const std::filesystem::path& p);
    bool loadFromBackup(const std::filesystem::path& backup);
    std::filesystem::path file_;
    bool fileLoads_ = false;  // what is under file_ now would load
};

// The preferences the engine provides for its data directory: a file store
// there, or a memory store when the engine has no data directory.
std::shared_ptr<Preferences> createPreferences(const std::filesystem::path& dataDir);

// The engine's preferences service. An engine that provides none has nowhere
// to keep a setting, so asking for them throws std::logic_error instead of
// quietly forgetting what the player chose.
Preferences& preferences(const Engine& engine);

}  // namespace eng
