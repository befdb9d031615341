#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"

namespace eng {

struct AdError {
    std::string message;
};
struct AdRequest {};
struct AdReward {
    std::string type = "extra_life";
    double amount = 1;
};

// One loaded advert, as the ad network hands it out.
class Ad {
public:
    virtual ~Ad() = default;
    virtual bool CanShowAd() const = 0;
    virtual void Destroy() = 0;
    Event<> OnAdPaid;
    Event<> OnAdImpressionRecorded;
    Event<> OnAdClicked;
    Event<> OnAdFullScreenContentOpened;
    Event<> OnAdFullScreenContentClosed;
    Event<AdError> OnAdFullScreenContentFailed;
};

class InterstitialAd : public Ad {
public:
    virtual void Show() = 0;
};

class RewardedAd : public Ad {
public:
    // The callback runs only when the advert was watched to its end.
    virtual void Show(std::function<void(AdReward)> onReward) = 0;
};

// The ad network SDK as the game uses it. Callbacks come on the main thread.
class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    virtual void SetRaiseAdEventsOnMainThread(bool on) = 0;
    virtual void Initialize(std::function<void()> onDone) = 0;
    virtual void LoadInterstitial(const std::string& unitId, const AdRequest& request,
                                  std::function<void(std::shared_ptr<InterstitialAd>, std::optional<AdError>)> done) = 0;
    virtual void LoadRewarded(const std::string& unitId, const AdRequest& request,
                              std::function<void(std::shared_ptr<RewardedAd>, std::optional<AdError>)> done) = 0;
};

// A real simulated network for the desktop: loads take a while and can fail,
// an interstitial is a full-screen panel that can be closed after a countdown,
// a rewarded advert grants its reward only when watched to the end.
class SimulatedAdNetwork : public AdNetwork {
public:
    struct Config {
        double loadSeconds = 1.5;
        double failureRate = 0.1;
        double interstitialCloseAfterSeconds = 5;
        double rewardedSeconds = 15;
    };
    // What is on screen now, for the overlay that draws it and for tests.
    struct Showing {
        bool rewarded = false;
        std::string unitId;
        double elapsed = 0;
        double length = 0;   // rewarded: seconds until the reward; interstitial: until the close button
        bool canClose() const { return rewarded || elapsed >= length; }
        bool watchedToEnd() const { return elapsed >= length; }
        double remaining() const { return length > elapsed ? length - elapsed : 0; }
    };

    explicit SimulatedAdNetwork(Config config, std::function<double()> random01);

    void SetRaiseAdEventsOnMainThread(bool on) override { mainThread_ = on; }
    void Initialize(std::function<void()> onDone) override;
    void LoadInterstitial(const std::string& unitId, const AdRequest& request,
                          std::function<void(std::shared_ptr<InterstitialAd>, std::optional<AdError>)> done) override;
    void LoadRewarded(const std::string& unitId, const AdRequest& request,
                      std::function<void(std::shared_ptr<RewardedAd>, std::optional<AdError>)> done) override;

    // Moves loads and the advert on screen along by `seconds` of real time.
    void advance(double seconds);
    const std::optional<Showing>& showing() const { return showing_; }
    // The player presses the close button; early for a rewarded ad means no reward.
    bool close();
    size_t pendingLoads() const { return pending_.size(); }
    const Config& config() const { return config_; }

private:
    class SimAd;
    friend class SimAd;
    struct Pending {
        double remaining;
        std::function<void()> complete;
    };
    void show(std::shared_ptr<SimAd> ad, std::function<void(AdReward)> onReward);

    Config config_;
    std::function<double()> random_;
    std::vector<Pending> pending_;
    std::optional<Showing> showing_;
    std::shared_ptr<SimAd> showingAd_;
    std::function<void(AdReward)> onReward_;
    bool mainThread_ = false;
};

}  // namespace eng
