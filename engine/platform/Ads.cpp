/*
 * Runs a pretend ad network on frame time. Load requests wait in `pending_` until `advance` has
 * counted their seconds down, then hand the caller an advert or an error. Showing that advert
 * fills `showing_`, `showingAd_` and `onReward_`, which describe the single advert on screen and
 * are cleared by `close`. An engine system builds the network from the settings, advances it at
 * the start of each frame and puts up the panel.
 */
#include "engine/platform/Ads.hpp"
#include "engine/platform/PlatformModule.hpp"

#include <random>

#include "engine/core/Engine.hpp"
#include "engine/core/Loader.hpp"
#include "engine/platform/AdOverlay.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"

namespace eng {

class SimulatedAdNetwork::SimAd : public InterstitialAd, public RewardedAd {
public:
    SimAd(SimulatedAdNetwork& net, std::string unit, bool rewarded) : net_(net), unit_(std::move(unit)), rewarded_(rewarded) {}
    // An advert can be shown once, and only while no other is on screen. Destroying it just bars
    // later shows; one already on screen stays there.
    bool CanShowAd() const override { return !destroyed_ && !shown_ && !net_.showing_; }
    void Destroy() override { destroyed_ = true; }
    void Show() override { start({}); }
    void Show(std::function<void(AdReward)> onReward) override { start(std::move(onReward)); }

    SimulatedAdNetwork& net_;
    std::string unit_;
    bool rewarded_;
    bool destroyed_ = false;
    bool shown_ = false;
    // Set by the loader right after construction. It is weak because a shared pointer to itself
    // would keep the advert alive for good; while it is empty, `start` does nothing.
    std::weak_ptr<SimAd> self;

