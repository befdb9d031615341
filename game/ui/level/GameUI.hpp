#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/Sprite.hpp"
#include "game/core/ShopTypes.hpp"
#include "game/level/LevelAttempt.hpp"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

namespace game {

class Player;

// The heads-up display of a level. It shows the play's LevelAttempt (the
// component beside it, which counts coins, lives and power-ups and records
// the one-off pickups, listening to them itself); it plays the pickups'
// sounds and effects, uses power-ups on the buttons, opens the dialogs of
// the level, shows toasts and screen messages and runs the countdown that
// ends a bonus level.
class GameUI : public eng::Component {
public:
    // --- designer-set ---
    eng::Ref<eng::Text> coinsText, balloonsText, shieldText, hiddenBlockText;
    eng::Ref<eng::Text> levelTimerText;
    // This level's coins out of its total, so the player sees the star share he heads for.
    eng::Ref<eng::Text> levelCoinsText;
    eng::Ref<eng::GameObject> countdownDisplay;
    eng::Ref<eng::Image> imageKey;
    eng::Ref<eng::Image> buttonShot;
    eng::Ref<eng::Image> buttonHiddenBlock;
    eng::Ref<eng::Image> imageLife1, imageLife2;
    // A copy of each heart that swells and fades when that heart is lost.
    eng::Ref<eng::GameObject> lostLife1, lostLife2;
    eng::Sprite colectedKeySprite, spriteOpenDoorButton, spriteFireButton, spriteUsedHiddenBlockButton;
    eng::Sprite imageLifeFull, imageLifeEmpty;
    std::vector<eng::Ref<eng::GameObject>> buttonsControll;
    // The hero's move buttons act while held; wired to his controller at start.
    eng::Ref<eng::Button> leftButton, rightButton, jumpButton, fireButton;
    eng::PrefabRef pauseDialogPrifab, extraLifeDialogPrifab, bonusPassedDialogPrifab, shopSmallPrifab, shopPrifab;
    eng::PrefabRef toastMessagePrifab, screenMessagePrifab, freezeEfectPrifab, mushroomEfectPrifab;
    eng::Ref<eng::GameObject> badMushroomEffectParent;

    // --- runtime ---
    eng::Ref<LevelAttempt> attempt;  // the play shown, beside this HUD
    eng::Ref<Player> player;         // the attempt's hero, whom the buttons drive
    int levelTime = 0;
    int64_t timeLevelStarted = 0;  // local clock, microseconds

    // --- event handlers: what the player sees and hears ---
    void OnPlayerLostLife(int livesBefore, int livesAfter);
    void OnCoinCollected();
    void PetXPCollected(int amount);
    void OnCollectFreeze();
    void OnCollectBadMushrom();
    void OnCollectPowerUp();
    void OnPlayerCollectChest();
    void OnCollectKey();
    void OnPlayerEnterDoor();
    void OnPlayerExitDoor();
    void OnPlayerCollectLife();
    void OnPlayerDieAnimationEnd();
    void OnPlayerFindSecretArea();
    void OnShopValuesChanged();

    // --- buttons and operations for others ---
    void UpdateTextValues();
    void OnUseBalloonClick();
    void OnUseShieldClick();
    void OnUseHiddenBlockClick();
    void OnCoinsClick();
    void OnPauseClick();
    void HideControlButtons();
    void ShowControlButtons();
    void ShowToastMessage(const std::string& message);
    void DisplayScreenMessage(const std::string& message, bool durationLong);
    void ShowLives();
    void ShowLevelCoins();
    // Every count of the attempt, as it stands.
    void ShowAttempt();
    // "mm:ss", minutes and seconds truncated.
    static std::string FormatTime(int seconds);

    // The pause dialog this HUD opened, while it is open.
    eng::GameObject* pauseDialog() const { return pauseDialog_.get(); }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;  // tells the player of saves that failed or were repaired
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;
    static void Fields(eng::FieldSet& f);

private:
    eng::Subscriptions subscriptions_;
    void Subscribe();
    void Unsubscribe();
    void ApplyControlsTransparency();
    void WireMoveButtons();
    void SavePlayer();
    void OpenSmallShop(ShopItemType itemType);
    eng::GameObject* AddOverlay(const eng::PrefabRef& prefab);
    eng::GameObject* OpenDialog(const eng::PrefabRef& prefab, const char* what);
    void ShowCount(const eng::Ref<eng::Text>& text, int value);
    eng::Routine BonusLevelStart();
    eng::Routine StartLevelTimer();

    eng::Ref<eng::GameObject> pauseDialog_;
    bool subscribed_ = false;
    bool started_ = false;
};

}  // namespace game
