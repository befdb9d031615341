/*
 * Keeps one interstitial and one rewarded advert in stock and decides when the interstitial may
 * interrupt play. The first component to wake becomes the shared instance and survives scene
 * changes; Start then restores the time of the last advert and requests both kinds. A loaded
 * advert that closes or fails to show triggers the request for its successor. Level results reach
 * the screen only through a test of minutes elapsed and level reached, and each showing stores a
 * new time in the preferences, so the wait carries over a restart.
 */
#include "game/services/AdsManager.hpp"

#include <charconv>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Registry.hpp"
#include "engine/platform/Preferences.hpp"
#include "game/core/GameManager.hpp"

void AdsManager::Fields(eng::FieldSet& f) {
    // The unit ids are open to designer data, and the two methods below can be called by name, so
    // these strings must stay in step with that data.
    f("interstitialAdUnitId", &AdsManager::interstitialAdUnitId)("rewardedAdUnitId", &AdsManager::rewardedAdUnitId);
    f.method("LevelPassed", &AdsManager::LevelPassed).method("ShowInterstitialAd", &AdsManager::ShowInterstitialAd);
}

eng::AdNetwork* AdsManager::network() const { return scene().engine().service<eng::AdNetwork>(); }

void AdsManager::Awake() {
    if (instance && instance != this) {
        // The flag stops Start from loading adverts should it still run on this surplus object
        // before the destruction takes effect.
        duplicate_ = true;
        scene().Destroy(&gameObject());
        return;
    }
    instance = this;
    scene().DontDestroyOnLoad(&gameObject());
    auto& assets = scene().engine().assets();
    if (assets.exists("settings.json")) {
        const auto& s = assets.json("settings.json");
        if (s.contains("ads") && s["ads"].is_object()) {
            // Settings only fill a gap: an id already set on the component wins, and a missing key
            // leaves it empty.
            if (interstitialAdUnitId.empty()) interstitialAdUnitId = s["ads"].value("interstitialAdUnitId", "");
            if (rewardedAdUnitId.empty()) rewardedAdUnitId = s["ads"].value("rewardedAdUnitId", "");
        }
    }
}

void AdsManager::Start() {
    if (duplicate_) return;
    auto* net = network();
    if (net) {
        net->SetRaiseAdEventsOnMainThread(true);
        // Nothing waits for the initialisation to finish; the two loads at the end of Start are
        // requested straight away.
        net->Initialize([] {});
    }
    auto& prefs = eng::preferences(scene().engine());
    const eng::Clock& clock = scene().engine().clock();
    bool haveTime = false;
    if (prefs.HasKey(LastAdTimeKey)) {
        // A stored time that is not a tick count is treated as absent and rewritten.
        std::string text = prefs.GetString(LastAdTimeKey);
        int64_t ticks = 0;
        auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), ticks);
        // All the text must be consumed: "123abc" parses as 123 but stops at the "a" and is
        // rejected. The range test keeps an impossible tick count out of the DateTime constructor.
        if (err == std::errc() && end == text.data() + text.size() && ticks >= eng::DateTime::MinTicks &&
            ticks <= eng::DateTime::MaxTicks) {
            lastAdTime = eng::DateTime(ticks, eng::DateTimeKind::Local);
            haveTime = true;
        }
    }
    if (!haveTime) {
        // With no usable time the wait starts now, so a first run shows no interstitial after a
        // passed level for at least six minutes.
        lastAdTime = eng::DateTime::Now(clock);
        prefs.SetString(LastAdTimeKey, std::to_string(lastAdTime.Ticks()));
    }
    eng::log::info("lastAdTime " + lastAdTime.ToString("dd.MM.yyyy HH:mm:ss"));
    LoadInterstitialAd();
    LoadRewardedAd();
}

void AdsManager::OnDestroy() {
    // A surplus copy leaves here, so its destruction neither clears the shared instance nor
    // touches the adverts.
    if (instance != this) return;
    instance = nullptr;
    if (interstitialAd) interstitialAd->Destroy();
    if (rewardedAd) rewardedAd->Destroy();
}

