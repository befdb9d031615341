/*
 * Runs the offer to revive the hero for a rewarded advert and ends it in one of two ways: Revive,
 * or the hide animation followed by the level-failed dialog. Button clicks, animation ends and
 * advert callbacks drive it, and advert_, hiding_, revived_ and noticeShowing_ decide which of
 * them still count. The heart animation is the offer's clock; while the "no video" notice plays in
 * its place, Update counts the time instead.
 */
#include "game/ui/level/ExtraLifeDialog.hpp"

#include <algorithm>

#include "engine/anim/Animator.hpp"
#include "engine/anim/AnimatorController.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/platform/Ads.hpp"
#include "game/core/GameManager.hpp"
#include "game/level/LevelAttempt.hpp"
#include "game/player/Player.hpp"
#include "game/player/PlayerController.hpp"
#include "game/player/PlayerEnemyCollision.hpp"
#include "game/services/AdsManager.hpp"
#include "game/ui/level/DialogSupport.hpp"

namespace game {

void ExtraLifeDialog::Fields(eng::FieldSet& f) {
    f("levelFailedDialogPrifab", &ExtraLifeDialog::levelFailedDialogPrifab)("closeButton", &ExtraLifeDialog::closeButton);
    f("closeButtonDelay", &ExtraLifeDialog::closeButtonDelay);
    f.method("OnWatchVideoAdClick", &ExtraLifeDialog::OnWatchVideoAdClick)
        .method("OnCloseClick", &ExtraLifeDialog::OnCloseClick)
        .method("OnExtraLifeHeartAnimationEnd", &ExtraLifeDialog::OnExtraLifeHeartAnimationEnd)
        .method("OnExtraLifeNoAdsAnimationEnd", &ExtraLifeDialog::OnExtraLifeNoAdsAnimationEnd)
        .method("OnExtraLifeHideAnimationEnd", &ExtraLifeDialog::OnExtraLifeHideAnimationEnd);
}

void ExtraLifeDialog::Start() {
    anim = GetComponent<eng::Animator>();
    if (eng::Transform* t = transform().Find("Panel/Timer")) timer_ = t->gameObject().GetComponent<eng::Image>();
    if (closeButton) closeButton->SetActive(false);
    StartCoroutine(ShowCloseButton());
}

eng::Routine ExtraLifeDialog::ShowCloseButton() {
    co_await eng::WaitForSeconds{closeButtonDelay};
    // The offer may have ended during the wait; hiding_ keeps the button from coming back over the
    // hide animation.
    if (closeButton && !hiding_) closeButton->SetActive(true);
}

void ExtraLifeDialog::OnWatchVideoAdClick() {
    if (advert_ || hiding_ || revived_) return;  // one advert per press, none once the offer ends
    dialogs::Play(&SoundManager::buttonClick, 0.3f);
    std::shared_ptr<eng::RewardedAd> ad = AdsManager::instance ? AdsManager::instance->rewardedAd : nullptr;
    if (!ad || !ad->CanShowAd()) {
        if (!anim) return;
        // The notice interrupts the heart animation but not the offer's time.
        if (!noticeShowing_) {
            // Pressed during the pop-in, the heart's time is what is left of it, less.
            eng::AnimatorStateInfo now = anim->GetCurrentAnimatorStateInfo();
            heartLength_ = now.IsName("ExtraLifeHeart") ? now.length : stateLength("ExtraLifeHeart");
            // Negative while the pop-in still has time to run: 40% into a 0.5 s pop-in gives -(1 -
            // 0.4) * 0.5 = -0.3, so the heart's own time begins 0.3 s later. At 30% of a 4 s heart
            // the result is 0.3 * 4 = 1.2.
            heartTime_ = now.IsName("ExtraLifeHeart") ? now.normalizedTime * now.length
                                                      : -std::max(0.0f, (1 - now.normalizedTime) * now.length);
        }
        noticeShowing_ = true;
        anim->Play("ExtraLifeNoAds");
        return;
    }
    // GameUI::OnApplicationPause reads this flag and opens no pause dialog while it is set.
    GameManager::isPausedByRewardedAd = true;
    // The offer waits while the advert plays: the heart animation holds its
    // frame and goes on if the advert is closed before its end.
    advert_ = ad;
    if (anim) anim->setEnabled(false);
    // The advert is shared with AdsManager and can outlive the dialog, so its callbacks test a Ref
    // at each call instead of holding a raw this.
    eng::Ref<ExtraLifeDialog> self = this;
    advertSubscriptions_ += ad->OnAdFullScreenContentClosed.Listen([self] {
        if (self) self->OnAdvertClosed();
    });
    advertSubscriptions_ += ad->OnAdFullScreenContentFailed.Listen([self](eng::AdError) {
        if (self) self->OnAdvertClosed();
    });
    ad->Show([self](eng::AdReward) {
        if (self) self->Revive();
    });
}

// Reached from a failed advert as well as a closed one, so a failure also returns the player to
// the offer.
void ExtraLifeDialog::OnAdvertClosed() {
    ReleaseAdvert();
    if (revived_) return;
    // Closed early: no reward, the offer runs on (isPausedByRewardedAd stays as it is).
    if (anim) anim->setEnabled(true);
}

void ExtraLifeDialog::ReleaseAdvert() {
    if (!advert_) return;
    advertSubscriptions_.clear();
    advert_.reset();
}

void ExtraLifeDialog::Revive() {
    if (revived_) return;
    // Set before anything else: from here on clicks, animation ends and the advert's closing
    // change nothing, so one reward gives one life and no level-failed dialog follows it.
    revived_ = true;
    LevelAttempt* attempt = scene().FindObjectOfType<LevelAttempt>();
    if (Player* player = Player::Instance) {
        player->gameObject().SetActive(true);
        if (auto* rb = player->GetComponent<eng::Rigidbody2D>()) rb->setBodyType(eng::RigidbodyType2D::Dynamic);
        if (player->playerController) player->playerController->moveInput = 0;
        if (attempt) attempt->AddLife();
        dialogs::Play(&SoundManager::powerupCollect, 0.5f);
        player->ActiveShield();
        PlayerRevived.Raise();
        if (auto* hitZone = player->GetComponentInChildren<PlayerEnemyCollision>(true)) hitZone->EnableHitZone();
    } else {
        eng::log::error("ExtraLifeDialog: no hero to revive");
    }
    if (GameManager::Audio::isMusicOn && SoundManager::instance) SoundManager::instance->PlayBackgroundMusic();
    GameManager::isPausedByRewardedAd = false;
    scene().Destroy(&gameObject());
}

void ExtraLifeDialog::OnCloseClick() {
    if (advert_ || hiding_ || revived_) return;
    dialogs::Play(&SoundManager::buttonClick, 0.3f);
    OnExtraLifeHeartAnimationEnd();
}

void ExtraLifeDialog::Update() {
    // A length of 0 means the heart state was not found. The clock then stands still, and the end
    // of the notice plays the heart from its beginning.
    if (!noticeShowing_ || heartLength_ <= 0) return;
    heartTime_ += time().deltaTime();
    // The ring keeps running down under the notice, and the offer ends on time.
    if (timer_) timer_->fillAmount = std::clamp(1 - heartTime_ / heartLength_, 0.0f, 1.0f);
    if (heartTime_ >= heartLength_) {
        noticeShowing_ = false;
        OnExtraLifeHeartAnimationEnd();
    }
}

float ExtraLifeDialog::stateLength(std::string_view state) const {
    if (!anim || !anim->controller) return 0;
    int i = anim->controller.controller->findState(state);
    return i < 0 ? 0 : anim->controller.controller->states[size_t(i)].length;
}

void ExtraLifeDialog::OnExtraLifeNoAdsAnimationEnd() {
    if (!noticeShowing_ || hiding_ || revived_) return;
    noticeShowing_ = false;
    if (heartLength_ > 0 && heartTime_ >= heartLength_) {
        OnExtraLifeHeartAnimationEnd();
        return;
    }
    // Play takes a fraction of the state: 2 s into a 5 s heart resumes at 0.4. A time still
    // negative from the pop-in is raised to 0.
    if (anim) anim->Play("ExtraLifeHeart", heartLength_ > 0 ? std::max(0.0f, heartTime_) / heartLength_ : 0);
}

void ExtraLifeDialog::OnExtraLifeHeartAnimationEnd() {
    if (hiding_ || revived_) return;
    // Latches the end of the offer, since the close button, Update and the heart animation can
    // each ask for it.
    hiding_ = true;
    if (closeButton) closeButton->SetActive(false);
    // Without an animator there is no hide animation whose end could be waited for, so the last
    // step is called directly.
    if (anim) anim->Play("ExtraLifeHide");
    else OnExtraLifeHideAnimationEnd();
}

void ExtraLifeDialog::OnExtraLifeHideAnimationEnd() {
    // The isDestroying test stops a second call from adding another level-failed dialog before
    // this object is gone.
    if (revived_ || gameObject().isDestroying()) return;
    if (levelFailedDialogPrifab) scene().Instantiate(levelFailedDialogPrifab, transform().parent(), false);
    else eng::log::error("ExtraLifeDialog: no level-failed dialog is set");
    if (GameManager::Audio::isMusicOn) dialogs::StopMusic();
    scene().Destroy(&gameObject());
}

void ExtraLifeDialog::OnDestroy() { ReleaseAdvert(); }

}  // namespace game

