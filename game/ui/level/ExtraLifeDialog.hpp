#pragma once
#include <memory>
#include <string_view>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Scene.hpp"

namespace eng {
class Animator;
class Image;
class RewardedAd;
}  // namespace eng

namespace game {

// Offered after the hero's death: watch a rewarded advert to come back with
// one life and a shield. The offer runs for the length of the heart animation;
// when it runs out the level is failed.
class ExtraLifeDialog : public eng::Component {
public:
    // The hero got his life back and plays on: the HUD shows its controls again.
    static inline eng::Event<> PlayerRevived;

    eng::PrefabRef levelFailedDialogPrifab;
    eng::Ref<eng::GameObject> closeButton;  // hidden at first
    float closeButtonDelay = 3;
    eng::Ref<eng::Animator> anim;

    void OnWatchVideoAdClick();
    // The close button ends the offer at once.
    void OnCloseClick();
    void OnExtraLifeHeartAnimationEnd();
    // End of the "no video" notice: the offer runs on where its clock is.
    void OnExtraLifeNoAdsAnimationEnd();
    void OnExtraLifeHideAnimationEnd();

    // An advert is on screen: the offer's clock is held until it closes.
    bool isAdvertShowing() const { return advert_ != nullptr; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    static void Fields(eng::FieldSet& f);

private:
    eng::Subscriptions advertSubscriptions_;
    void Revive();
    void OnAdvertClosed();
    void ReleaseAdvert();
    eng::Routine ShowCloseButton();
    float stateLength(std::string_view state) const;

    std::shared_ptr<eng::RewardedAd> advert_;
    bool hiding_ = false;
    bool revived_ = false;
    // While the notice shows, the heart's time goes on counting here.
    bool noticeShowing_ = false;
    float heartTime_ = 0, heartLength_ = 0;
    eng::Ref<eng::Image> timer_;
};

}  // namespace game
