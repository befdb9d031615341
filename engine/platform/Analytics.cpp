/*
 * Records analytics events either in memory or as JSON lines in a file. The provider picks the
 * kind once, when the engine system is created: an engine without a data directory gets the memory
 * one. The file one opens its log at the first accepted event, keeps it open and closes it in its
 * destructor, so a run that logs nothing creates no file.
 */
#include "engine/platform/Analytics.hpp"
#include "engine/platform/PlatformModule.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace eng {

void MemoryAnalytics::LogEvent(const std::string& name, std::vector<AnalyticsParameter> parameters) {
    if (!collectionEnabled) return;
    events.push_back({name, std::move(parameters)});
}

FileAnalytics::FileAnalytics(std::filesystem::path file, std::function<int64_t()> utcNowMicros)
    : path_(std::move(file)), now_(std::move(utcNowMicros)) {}

FileAnalytics::~FileAnalytics() {
    if (file_) std::fclose(file_);
}

// Turns microseconds since 1970 into text with milliseconds: 1500000 gives
// 1970-01-01T00:00:01.500Z.
static std::string isoUtc(int64_t micros) {
    int64_t secs = micros / 1000000;
    int64_t ms = (micros / 1000) % 1000;
    if (ms < 0) ms += 1000;
    std::time_t t = std::time_t(secs);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec, int(ms));
    return buf;
}

void FileAnalytics::LogEvent(const std::string& name, std::vector<AnalyticsParameter> parameters) {
    if (!enabled_) return;
    if (!file_) {
        // The error code is ignored because a missing directory shows up as a failed open below.
        // `file_` then stays null, so the next event tries again.
        std::error_code ec;
        std::filesystem::create_directories(path_.parent_path(), ec);
        file_ = std::fopen(path_.c_str(), "a");
        if (!file_) {
            log::error("analytics: cannot open " + path_.string());
            return;
        }
    }
    nlohmann::ordered_json line;
    line["time"] = isoUtc(now_ ? now_() : 0);
    line["event"] = name;
    if (!userId_.empty()) line["user"] = userId_;
    auto params = nlohmann::ordered_json::array();
    for (auto& p : parameters) {
        nlohmann::ordered_json j;
        j["key"] = p.key;
        if (auto* s = std::get_if<std::string>(&p.value)) {
            j["type"] = "text";
            j["value"] = *s;
        } else if (auto* i = std::get_if<int64_t>(&p.value)) {
            j["type"] = "integer";
            j["value"] = *i;
        } else {
            // Only double is left here; a new alternative in the variant needs its own branch, or
            // std::get throws.
            j["type"] = "number";
            j["value"] = std::get<double>(p.value);
        }
        params.push_back(std::move(j));
    }
    line["parameters"] = std::move(params);
    std::string text = line.dump() + "\n";
    std::fwrite(text.data(), 1, text.size(), file_);
    // Flushed per event so that a later crash does not take buffered lines with it.
    std::fflush(file_);
}

namespace {
// Gives every engine a file analytics service in its data directory.
struct AnalyticsProvider : EngineSystem {
    explicit AnalyticsProvider(Engine& e) {
        if (e.options().dataDir.empty()) {
            e.provide<AnalyticsService>(std::make_shared<MemoryAnalytics>());
            return;
        }
        // The callback keeps this raw pointer, so the clock must outlive the service.
        Clock* clock = &e.clock();
        e.provide<AnalyticsService>(
            std::make_shared<FileAnalytics>(e.options().dataDir / "analytics.jsonl", [clock] { return clock->utcNowMicros(); }));
    }
};
}  // namespace

std::unique_ptr<EngineSystem> createAnalyticsSystem(Engine& e) { return std::make_unique<AnalyticsProvider>(e); }

}  // namespace eng