void AdsManager::LoadInterstitialAd() {
    if (interstitialAd) {
        // The listeners go before the advert does, so nothing raised while it is destroyed can
        // start another load.
        interstitialSubscriptions_.clear();
        interstitialAd->Destroy();
        interstitialAd.reset();
    }
    auto* net = network();
    if (!net) return;
    // The answer may come after this component is gone, so the callbacks hold a checked reference
    // instead of a bare this.
    eng::Ref<AdsManager> self = this;
    net->LoadInterstitial(interstitialAdUnitId, eng::AdRequest{},
                          [self](std::shared_ptr<eng::InterstitialAd> ad, std::optional<eng::AdError> error) {
                              if (!self) return;
                              if (!ad || error) {  // no retry until the next reload
                                  eng::log::info("interstitial advert not loaded: " +
                                                 (error ? error->message : std::string("no advert")));
                                  return;
                              }
                              // Stored only once loading has succeeded; until then the field stays
                              // empty and ShowInterstitialAd returns without effect.
                              self->interstitialAd = ad;
                              self->interstitialSubscriptions_ += ad->OnAdFullScreenContentClosed.Listen([self] {
                                  if (self) self->LoadInterstitialAd();
                              });
                              self->interstitialSubscriptions_ +=
                                  ad->OnAdFullScreenContentFailed.Listen([self](eng::AdError) {
                                      if (self) self->LoadInterstitialAd();
                                  });
                          });
}

void AdsManager::LoadRewardedAd() {
    if (rewardedAd) {
        // Same order as for the interstitial, with a separate subscription list so that reloading
        // one kind leaves the other's listeners in place.
        rewardedSubscriptions_.clear();
        rewardedAd->Destroy();
        rewardedAd.reset();
    }
    auto* net = network();
    if (!net) return;
    eng::Ref<AdsManager> self = this;
    net->LoadRewarded(rewardedAdUnitId, eng::AdRequest{},
                      [self](std::shared_ptr<eng::RewardedAd> ad, std::optional<eng::AdError> error) {
                          if (!self) return;
                          if (!ad || error) {
                              eng::log::info("rewarded advert not loaded: " +
                                             (error ? error->message : std::string("no advert")));
                              return;
                          }
                          eng::log::info("rewarded advert loaded");
                          self->rewardedAd = ad;
                          self->rewardedSubscriptions_ += ad->OnAdFullScreenContentClosed.Listen([self] {
                              if (self) self->LoadRewardedAd();
                          });
                          self->rewardedSubscriptions_ += ad->OnAdFullScreenContentFailed.Listen([self](eng::AdError) {
                              if (self) self->LoadRewardedAd();
                          });
                      });
}

void AdsManager::RecordAdShownNow() {
    lastAdTime = eng::DateTime::Now(scene().engine().clock());
    eng::preferences(scene().engine()).SetString(LastAdTimeKey, std::to_string(lastAdTime.Ticks()));
}

void AdsManager::ShowInterstitialAd() {
    // Leaving here does not restart the wait, so with no advert ready the next level result can
    // try again.
    if (!interstitialAd || !interstitialAd->CanShowAd()) return;
    // Hold the advert: showing it may lead to a reload that replaces the field.
    auto ad = interstitialAd;
    ad->Show();
    RecordAdShownNow();
}

double AdsManager::MinutesSinceLastAd() const {
    return (eng::DateTime::Now(scene().engine().clock()) - lastAdTime).TotalMinutes();
}

void AdsManager::LevelPassed() {
    double m = MinutesSinceLastAd();
    eng::log::info("vreme od posledna reklama " + std::to_string(m));
    // Both limits are inclusive: level 5 after exactly 6 minutes qualifies, level 4 after 30
    // minutes does not.
    if (m >= kMinutesBetweenAdsAfterPass && GameManager::Level::level >= kFirstLevelWithAds) {
        ShowInterstitialAd();
        eng::log::info("ShowInterstitialAd");
    }
}

void AdsManager::LevelFailed() {
    // A failure needs the longer wait: 7 minutes after the last advert a pass may show one, a
    // failure may not until 10.
    if (MinutesSinceLastAd() >= kMinutesBetweenAdsAfterFail && GameManager::Level::level >= kFirstLevelWithAds)
        ShowInterstitialAd();
}
