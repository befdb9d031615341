#pragma once
// The platform's in-app review flow and the app's store page. On the desktop
// the review is the store page itself, opened in the desktop's browser.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The token a review request yields; needed to launch the flow.
struct ReviewInfo {
    uint64_t id = 0;
};

class ReviewService {
public:
    // nullopt: the request failed.
    using RequestDone = std::function<void(std::optional<ReviewInfo>)>;
    using LaunchDone = std::function<void(bool ok)>;

    virtual ~ReviewService() = default;
    // Asynchronous: `done` is called from the frame loop, never inside the call.
    virtual void RequestReviewFlow(RequestDone done) = 0;
    virtual void LaunchReviewFlow(const ReviewInfo& info, LaunchDone done) = 0;
    // Opens the app's store page (a setting of the build); false when the
    // link is not a web link or the desktop could not open it.
    virtual bool OpenStorePage() = 0;
    // Called by the engine once per frame: delivers what has finished.
    virtual void Poll();

protected:
    std::vector<std::function<void()>> pending_;
};

// Only http and https links with a host are opened: the link comes from a
// file, and any other scheme would make the desktop run whatever handler it has.
bool isWebLink(std::string_view link);

// The desktop: the review flow opens the store page.
class DesktopReview : public ReviewService {
public:
    using Opener = std::function<bool(const std::string& url)>;
    // `open` opens a link in the desktop's browser.
    DesktopReview(std::string storePageLink, Opener open);
    void RequestReviewFlow(RequestDone done) override;
    void LaunchReviewFlow(const ReviewInfo& info, LaunchDone done) override;
    bool OpenStorePage() override;

private:
    std::string link_;
    Opener open_;
    uint64_t nextId_ = 1;
};

// Tests and headless runs: records what was asked, opens nothing; the
// request and the launch can be made to fail or to wait for an answer.
class MemoryReview : public ReviewService {
public:
    explicit MemoryReview(std::string storePageLink = {}) : link_(std::move(storePageLink)) {}
    void RequestReviewFlow(RequestDone done) override;
    void LaunchReviewFlow(const ReviewInfo& info, LaunchDone done) override;
    bool OpenStorePage() override;

    bool failRequest = false;
    bool failLaunch = false;
    // While set, a request is answered only by AnswerRequests().
    bool holdRequests = false;
    void AnswerRequests();

    int requests = 0;
    int launches = 0;
    std::vector<std::string> openedLinks;

private:
    std::string link_;
    std::vector<RequestDone> held_;
    uint64_t nextId_ = 1;
};

}  // namespace eng
