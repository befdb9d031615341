#include "game/ui/level/ExtraLifeDialog.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/platform/Ads.hpp"
#include "game/core/GameManager.hpp"
#include "game/player/Player.hpp"
#include "game/player/PlayerController.hpp"
#include "game/player/PlayerEnemyCollision.hpp"
#include "game/services/AdsManager.hpp"
#include "game/ui/level/DialogSupport.hpp"
#include "game/ui/level/GameUI.hpp"

namespace game {

void ExtraLifeDialog::Fields(eng::FieldSet& f) {
    f("levelFailedDialogPrifab", &ExtraLifeDialog::levelFailedDialogPrifab)("closeButton", &ExtraLifeDialog::closeButton);
    f("closeButtonDelay", &ExtraLifeDialog::closeButtonDelay);
    f.method("OnWatchVideoAdClick", &ExtraLifeDialog::OnWatchVideoAdClick)
        .method("OnCloseClick", &ExtraLifeDialog::OnCloseClick)
        .method("OnExtraLifeHeartAnimationEnd", &ExtraLifeDialog::OnExtraLifeHeartAnimationEnd)
        .method("OnExtraLifeHideAnimationEnd", &ExtraLifeDialog::OnExtraLifeHideAnimationEnd);
}

void ExtraLifeDialog::Start() {
    anim = GetComponent<eng::Animator>();
    if (closeButton) closeButton->SetActive(false);
    StartCoroutine(ShowCloseButton());
}

eng::Routine ExtraLifeDialog::ShowCloseButton() {
    co_await eng::WaitForSeconds{closeButtonDelay};
    if (closeButton && !hiding_) closeButton->SetActive(true);
}

void ExtraLifeDialog::OnWatchVideoAdClick() {
    if (advert_ || hiding_ || revived_) return;  // one advert per press, none once the offer ends
    dialogs::Play(&SoundManager::buttonClick, 0.3f);
    std::shared_ptr<eng::RewardedAd> ad = AdsManager::instance ? AdsManager::instance->rewardedAd : nullptr;
    if (!ad || !ad->CanShowAd()) {
        if (anim) anim->Play("ExtraLifeNoAds");
        return;
    }
    GameManager::isPausedByRewardedAd = true;
    // The offer waits while the advert plays: the heart animation holds its
    // frame and goes on if the advert is closed before its end.
    advert_ = ad;
    if (anim) anim->setEnabled(false);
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
    revived_ = true;
    GameUI* gameUI = scene().FindObjectOfType<GameUI>();
    if (Player* player = Player::Instance) {
        player->gameObject().SetActive(true);
        if (auto* rb = player->GetComponent<eng::Rigidbody2D>()) rb->setBodyType(eng::RigidbodyType2D::Dynamic);
        if (player->playerController) player->playerController->moveInput = 0;
        if (gameUI) gameUI->OnPlayerCollectLife();
        player->ActiveShield();
        if (gameUI) gameUI->ShowControlButtons();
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

void ExtraLifeDialog::OnExtraLifeHeartAnimationEnd() {
    if (hiding_ || revived_) return;
    hiding_ = true;
    if (closeButton) closeButton->SetActive(false);
    if (anim) anim->Play("ExtraLifeHide");
    else OnExtraLifeHideAnimationEnd();
}

void ExtraLifeDialog::OnExtraLifeHideAnimationEnd() {
    if (revived_ || gameObject().isDestroying()) return;
    if (levelFailedDialogPrifab) scene().Instantiate(levelFailedDialogPrifab, transform().parent(), false);
    else eng::log::error("ExtraLifeDialog: no level-failed dialog is set");
    if (GameManager::Audio::isMusicOn) dialogs::StopMusic();
    scene().Destroy(&gameObject());
}

void ExtraLifeDialog::OnDestroy() { ReleaseAdvert(); }

}  // namespace game

