/*
 * Sells the offers of one item kind in a dialog laid over the current screen. Open instantiates
 * the template and has CreateShopItems build a row for each matching catalogue entry; the row's
 * button carries price, quantity and kind, and a click passes it to Buy. Coins and goods sit in
 * playerData and petsData, working copies that Buy reads again from the save files before it
 * changes and saves them. Start pauses the level and holds the hero, and closing has to undo both.
 */
#include "game/ui/meta/ShopSmall.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Registry.hpp"
#include "game/core/SaveFileSystem.hpp"
#include "game/services/AnalyticsLogger.hpp"
#include "game/ui/level/DialogSupport.hpp"
#include "game/ui/level/ToastMessage.hpp"
#include "game/ui/meta/Shop.hpp"

// Base members are registered first, then the shop's own, each under the exact string given here;
// renaming a member does not rename its key.
void ShopSmall::Fields(eng::FieldSet& f) {
    GameEnemyControler::Fields(f);
    f("shopPowerupsItems", &ShopSmall::shopPowerupsItems)("shopXpMealsItems", &ShopSmall::shopXpMealsItems);
    f("shopMealXpShopPrifab", &ShopSmall::shopMealXpShopPrifab)(
        "shopPowerUpsItemPrifab", &ShopSmall::shopPowerUpsItemPrifab);
    f("toastMessagePrifab", &ShopSmall::toastMessagePrifab)("shopPrifab", &ShopSmall::shopPrifab);
    f("itemsParent", &ShopSmall::itemsParent)("buttonShop", &ShopSmall::buttonShop);
    f.method("OnShopClick", &ShopSmall::OnShopClick).method("OnCloseClick", &ShopSmall::OnCloseClick);
}

ShopSmall* ShopSmall::Open(eng::Scene& scene, const eng::PrefabRef& prefab, eng::Transform* parent,
                           game::ShopItemType itemType) {
    if (!prefab) return nullptr;
    eng::GameObject* dialog = scene.Instantiate(prefab, parent, false);
    ShopSmall* shop = dialog ? dialog->GetComponentInChildren<ShopSmall>(true) : nullptr;
    if (shop) shop->CreateShopItems(itemType);
    else eng::log::error("ShopSmall: the template " + prefab.path() + " has no ShopSmall");
    return shop;
}

void ShopSmall::Awake() { ReloadRecords(); }

void ShopSmall::Start() {
    // The flag pairs this with OnDisable, which drops the subscription: the listener captures
    // this, so it must not stay registered once the shop is gone.
    if (!subscribed_) {
        subscriptions_ += Shop::ShopValuesChanged.Listen([this] { OnShopValuesChanged(); });
        subscribed_ = true;
    }
    ReloadRecords();
    animator = GetComponent<eng::Animator>();
    PauseLevelObjects();
    // It covers the controls; the keyboard must not play behind it.
    game::dialogs::HoldHero(this);
}

// Covers a shop that is removed without its close button; after OnCloseClick this is simply a
// second release.
void ShopSmall::OnDestroy() { game::dialogs::ReleaseHero(this); }

void ShopSmall::OnDisable() {
    if (!subscribed_) return;
    subscriptions_.clear();
    subscribed_ = false;
}

void ShopSmall::ReloadRecords() {
    playerData = SaveFileSystem::LoadPlayerData();
    petsData = SaveFileSystem::LoadPetData();
}

void ShopSmall::OnShopValuesChanged() { ReloadRecords(); }

