#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/Sprite.hpp"
#include "game/core/AllChestsDefaultData.hpp"
#include "game/core/Catalogue.hpp"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

namespace game {

class ChestOpenDialog;
class LevelAttempt;
class Player;

// The result screen of a passed regular level: stars, coins, pet experience,
// the secret area and the chest taken; the first pet on level 3; the rating
// prompt on a few levels; then next level, replay or the level map. The
// door has already saved the pass.
class LevelCompleted : public eng::Component {
public:
    eng::Ref<eng::Text> levelTitleText;
    eng::Ref<eng::Text> coinsCollectedText;
    eng::Ref<eng::Text> petXPCollected;
    eng::Ref<eng::Image> starsImage;
    eng::Ref<eng::Image> chestImage;
    eng::PrefabRef openChestPrifab;
    eng::PrefabRef rateUsDialogPrifab;
    eng::Ref<eng::Button> homeButton, replyButton, nextButton;
    CatalogueRef<AllChestsDefaultData> allChestsDefaultData;
    eng::PrefabRef firstPetUnlockedDialogPrifab;
    eng::Ref<eng::GameObject> secretAreaContainer;
    std::vector<eng::Sprite> starsSprites;
    eng::Ref<eng::Image> secretAreaImage;
    eng::Sprite secretAreaCollectedSprite, secretAreaNotCollectedSprite;

    eng::Ref<Player> player;
    bool isNextClicked = false;
    int totalLevels = 0;
    bool isFirstPetUnlockNow = false;
    bool isRateShownOnThisLevel = false;
    int currentLevel = 0;
    eng::Ref<LevelAttempt> attempt;
    // The scene the last button asked for.
    std::string sceneToLoad;

    static constexpr int kRateUsLevels[] = {4, 11, 18, 23, 28, 35};
    static constexpr const char* kRateUsFrom = "07:12:2023 10:00";

    void OnNextClick();
    void OnReplyClick();
    void OnHomeClick();
    void OnDialogShownCompleted();
    void OnChectAnimationCompleted();
    void OnOpenChestDialogClosed();

    bool CheckForRateUsDialog();
    bool IsRateUsOnThisLevel() const;
    eng::Sprite GetChestClosedSprite(int chestID) const;
    bool CheckForFirstPetUnlock(int level);
    void MakeButtonsInteractable();

    // The created dialogs, while they are open.
    eng::GameObject* rateUsDialog() const { return rateUsDialog_.get(); }
    eng::GameObject* petUnlockedDialog() const { return petUnlockedDialog_.get(); }

    // The chest-opening dialog, while it is open.
    ChestOpenDialog* chestDialog() const { return chestDialog_.get(); }

    void Start() override;
    void OnDisable() override;
    static void Fields(eng::FieldSet& f);

private:
    eng::Subscriptions subscriptions_;
    int ChestTaken() const;
    void TellAdsManager();
    void GoTo(const std::string& sceneName);
    eng::Transform& TopAncestor() const;

    eng::Ref<eng::GameObject> rateUsDialog_;
    eng::Ref<eng::GameObject> petUnlockedDialog_;
    eng::Ref<ChestOpenDialog> chestDialog_;
};

}  // namespace game
