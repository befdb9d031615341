/*
 * Runs the rating dialog: it asks for a review token on start, takes a star tap, waits a moment
 * and then hides and passes the rating on. A tap only starts a countdown; the countdown raises
 * enableDialogHidding, and Update acts on that flag. isHiddingStarted marks the point of no
 * return, after which taps, the close button and Update do nothing. Ratings of four and five
 * launch the review flow with the token kept in reviewInfo_.
 */
#include "game/ui/meta/RateUsDialog.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Registry.hpp"
#include "engine/platform/Preferences.hpp"
#include "engine/ui/Graphic.hpp"
#include "game/core/GameManager.hpp"
#include "game/services/AnalyticsLogger.hpp"
#include "game/ui/level/DialogSupport.hpp"

void RateUsDialog::Fields(eng::FieldSet& f) {
    f("Star1", &RateUsDialog::Star1)("Star2", &RateUsDialog::Star2)("Star3", &RateUsDialog::Star3);
    f("Star4", &RateUsDialog::Star4)("Star5", &RateUsDialog::Star5);
    f("starEnabled", &RateUsDialog::starEnabled)("starDisabled", &RateUsDialog::starDisabled);
    f("closeButton", &RateUsDialog::closeButton);
    f.method("OnStarClick", &RateUsDialog::OnStarClick)
        .method("OnCloseButtonClick", &RateUsDialog::OnCloseButtonClick)
        .method("OnHideAnimationEnd", &RateUsDialog::OnHideAnimationEnd);
}

eng::ReviewService* RateUsDialog::review() const { return scene().engine().service<eng::ReviewService>(); }

void RateUsDialog::Start() {
    enableDialogHidding = false;
    isHiddingStarted = false;
    starsClicked = 1;
    if (closeButton) closeButton->SetActive(false);
    // The handle is kept so that OnStarClick can stop the button from appearing.
    closeButtonRoutine_ = StartCoroutine(ShowCloseButton());
    RequestReview();
}

eng::Routine RateUsDialog::ShowCloseButton() {
    co_await eng::WaitForSeconds{kCloseButtonDelay};
    if (closeButton) closeButton->SetActive(true);
}

// The token is asked for at once, so that a rating a second later can launch
// the flow. A star tap does not cancel the request: a late answer is still
// kept, or a five-star rating would launch nothing.
void RateUsDialog::RequestReview() {
    eng::ReviewService* service = review();
    if (!service) {
        eng::log::error("RateUsDialog: no review service");
        return;
    }
    eng::Ref<RateUsDialog> self(this);
    service->RequestReviewFlow([self, service](std::optional<eng::ReviewInfo> info) {
        if (!info) {
            eng::log::info("RateUsDialog: the review flow is not available; opening the store page");
            service->OpenStorePage();
            return;
        }
        // The answer can come after the dialog is destroyed, so the reference is tested before the
        // token is stored.
        if (self) self->reviewInfo_ = info;
    });
}

void RateUsDialog::OnStarClick(int star) {
    if (star < 1 || star > 5 || isHiddingStarted) return;
    game::dialogs::Play(&SoundManager::buttonClick, 0.3f);
    const eng::Ref<eng::Image>* stars[] = {&Star1, &Star2, &Star3, &Star4, &Star5};
    // A tap on star 3 fills indexes 0 to 2 and empties 3 and 4.
    for (int i = 0; i < 5; ++i)
        if (*stars[i]) (*stars[i])->sprite = i < star ? starEnabled : starDisabled;
    starsClicked = star;
    // Holds Update back until the new countdown has run, so the player can still change the
    // rating.
    enableDialogHidding = false;
    if (isCountingDialogHiding) {
        // The countdown starts again; the close button is not needed any more.
        StopCoroutine(countdownRoutine_);
        StopCoroutine(closeButtonRoutine_);
    }
    countdownRoutine_ = StartCoroutine(CountDialogHiding());
    game::AnalyticsLogger::LogRateUsStars(scene().engine(), star);
}

eng::Routine RateUsDialog::CountDialogHiding() {
    isCountingDialogHiding = true;
    co_await eng::WaitForSeconds{kHideAfterTap};
    // Only raises the flag; the hiding itself is done by Update.
    enableDialogHidding = true;
    isCountingDialogHiding = false;
}

void RateUsDialog::Update() {
    if (isHiddingStarted || !enableDialogHidding) return;
    Hide();
    Rate(starsClicked);
    isHiddingStarted = true;
}

void RateUsDialog::Rate(int stars) {
    // Three stars or fewer end here; four or five go on to the review flow and set USER_RATED.
    if (stars <= 3) return;
    LaunchReview();
    eng::preferences(scene().engine()).SetInt(PreferenceKeys::USER_RATED, 1);
}

// The outcome is handled by the service's own callback, so it is not lost
// when the dialog has gone by the time the flow ends.
void RateUsDialog::LaunchReview() {
    eng::ReviewService* service = review();
    // If no token has arrived by now, nothing is launched.
    if (!reviewInfo_ || !service) return;
    eng::ReviewInfo info = *reviewInfo_;
    // The token is copied out and then cleared, so each one is used for a single launch.
    reviewInfo_.reset();
    service->LaunchReviewFlow(info, [service](bool ok) {
        if (ok) return;
        eng::log::info("RateUsDialog: the review flow failed; opening the store page");
        service->OpenStorePage();
    });
}

void RateUsDialog::OnCloseButtonClick() {
    if (isHiddingStarted) return;
    game::dialogs::Play(&SoundManager::buttonClick, 0.3f);
    Hide();
    // Keeps Update from running, so closing during a countdown drops the tapped rating without
    // calling Rate.
    isHiddingStarted = true;
}

void RateUsDialog::Hide() {
    auto* animator = GetComponent<eng::Animator>();
    // findState gives a negative number for an unknown state. With no animation to play, the
    // dialog is removed directly.
    if (animator && animator->controller && animator->controller.controller->findState("RateUsHide") >= 0)
        animator->Play("RateUsHide");
    else
        OnHideAnimationEnd();
}

// Also registered by name in Fields, so it can be reached from outside the code as well as from
// Hide.
void RateUsDialog::OnHideAnimationEnd() { scene().Destroy(&gameObject()); }
