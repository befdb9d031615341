#pragma once
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Scene.hpp"
#include "game/cards/ChestOpenDialog.hpp"
#include "game/core/AllSetsDefaultData.hpp"
#include "game/core/Catalogue.hpp"
#include "game/core/PetsData.hpp"
#include "game/core/PlayerData.hpp"
#include "game/core/ShopChestsItems.hpp"
#include "game/core/ShopPowerupsItems.hpp"
#include "game/core/ShopTypes.hpp"
#include "game/core/ShopXpMealsItems.hpp"
#include "game/enemies/GameEnemyControler.hpp"
#include "game/ui/meta/ShopRow.hpp"

namespace eng {
class Animator;
class Button;
class Text;
}  // namespace eng

// The shop dialog: power-ups, chests, and pet experience and meals, bought
// with coins. Every enemy of the scene is frozen while it is open. Its
// class-wide event tells the map, the HUD, the small shop and the sets view
// that the wallet or the stock changed.
class Shop : public game::GameEnemyControler {
public:
    using ITEM_TYPE = game::ShopItemType;
    // The tab an opener shows first.
    enum class Tab { POWERUPS, CHESTS, XP_MEALS };

    static inline eng::Event<> ShopValuesChanged;

    // Creates the dialog from `prefab` under `parent` and builds `tab`; the
    // shop, or none when the template has no Shop.
    static Shop* Open(eng::Scene& scene, const eng::PrefabRef& prefab, eng::Transform* parent, Tab tab);

    // --- designer-set ---
    eng::Ref<eng::Text> titleText, totalCoins;
    eng::Ref<eng::Text> totalBalloonsText, totalShieldText, totalHiddenBlockText;
    eng::Ref<eng::Text> totalXPText, totalMealsText;
    game::CatalogueRef<game::ShopPowerupsItems> shopPowerupsItems;
    game::CatalogueRef<game::ShopChestsItems> shopChestsItems;
    game::CatalogueRef<game::ShopXpMealsItems> shopXpMealsItems;
    // The sets a bought chest draws its cards from (at the tap, saved with the coins).
    game::CatalogueRef<game::AllSetsDefaultData> allSetsDefData;
    eng::PrefabRef shopPowerUpsItemPrifab, shopChestItemPrifab, shopMealXpShopPrifab;
    eng::PrefabRef openChestPrifab;
    eng::PrefabRef toastMessagePrifab;
    eng::Ref<eng::GameObject> powerupsButtons, petXpMealButtons, itemsGridParent;
    eng::Ref<eng::Button> powerupsTabButton, chestTabButton, xpMealsTabButton;

    // --- runtime ---
    PlayerData playerData;
    PetsData petsData;
    eng::Ref<eng::Animator> animator;

    void CreatePowerUpsTab();
    void CreateChestTab();
    void CreateXpMealsTab();
    void CreateTab(Tab tab);
    void OnPowerUpsTabClick();
    void OnChestTabClick();
    void OnMealsXpTabClick();
    void OnBackClick();
    void UpdateValues();
    void ShowToastMessage(const std::string& message);
    void OnOpenChestDialogClosed();

    // The row components, added to each row when its tab is built.
    class OnBuyPowerUpsClick : public game::ShopRowButton {
    public:
        float coinsCost = 0;
        float powerUpsReward = 0;
        ITEM_TYPE itemType = ITEM_TYPE::SHIELD;

    protected:
        void OnRowClick() override;
    };
    class OnBuyChestClick : public game::ShopRowButton {
    public:
        int coinsCost = 0;
        int chestID = 0;
        eng::Ref<Shop> shop;

    protected:
        void OnRowClick() override;
    };
    class OnBuyMealsXpClick : public game::ShopRowButton {
    public:
        int coinsCost = 0;
        int powerUpsReward = 0;
        ITEM_TYPE itemType = ITEM_TYPE::XP;

    protected:
        void OnRowClick() override;
    };

    bool HoldsEnemiesFrozen() const override { return !closing_; }
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void Fields(eng::FieldSet& f);

private:
    eng::Subscriptions subscriptions_;
    // Buys `quantity` of `kind` for `cost` coins on `row`; false when the
    // wallet is short (the toast has been shown).
    bool Buy(game::ShopRowButton& row, ITEM_TYPE kind, int cost, int quantity);
    bool CheckCoins(int cost);
    void ReloadRecords();
    void BuyChest(OnBuyChestClick& row);
    eng::Routine OpenChestAfter(float seconds, game::ChestOpenDialog::Opened chest);
    void ClearGrid();
    eng::GameObject* AddRow(const eng::PrefabRef& prefab);
    void ShowTab(const eng::Ref<eng::Button>& tabButton, bool powerups, bool petItems, const std::string& title);
    void PlayClick() const;

    bool closing_ = false;
    int chestsWaiting_ = 0;
    bool subscribed_ = false;
};
