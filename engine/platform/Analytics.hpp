#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

namespace eng {

// One typed parameter of an analytics event.
struct AnalyticsParameter {
    std::string key;
    std::variant<std::string, int64_t, double> value;
};

struct AnalyticsEvent {
    std::string name;
    std::vector<AnalyticsParameter> parameters;
};

// The analytics back end: events are fire-and-forget from the game's side.
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void LogEvent(const std::string& name, std::vector<AnalyticsParameter> parameters) = 0;
    virtual void SetUserId(const std::string& id) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
};

// Keeps every event in memory (tests).
class MemoryAnalytics : public AnalyticsService {
public:
    void LogEvent(const std::string& name, std::vector<AnalyticsParameter> parameters) override;
    void SetUserId(const std::string& id) override { userId = id; }
    void SetAnalyticsCollectionEnabled(bool enabled) override { collectionEnabled = enabled; }

    std::vector<AnalyticsEvent> events;
    std::string userId;
    bool collectionEnabled = true;
};

// Appends each event as one JSON line to a file in the data directory:
// {"time":"2026-12-23T10:00:00.000Z","event":"Level_Passed","user":"...",
//  "parameters":[{"key":"level_number","type":"integer","value":3}, ...]}
class FileAnalytics : public AnalyticsService {
public:
    explicit FileAnalytics(std::filesystem::path file, std::function<int64_t()> utcNowMicros);
    ~FileAnalytics() override;
    void LogEvent(const std::string& name, std::vector<AnalyticsParameter> parameters) override;
    void SetUserId(const std::string& id) override { userId_ = id; }
    void SetAnalyticsCollectionEnabled(bool enabled) override { enabled_ = enabled; }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::function<int64_t()> now_;
    std::FILE* file_ = nullptr;
    std::string userId_;
    bool enabled_ = true;
};

}  // namespace eng
