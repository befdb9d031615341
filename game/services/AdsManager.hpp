#pragma once
#include <memory>
#include <string>

#include "engine/core/Event.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/DateTime.hpp"
#include "engine/platform/Ads.hpp"

// The game's one contact with the ad network: keeps an interstitial and a
// rewarded advert loaded and shows an interstitial after a passed level when
// enough time has gone by since the last one.
class AdsManager : public eng::Component {
public:
    static inline AdsManager* instance = nullptr;
    // Empty means: take the unit from data/settings.json.
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    static constexpr const char* LastAdTimeKey = "LastAdTime";
    std::shared_ptr<eng::InterstitialAd> interstitialAd;
    std::shared_ptr<eng::RewardedAd> rewardedAd;
    eng::DateTime lastAdTime;

    static constexpr double kMinutesBetweenAdsAfterPass = 6;
    static constexpr double kMinutesBetweenAdsAfterFail = 10;
    static constexpr int kFirstLevelWithAds = 5;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void LevelPassed();
    void LevelFailed();
    void ShowInterstitialAd();
    void LoadInterstitialAd();
    void LoadRewardedAd();

    static void Fields(eng::FieldSet& f);

private:
    eng::Subscriptions interstitialSubscriptions_;
    eng::Subscriptions rewardedSubscriptions_;
    double MinutesSinceLastAd() const;
    void RecordAdShownNow();
    eng::AdNetwork* network() const;
    bool duplicate_ = false;
};
