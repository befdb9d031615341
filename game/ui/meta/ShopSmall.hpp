#pragma once
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "game/core/Catalogue.hpp"
#include "game/core/PetsData.hpp"
#include "game/core/PlayerData.hpp"
#include "game/core/ShopPowerupsItems.hpp"
#include "game/core/ShopTypes.hpp"
#include "game/core/ShopXpMealsItems.hpp"
#include "game/enemies/GameEnemyControler.hpp"
#include "game/ui/meta/ShopRow.hpp"

namespace eng {
class Animator;
}

// The small shop: only the offers of one kind, opened where the player runs
// out of them (an empty power-up button in a level, an empty meal or
// experience pool at the pets). Every purchase is announced at once so the
// screen beneath can carry on; a player short of coins is shown the way to
// the full shop. Every enemy of the scene is frozen while it is open.
class ShopSmall : public game::GameEnemyControler {
public:
    static inline eng::Event<> SmallShopValuesChanged;

    // Creates the small shop from `prefab` under `parent` and fills it with
    // the offers of `itemType`; the small shop, or none when the template has
    // no ShopSmall.
    static ShopSmall* Open(eng::Scene& scene, const eng::PrefabRef& prefab, eng::Transform* parent,
                           game::ShopItemType itemType);

    // --- designer-set ---
    game::CatalogueRef<game::ShopPowerupsItems> shopPowerupsItems;
    game::CatalogueRef<game::ShopXpMealsItems> shopXpMealsItems;
    eng::PrefabRef shopMealXpShopPrifab, shopPowerUpsItemPrifab;
    eng::PrefabRef toastMessagePrifab;
    eng::PrefabRef shopPrifab;
    eng::Ref<eng::GameObject> itemsParent;
    eng::Ref<eng::GameObject> buttonShop;

    // --- runtime ---
    PlayerData playerData;
    PetsData petsData;
    eng::Ref<eng::Animator> animator;

    void CreateShopItems(game::ShopItemType itemType);
    void ShowToastMessage(const std::string& message);
    void OnShopClick();
    void OnCloseClick();
    void OnShopValuesChanged();

    // The kind of offers on show (the full shop opens on the matching tab).
    game::ShopItemType itemType() const { return itemType_; }

    class OnBuyItemClick : public game::ShopRowButton {
    public:
        int coinsCost = 0;
        int rewardQuantity = 0;
        game::ShopItemType itemType = game::ShopItemType::SHIELD;

    protected:
        void OnRowClick() override;
    };

    bool HoldsEnemiesFrozen() const override { return !closed_; }
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void Fields(eng::FieldSet& f);

private:
    eng::Subscriptions subscriptions_;
    void Buy(OnBuyItemClick& row);
    void ReloadRecords();

    game::ShopItemType itemType_ = game::ShopItemType::SHIELD;
    bool subscribed_ = false;
    bool closed_ = false;
};
