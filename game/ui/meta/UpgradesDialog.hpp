#pragma once
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/Sprite.hpp"
#include "game/core/Catalogue.hpp"
#include "game/core/PlayerData.hpp"
#include "game/core/ShopTypes.hpp"
#include "game/core/UpgradeDefaultData.hpp"
#include "game/core/UpgradesItems.hpp"

namespace eng {
class Animator;
class GameObject;
class Text;
}  // namespace eng

// The upgrades dialog: six skills of the hero raised level by level with
// coins. Its class-wide event tells the map that coins were spent.
class UpgradesDialog : public eng::Component {
public:
    using UPGRADE_TYPE = game::UpgradeType;

    static inline eng::Event<> UpgradesValuesChanged;

    // --- designer-set ---
    game::CatalogueRef<game::UpgradeDefaultData> defaultData;
    game::CatalogueRef<game::UpgradesItems> upgradesItems;
    eng::Ref<eng::GameObject> itemsGridParent;
    eng::PrefabRef upgradeItemPrifab;
    eng::PrefabRef shopPrifab;
    eng::PrefabRef toastMessagePrifab;
    eng::Ref<eng::Text> totalCoins;
    eng::Sprite fullLevel;

    // --- runtime ---
    PlayerData playerData;
    eng::Ref<eng::Animator> animator;

    void OnBackClick();
    void OnCoinShopClick();
    void ShowToastMessage(const std::string& message);

    // The player's level of a skill (a reference into the working copy).
    static int& LevelOf(PlayerData& p, UPGRADE_TYPE kind);
    static const char* ItemNameOf(UPGRADE_TYPE kind);

    void Awake() override;
    void Start() override;
    static void Fields(eng::FieldSet& f);

private:
    void CreateUpgradeItems();
    void UpdateItemUIValues(eng::GameObject& row, const game::UpgradesItems::UpgradeItem& item);
    void SetSkillLevelImages(eng::GameObject& row, int currentLevel);
    void OnItemUpgradeClick(eng::GameObject& row, const game::UpgradesItems::UpgradeItem& item, int costCoins,
                            UPGRADE_TYPE clickedType);
    void OnItemInfoClick(UPGRADE_TYPE kind);
    void Close();
    eng::Routine OpenShopAfter(float seconds);
    const game::UpgradeDefaultData* Tables() const;

    bool closing_ = false;
};
