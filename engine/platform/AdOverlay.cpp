/*
 * Draws the advert now on screen by polling the simulated network, which holds the timing: the
 * panel keeps no clock of its own. Each update copies the title, countdown and button state from
 * `showing()`, and the object destroys itself once nothing is showing. A click only asks the
 * network to close; the panel then goes on its next update.
 */
#include "engine/platform/AdOverlay.hpp"

#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/Registry.hpp"
#include "engine/platform/Ads.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"

namespace eng {

void AdOverlay::Fields(FieldSet& f) {
    f("titleText", &AdOverlay::titleText)("countdownText", &AdOverlay::countdownText)("closeButton", &AdOverlay::closeButton);
    f("interstitialTitle", &AdOverlay::interstitialTitle)("rewardedTitle", &AdOverlay::rewardedTitle);
    f("closeInPattern", &AdOverlay::closeInPattern)("rewardInPattern", &AdOverlay::rewardInPattern);
    f("closeNowText", &AdOverlay::closeNowText);
    f.method("OnCloseClick", &AdOverlay::OnCloseClick);
}

SimulatedAdNetwork* AdOverlay::network() const { return scene().engine().service<SimulatedAdNetwork>(); }

void AdOverlay::Start() {
    if (closeButton) {
        // The listener holds a Ref and tests it, so a click after this component is gone does
        // nothing.
        Ref<AdOverlay> self = this;
        closeButton->onClick.AddListener([self] {
            if (self) self->OnCloseClick();
        });
    }
    Update();
}

// Rounds up, so 4.2 seconds reads "5 s" and "0 s" appears only when nothing remains; a pattern
// without {s} comes back unchanged.
static std::string withSeconds(const std::string& pattern, double seconds) {
    std::string s = pattern;
    auto at = s.find("{s}");
    if (at != std::string::npos) s.replace(at, 3, std::to_string(int(std::ceil(seconds))) + " s");
    return s;
}

void AdOverlay::Update() {
    auto* net = network();
    if (!net || !net->showing()) {
        scene().Destroy(&gameObject());
        return;
    }
    const auto& s = *net->showing();
    if (titleText) titleText->text = s.rewarded ? rewardedTitle : interstitialTitle;
    if (countdownText) {
        if (s.rewarded) countdownText->text = withSeconds(rewardInPattern, s.remaining());
        else countdownText->text = s.canClose() ? closeNowText : withSeconds(closeInPattern, s.remaining());
    }
    if (closeButton) closeButton->interactable = s.canClose();
}

void AdOverlay::OnCloseClick() {
    if (auto* net = network()) net->close();
}

}  // namespace eng
