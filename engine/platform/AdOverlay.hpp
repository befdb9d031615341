#pragma once
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace eng {

class Text;
class Button;
class SimulatedAdNetwork;

// The full-screen panel of the simulated ad network: a countdown, then a close
// button (an interstitial), or a countdown to the reward that can be cut short
// without it (a rewarded advert). It removes itself when the advert ends.
class AdOverlay : public Component {
public:
    Ref<Text> titleText;
    Ref<Text> countdownText;
    Ref<Button> closeButton;
    std::string interstitialTitle = "Advertisement";
    std::string rewardedTitle = "Watch to the end for your reward";
    std::string closeInPattern = "You can close this in {s}";
    std::string rewardInPattern = "Reward in {s}";
    std::string closeNowText = "Thanks for watching!";

    void Start() override;
    void Update() override;
    void OnCloseClick();
    static void Fields(FieldSet& f);

    static constexpr const char* kPrefab = "prefabs/services/AdOverlay.json";

private:
    SimulatedAdNetwork* network() const;
};

}  // namespace eng
