/*
 * Requests and launches the review flow and opens the store page, reporting results through
 * callbacks. Finished work is queued as closures in pending_, which Poll() runs when the
 * provider's beginFrame() calls it. The provider reads the link from settings.json and chooses the
 * memory service for headless runs, the desktop one otherwise. A caller first requests a token,
 * then passes it to the launch.
 */
#include "engine/platform/Review.hpp"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/PlatformModule.hpp"

namespace eng {

void ReviewService::Poll() {
    if (pending_.empty()) return;
    // The queue is emptied before the callbacks run, because a callback may queue more work. A
    // launch started from a request's callback lands in the fresh pending_ and runs at the next
    // Poll(), without disturbing this loop.
    auto due = std::move(pending_);
    pending_.clear();
    for (auto& fn : due) fn();
}

bool isWebLink(std::string_view link) {
    auto lower = [](std::string_view s) {
        std::string out(s);
        std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return out;
    };
    size_t sep = link.find("://");
    if (sep == std::string_view::npos) return false;
    std::string scheme = lower(link.substr(0, sep));
    if (scheme != "http" && scheme != "https") return false;
    std::string_view rest = link.substr(sep + 3);
    if (rest.empty() || rest.front() == '/') return false;  // no host
    // The bytes must be unsigned: as a signed char, a UTF-8 byte such as 0xC3 would be -61 and
    // fail the comparison with a space.
    for (unsigned char c : link)
        if (c <= ' ' || c == 0x7f) return false;  // spaces and control characters
    return true;
}

// --- desktop -----------------------------------------------------------------

DesktopReview::DesktopReview(std::string storePageLink, Opener open)
    : link_(std::move(storePageLink)), open_(std::move(open)) {}

void DesktopReview::RequestReviewFlow(RequestDone done) {
    // Ids start at 1, so a default ReviewInfo with id 0 never matches an issued token.
    ReviewInfo info{nextId_++};
    pending_.push_back([done = std::move(done), info] { done(info); });
}

void DesktopReview::LaunchReviewFlow(const ReviewInfo&, LaunchDone done) {
    // The page opens when Poll() runs this closure, not during the launch call, and the callback
    // gets the result of that attempt.
    pending_.push_back([this, done = std::move(done)] { done(OpenStorePage()); });
}

bool DesktopReview::OpenStorePage() {
    if (!isWebLink(link_)) {
        log::error("Review: the store page link \"" + link_ + "\" is not an http or https link; not opened");
        return false;
    }
    log::info("Review: opening the store page " + link_);
    if (open_ && open_(link_)) return true;
    log::error("Review: the desktop could not open " + link_);
    return false;
}

// --- memory ------------------------------------------------------------------

void MemoryReview::RequestReviewFlow(RequestDone done) {
    ++requests;
    if (holdRequests) {
        held_.push_back(std::move(done));
        return;
    }
    std::optional<ReviewInfo> answer;
    if (!failRequest) answer = ReviewInfo{nextId_++};
    pending_.push_back([done = std::move(done), answer] { done(answer); });
}

// Calls the held callbacks directly instead of through pending_, and reads failRequest now, not
// when the request was made. A request made inside a callback while holdRequests is set waits for
// the next call.
void MemoryReview::AnswerRequests() {
    auto held = std::move(held_);
    held_.clear();
    for (auto& done : held) {
        std::optional<ReviewInfo> answer;
        if (!failRequest) answer = ReviewInfo{nextId_++};
        done(answer);
    }
}

void MemoryReview::LaunchReviewFlow(const ReviewInfo&, LaunchDone done) {
    ++launches;
    // The outcome is fixed at the call, so changing failLaunch before the next Poll() does not
    // alter it.
    bool ok = !failLaunch;
    pending_.push_back([done = std::move(done), ok] { done(ok); });
}

bool MemoryReview::OpenStorePage() {
    if (!isWebLink(link_)) return false;
    openedLinks.push_back(link_);
    return true;
}

// --- provider ----------------------------------------------------------------

namespace {

// A missing file, a missing key or a value that is not text gives an empty link, which isWebLink()
// turns down later.
std::string storePageLink(Engine& e) {
    if (!e.assets().exists("settings.json")) return {};
    const auto& s = e.assets().json("settings.json");
    auto it = s.find("storePageLink");
    return it != s.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// SDL_OpenURL returns 0 on success, so the opener compares against 0 to report true.
struct ReviewProvider : EngineSystem {
    explicit ReviewProvider(Engine& e) : engine(e) {
        std::string link = storePageLink(e);
        // A headless run never opens a browser.
        if (e.options().headless)
            e.provide<ReviewService>(std::make_shared<MemoryReview>(link));
        else
            e.provide<ReviewService>(std::make_shared<DesktopReview>(
                link, [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; }));
    }
    void beginFrame() override {
        if (auto* s = engine.service<ReviewService>()) s->Poll();
    }
    Engine& engine;
};

}  // namespace

std::unique_ptr<EngineSystem> createReviewSystem(Engine& e) { return std::make_unique<ReviewProvider>(e); }

}  // namespace eng
