#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Assets.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/AllPetsDefaultData.hpp"
#include "game/core/Catalogue.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/PetsData.hpp"
#include "game/core/PlayerData.hpp"
#include "game/ui/meta/BonusLevelUI.hpp"
#include "game/ui/meta/LevelUI.hpp"

// The level map, the game's home screen: decides which levels are passed,
// next or closed, which bonus levels are open, keeps the scroll position,
// shows the coins and the pets button, and opens the meta screens.
class Dashboard : public eng::Component {
public:
    eng::Ref<eng::Text> coinsText;
    eng::Ref<eng::Image> petButtonImage;
    eng::Sprite eggButtonSprite;
    eng::Ref<eng::GameObject> scrollViewTransform;
    eng::PrefabRef upghradesPrifab;
    eng::PrefabRef shopPrifab;
    eng::PrefabRef settingsPrifab;
    eng::PrefabRef saveNoticePrefab;  // shown when a damaged save was restored or reset
    game::CatalogueRef<game::AllPetsDefaultData> petsDefaultData;
    // Shown once every level the game ships is passed, so the player knows
    // why no level is next.
    eng::Ref<eng::GameObject> allLevelsPassedMessage;

    std::vector<eng::Ref<LevelUI>> activeLevelsOnMap;
    PlayerData playerData;
    PetsData petsData;
    eng::Ref<eng::RectTransform> scrollRectTransform;
    std::vector<eng::Ref<BonusLevelUI>> activeBonusLevelsOnMap;

    void Awake() override;
    void Start() override;
    void OnDisable() override;

    void WriteCurrentScrollPosition();

    void OnPetsClick();
    void OnSettingsClick();
    void OnUpgradesClick();
    void OnShopClick();
    void OnSetsClick();

    // The level decisions, public for the map's own tests.
    int GetNumPassedLevels() const;
    LevelUI::State GetLevelState(int level) const;
    bool CanOpenLevelBeforeBonus(int level) const;
    BonusLevelUI::BonusLevelState GetBonusLevelState(const BonusLevelUI& bonus) const;

    // Whether the scene a level button would load is part of the game.
    static std::string LevelSceneName(int level);
    static std::string BonusLevelSceneName(int bonusLevel);
    bool SceneAvailable(const std::string& name) const;
    // Every shipped level has stars.
    bool AllShippedLevelsPassed() const;
    // The bonus levels as the map's scene file places them, ordered by number: for a
    // bonus level opened without the map (by name, from the command line or a test).
    static std::vector<GameManager::BonusLevelData> BonusLevelsOnMapFile(eng::Assets& assets);

    static void Fields(eng::FieldSet& f);

private:
    eng::Subscriptions subscriptions_;
    void ShowCoins();
    void RefreshCoins();
    void ShowSaveNotices();
    void PopuateLevelsUI();
    void PopulateBonusLevelsUI();
    void PopulatePetsButton();
    void ScrollToNextLevel();
    void InitializeGameServices(std::function<void()> onSuccess, std::function<void(const std::string&)> onError);
    void PlayClick() const;
    bool DialogOpen() const;
    void LoadSceneIfPresent(const std::string& name) const;

    bool subscribed_ = false;
};