void ShopSmall::CreateShopItems(game::ShopItemType itemType) {
    // Stored before any early return, because OnShopClick picks the full shop's tab from it even
    // when no row could be built.
    itemType_ = itemType;
    if (itemsParent)
        for (eng::Transform* child : itemsParent->transform.children()) scene().Destroy(&child->gameObject());
    if (!itemsParent) return;
    auto addRow = [this](const eng::PrefabRef& prefab, const std::string& title, const eng::Sprite& image,
                         int cost, int quantity, game::ShopItemType kind) {
        if (!prefab) return;
        eng::GameObject* row = scene().Instantiate(prefab, &itemsParent->transform, false);
        game::shoprows::Fill(*row, title, image, quantity, cost);
        // The button gets its own copy of the offer, so Buy needs no catalogue look-up, and the
        // price charged is the price the row was filled with.
        auto* buy = row->AddComponent<OnBuyItemClick>();
        buy->coinsCost = cost;
        buy->rewardQuantity = quantity;
        buy->itemType = kind;
        buy->animator = row->GetComponent<eng::Animator>();
    };
    if (game::IsPowerUpItem(itemType) && shopPowerupsItems) {
        for (const auto& item : shopPowerupsItems->powerUpItems)
            if (item.powerUpType == itemType)
                addRow(shopPowerUpsItemPrifab, item.itemName, item.image, item.costCoins, item.quantityReward,
                       item.powerUpType);
    } else if (game::IsPetItem(itemType) && shopXpMealsItems) {
        for (const auto& item : shopXpMealsItems->petItems)
            if (item.petItemType == itemType)
                addRow(shopMealXpShopPrifab, item.itemName, item.image, item.costCoins, item.quantityReward,
                       item.petItemType);
    }
}

void ShopSmall::OnBuyItemClick::OnRowClick() {
    // A row still playing its purchase animation ignores clicks, so a quick double click buys
    // once.
    if (InPurchaseAnim()) return;
    if (auto* shop = scene().FindObjectOfType<ShopSmall>()) shop->Buy(*this);
}

// Takes the price off the wallet, adds the goods and saves, all on freshly loaded records. A price
// equal to the balance is accepted: 50 coins against a cost of 50 leaves 0, while 49 coins end in
// the toast with nothing changed.
void ShopSmall::Buy(OnBuyItemClick& row) {
    // From the files: the HUD may have saved the wallet since the shop opened.
    ReloadRecords();
    if (playerData.coins < row.coinsCost) {
        game::dialogs::Play(&SoundManager::buttonClick, 0.3f);
        ShowToastMessage("Not enough coins!");
        // The way to the full shop is revealed by animation where there is an animator, otherwise
        // by switching the button on.
        if (animator) animator->Play("ShowButton");
        else if (buttonShop) buttonShop->SetActive(true);
        return;
    }
    game::dialogs::Play(&SoundManager::itemPurchased, 0.5f);
    row.PlayPurchaseAnim();
    playerData.coins -= row.coinsCost;
    const char* name = game::shoprows::AddGoods(row.itemType, row.rewardQuantity, playerData, petsData);
    game::AnalyticsLogger::LogItemPurchased(scene().engine(), name, float(row.rewardQuantity));
    game::shoprows::SavePurchase(row.itemType, playerData, petsData);
    // Raised after the save, so a listener that loads the files finds the new balance and goods.
    SmallShopValuesChanged.Raise();
}

void ShopSmall::ShowToastMessage(const std::string& message) {
    if (!toastMessagePrifab) return;
    eng::GameObject* toast = scene().Instantiate(toastMessagePrifab, &transform(), false);
    if (auto* t = toast ? toast->GetComponent<game::ToastMessage>() : nullptr) t->SetMessage(message);
}

void ShopSmall::OnShopClick() {
    game::dialogs::Play(&SoundManager::buttonClick, 0.3f);
    // The full shop opens on the tab of the kind the player ran out of.
    Shop::Open(scene(), shopPrifab, &transform(), game::IsPetItem(itemType_) ? Shop::Tab::XP_MEALS : Shop::Tab::POWERUPS);
}

void ShopSmall::OnCloseClick() {
    game::dialogs::Play(&SoundManager::buttonClick, 0.3f);
    if (closed_) return;
    // HoldsEnemiesFrozen answers from this flag, so it is set before the level is asked to resume;
    // otherwise this shop would still count as holding the enemies.
    closed_ = true;
    ResumeLevelObjectsUnlessHeld();
    game::dialogs::ReleaseHero(this);
    scene().Destroy(&gameObject());
}

