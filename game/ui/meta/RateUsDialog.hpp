#pragma once
#include <optional>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"
#include "engine/platform/Review.hpp"
#include "engine/render/Sprite.hpp"

namespace eng {
class Animator;
class Image;
}  // namespace eng

// Asks for one to five stars after a listed level. Four or five start the
// platform's review flow (the store page where that fails) and the player is
// not asked again; the dialog hides itself 1.1 s after the last star tap.
class RateUsDialog : public eng::Component {
public:
    eng::Ref<eng::Image> Star1, Star2, Star3, Star4, Star5;
    eng::Sprite starEnabled, starDisabled;
    eng::Ref<eng::GameObject> closeButton;

    bool enableDialogHidding = false;
    bool isHiddingStarted = false;
    bool isCountingDialogHiding = false;
    int starsClicked = 1;

    static constexpr float kCloseButtonDelay = 3.0f;
    static constexpr float kHideAfterTap = 1.1f;

    void OnStarClick(int star);
    void OnCloseButtonClick();
    // Removes the dialog at the end of its hide animation.
    void OnHideAnimationEnd();

    bool holdsReviewInfo() const { return reviewInfo_.has_value(); }

    void Start() override;
    void Update() override;
    static void Fields(eng::FieldSet& f);

private:
    eng::Routine ShowCloseButton();
    void RequestReview();
    void LaunchReview();
    eng::Routine CountDialogHiding();
    void Rate(int stars);
    void Hide();
    eng::ReviewService* review() const;

    std::optional<eng::ReviewInfo> reviewInfo_;
    eng::RoutineId closeButtonRoutine_ = 0;
    eng::RoutineId countdownRoutine_ = 0;
};