    // Both bases bring their own Ad, so this object has two sets of events. This picks the set
    // reached through the pointer the caller was given; raising on the other would go unheard.
    Ad& eventsOf() {
        return rewarded_ ? static_cast<Ad&>(static_cast<RewardedAd&>(*this)) : static_cast<Ad&>(static_cast<InterstitialAd&>(*this));
    }

private:
    void start(std::function<void(AdReward)> onReward) {
        auto me = self.lock();
        if (!me) return;
        if (!CanShowAd()) {
            eventsOf().OnAdFullScreenContentFailed.Raise(AdError{"the advert cannot be shown now"});
            return;
        }
        shown_ = true;
        net_.show(me, std::move(onReward));
    }
};

SimulatedAdNetwork::SimulatedAdNetwork(Config config, std::function<double()> random01)
    : config_(config), random_(std::move(random01)) {}

void SimulatedAdNetwork::Initialize(std::function<void()> onDone) {
    pending_.push_back({0.2, std::move(onDone)});
}

void SimulatedAdNetwork::LoadInterstitial(
    const std::string& unitId, const AdRequest&,
    std::function<void(std::shared_ptr<InterstitialAd>, std::optional<AdError>)> done) {
    // Drawn when the load is asked for, not when it finishes, so seeded results follow the order
    // of requests. With a rate of 0.1, a draw of 0.05 fails and 0.1 succeeds.
    bool fail = random_() < config_.failureRate;
    pending_.push_back({config_.loadSeconds, [this, unitId, fail, done] {
                            if (fail) return done(nullptr, AdError{"no fill"});
                            auto ad = std::make_shared<SimAd>(*this, unitId, false);
                            ad->self = ad;
                            done(std::shared_ptr<InterstitialAd>(ad, static_cast<InterstitialAd*>(ad.get())), std::nullopt);
                        }});
}

void SimulatedAdNetwork::LoadRewarded(const std::string& unitId, const AdRequest&,
                                      std::function<void(std::shared_ptr<RewardedAd>, std::optional<AdError>)> done) {
    bool fail = random_() < config_.failureRate;
    pending_.push_back({config_.loadSeconds, [this, unitId, fail, done] {
                            if (fail) return done(nullptr, AdError{"no fill"});
                            auto ad = std::make_shared<SimAd>(*this, unitId, true);
                            ad->self = ad;
                            done(std::shared_ptr<RewardedAd>(ad, static_cast<RewardedAd*>(ad.get())), std::nullopt);
                        }});
}

// State is set before the events are raised, so handlers already see the advert as showing. The
// `ad` parameter keeps `e` valid even if a handler closes the advert.
void SimulatedAdNetwork::show(std::shared_ptr<SimAd> ad, std::function<void(AdReward)> onReward) {
    showing_ = Showing{ad->rewarded_, ad->unit_, 0,
                       ad->rewarded_ ? config_.rewardedSeconds : config_.interstitialCloseAfterSeconds};
    showingAd_ = ad;
    onReward_ = std::move(onReward);
    Ad& e = ad->eventsOf();
    e.OnAdFullScreenContentOpened.Raise();
    e.OnAdImpressionRecorded.Raise();
}

// The advert on screen moves on before the loads do, so one shown from a load callback below is
// not charged for this step's time.
void SimulatedAdNetwork::advance(double seconds) {
    if (showing_) {
        bool wasWatched = showing_->watchedToEnd();
        showing_->elapsed += seconds;
        // Only the step that crosses the end pays out: with a length of 15, going from 14.99 to
        // 15.01 does.
        if (showing_->rewarded && !wasWatched && showing_->watchedToEnd()) {
            // The reward comes at the end of the video; the panel then closes itself.
            auto reward = std::move(onReward_);
            onReward_ = {};
            if (reward) reward(AdReward{});
            close();
        }
    }
    if (pending_.empty()) return;
    std::vector<std::function<void()>> done;
    for (auto it = pending_.begin(); it != pending_.end();) {
        it->remaining -= seconds;
        if (it->remaining <= 0) {
            done.push_back(std::move(it->complete));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // Run after the loop because a callback may request another load, and adding to `pending_`
    // could invalidate the iterator. Such a load starts counting at the next call.
    for (auto& d : done) d();
}

bool SimulatedAdNetwork::close() {
    if (!showing_ || !showing_->canClose()) return false;
    // All state is cleared before the event so that a handler can show the next advert at once,
    // and the local `ad` keeps this one alive meanwhile. A rewarded advert closed early loses its
    // callback here.
    auto ad = std::move(showingAd_);
    showing_.reset();
    onReward_ = {};
    if (ad) ad->eventsOf().OnAdFullScreenContentClosed.Raise();
    return true;
}

namespace {
// Provides the simulated network to every engine, configured from data/settings.json,
// and moves it on with real frame time.
struct AdsProvider : EngineSystem {
    explicit AdsProvider(Engine& e) : engine(e) {
        SimulatedAdNetwork::Config c;
        if (e.assets().exists("settings.json")) {
            const auto& s = e.assets().json("settings.json");
            if (s.contains("ads") && s["ads"].contains("simulated")) {
                const auto& sim = s["ads"]["simulated"];
                c.loadSeconds = sim.value("loadSeconds", c.loadSeconds);
                c.failureRate = sim.value("failureRate", c.failureRate);
                c.interstitialCloseAfterSeconds = sim.value("interstitialCloseAfterSeconds", c.interstitialCloseAfterSeconds);
                c.rewardedSeconds = sim.value("rewardedSeconds", c.rewardedSeconds);
            }
        }
        // The network's fill has nothing to do with the game's own random
        // sequence, which is the same on every run unless seeded: drawn from
        // it, one way through the game found no advert every single time. A
        // seeded run (tests, --seed) stays repeatable.
        const auto& o = e.options();
        uint64_t seed = o.seeded ? o.seed ^ 0xad5eed5ull : (uint64_t(std::random_device{}()) << 32) ^ std::random_device{}();
        // The generator is shared because std::function may be copied, and copies must go on
        // drawing from one sequence.
        network = std::make_shared<SimulatedAdNetwork>(
            c, [rng = std::make_shared<std::mt19937_64>(seed)] {
                return std::uniform_real_distribution<double>(0, 1)(*rng);
            });
        e.provide<AdNetwork>(network);
        e.provide<SimulatedAdNetwork>(network);
    }
    void beginFrame() override {
        network->advance(engine.time().deltaTime());
        // The panel of an advert on screen; it removes itself when the advert ends.
        if (network->showing() && !overlay && engine.assets().exists(AdOverlay::kPrefab)) {
            overlay = engine.scene().Instantiate(PrefabRef{engine.assets().prefab(AdOverlay::kPrefab)});
            engine.scene().DontDestroyOnLoad(overlay.get());
        }
    }
    Engine& engine;
    std::shared_ptr<SimulatedAdNetwork> network;
    Ref<GameObject> overlay;
};
}  // namespace

std::unique_ptr<EngineSystem> createAdsSystem(Engine& e) { return std::make_unique<AdsProvider>(e); }

}  // namespace eng
