/*
 * Builds the rows of one shop tab at a time and carries out purchases against working copies of
 * the player and pet records. A tap on a row reaches its row component, which finds the Shop and
 * hands it the price and the goods. The Shop rereads the records, checks the coins, changes the
 * copies, saves them and refreshes the totals. Chests take a longer path: cards are drawn and
 * saved at the tap, and a coroutine shows them after the row's animation. Closing waits for such
 * chests, then releases the level.
 */
#include "game/ui/meta/Shop.hpp"

#include <algorithm>

#include "engine/anim/Animator.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Registry.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "game/cards/ChestOpenDialog.hpp"
#include "game/core/Counter.hpp"
#include "game/core/SaveFileSystem.hpp"
#include "game/services/AnalyticsLogger.hpp"
#include "game/ui/level/DialogSupport.hpp"
#include "game/ui/level/ToastMessage.hpp"

namespace {

// Seconds the dialog stays at least before it is destroyed, used alone when no hide animation is
// found.
constexpr float kCloseDelay = 0.05f;

void SetText(const eng::Ref<eng::Text>& t, int value) {
    if (t) t->text = std::to_string(value);
}

}  // namespace

void Shop::Fields(eng::FieldSet& f) {
    // The base class declares its own fields in the same set first.
    GameEnemyControler::Fields(f);
    f("titleText", &Shop::titleText)("totalCoins", &Shop::totalCoins);
    f("totalBalloonsText", &Shop::totalBalloonsText)("totalShieldText", &Shop::totalShieldText);
    f("totalHiddenBlockText", &Shop::totalHiddenBlockText)("totalXPText", &Shop::totalXPText);
    f("totalMealsText", &Shop::totalMealsText);
    f("shopPowerupsItems", &Shop::shopPowerupsItems)("shopChestsItems", &Shop::shopChestsItems);
    f("shopXpMealsItems", &Shop::shopXpMealsItems)("allSetsDefData", &Shop::allSetsDefData);
    f("shopPowerUpsItemPrifab", &Shop::shopPowerUpsItemPrifab)("shopChestItemPrifab", &Shop::shopChestItemPrifab);
    f("shopMealXpShopPrifab", &Shop::shopMealXpShopPrifab)("openChestPrifab", &Shop::openChestPrifab);
    f("toastMessagePrifab", &Shop::toastMessagePrifab);
    f("powerupsButtons", &Shop::powerupsButtons)("petXpMealButtons", &Shop::petXpMealButtons);
    f("itemsGridParent", &Shop::itemsGridParent);
    f("powerupsTabButton", &Shop::powerupsTabButton)("chestTabButton", &Shop::chestTabButton);
    f("xpMealsTabButton", &Shop::xpMealsTabButton);
    f.method("OnPowerUpsTabClick", &Shop::OnPowerUpsTabClick)
        .method("OnChestTabClick", &Shop::OnChestTabClick)
        .method("OnMealsXpTabClick", &Shop::OnMealsXpTabClick)
        .method("OnBackClick", &Shop::OnBackClick);
}

Shop* Shop::Open(eng::Scene& scene, const eng::PrefabRef& prefab, eng::Transform* parent, Tab tab) {
    if (!prefab) return nullptr;
    eng::GameObject* dialog = scene.Instantiate(prefab, parent, false);
    // The Shop may sit below the template's root, so the children are searched too. OnBackClick
    // allows for the same layout by destroying the shop's parent.
    Shop* shop = dialog ? dialog->GetComponentInChildren<Shop>(true) : nullptr;
    if (shop) shop->CreateTab(tab);
    else eng::log::error("Shop: the template " + prefab.path() + " has no Shop");
    return shop;
}

// --- start -------------------------------------------------------------------

void Shop::Awake() {
    // The working copies exist from the start, so the tab the opener builds
    // at once and a tap in the first frame see the saved records.
    playerData = SaveFileSystem::LoadPlayerData();
    // Both records are loaded as a pair here and in ReloadRecords, since a purchase of pet goods
    // changes both.
    petsData = SaveFileSystem::LoadPetData();
}

void Shop::Start() {
    PauseLevelObjects();
    // Over a level it covers the controls; the keyboard must not play behind it.
    game::dialogs::HoldHero(this);
    // The animator may belong to the shop's own object or to one above it; OnBackClick plays the
    // hide animation on whichever is found.
    animator = GetComponent<eng::Animator>();
    if (!animator) animator = gameObject().GetComponentInParent<eng::Animator>();
    UpdateValues();
    // The listener captures a bare `this`, so it must not outlive the shop. The flag keeps Start
    // from adding it twice and tells OnDisable whether there is one to drop.
    if (!subscribed_) {
        subscriptions_ += game::ChestOpenDialog::OpenChestDialogClosed.Listen([this] { OnOpenChestDialogClosed(); });
        subscribed_ = true;
    }
}

// Covers a shop that is destroyed without OnBackClick, which otherwise releases the hero itself.
void Shop::OnDestroy() { game::dialogs::ReleaseHero(this); }

void Shop::OnDisable() {
    if (!subscribed_) return;
    subscriptions_.clear();
    subscribed_ = false;
}

// Shows the working copies as they are and loads nothing, so callers bring playerData and petsData
// up to date first.
void Shop::UpdateValues() {
    SetText(totalBalloonsText, playerData.numPowerUpBaloon);
    SetText(totalHiddenBlockText, playerData.numPowerUpHiddenBlock);
    SetText(totalShieldText, playerData.numPowerUpShield);
    SetText(totalCoins, playerData.coins);
    SetText(totalMealsText, petsData.totalFullMeals);
    SetText(totalXPText, petsData.totalUnusedXP);
}

void Shop::OnOpenChestDialogClosed() {
    // A set completed by the chest may have paid its reward into the files.
    ReloadRecords();
    UpdateValues();
}

// --- tabs --------------------------------------------------------------------

void Shop::ClearGrid() {
    // All three tabs become tappable again before ShowTab disables the chosen one. The loop runs
    // ahead of the grid check, so the buttons are right even without a grid.
    for (const auto* b : {&powerupsTabButton, &chestTabButton, &xpMealsTabButton})
        if (*b) (*b)->interactable = true;
    if (!itemsGridParent) return;
    for (eng::Transform* child : itemsGridParent->transform.children()) scene().Destroy(&child->gameObject());
}

// ClearGrid has to come first: it enables every tab button and would undo the disabling of the
// current one. The disabled button also marks the open tab and keeps it from being rebuilt by
// another tap.
void Shop::ShowTab(const eng::Ref<eng::Button>& tabButton, bool powerups, bool petItems, const std::string& title) {
    ClearGrid();
    if (tabButton) tabButton->interactable = false;
    if (powerupsButtons) powerupsButtons->SetActive(powerups);
    if (petXpMealButtons) petXpMealButtons->SetActive(petItems);
    if (titleText) titleText->text = title;
}

// Null means the template or the grid is not set. That holds for the whole tab, so the builders
// stop at the first null instead of trying the next item.
eng::GameObject* Shop::AddRow(const eng::PrefabRef& prefab) {
    if (!prefab || !itemsGridParent) return nullptr;
    return scene().Instantiate(prefab, &itemsGridParent->transform, false);
}

void Shop::CreatePowerUpsTab() {
    ShowTab(powerupsTabButton, true, false, shopPowerupsItems ? shopPowerupsItems->title : "");
    // The tab is switched and emptied even without a catalogue; it then has no title and no rows.
    if (!shopPowerupsItems) return;
    for (const auto& item : shopPowerupsItems->powerUpItems) {
        eng::GameObject* row = AddRow(shopPowerUpsItemPrifab);
        if (!row) return;
        game::shoprows::Fill(*row, item.itemName, item.image, item.quantityReward, item.costCoins);
        auto* buy = row->AddComponent<OnBuyPowerUpsClick>();
        // The price and the reward pass through floats and are cast back to int in OnRowClick;
        // whole numbers up to 16,777,216 survive this unchanged.
        buy->coinsCost = float(item.costCoins);
        buy->powerUpsReward = float(item.quantityReward);
        buy->itemType = item.powerUpType;
        buy->animator = row->GetComponent<eng::Animator>();
    }
}

void Shop::CreateChestTab() {
    ShowTab(chestTabButton, false, false, shopChestsItems ? shopChestsItems->title : "");
    if (!shopChestsItems) return;
    for (const auto& item : shopChestsItems->chestItems) {
        eng::GameObject* row = AddRow(shopChestItemPrifab);
        if (!row) return;
        // A quantity of -1 tells Fill to leave the template's quantity text alone, as a chest has
        // no count to show.
        game::shoprows::Fill(*row, item.itemName, item.image, -1, item.costCoins);
        auto* buy = row->AddComponent<OnBuyChestClick>();
        buy->coinsCost = item.costCoins;
        // BuyChest finds the chest again by this id, so the row holds no pointer into the
        // catalogue.
        buy->chestID = item.chestData ? item.chestData->chestId : 0;
        buy->animator = row->GetComponent<eng::Animator>();
        if (eng::Transform* info = row->transform.Find("InfoButton"))
            if (auto* button = info->gameObject().GetComponent<eng::Button>()) {
                int cards = item.chestData ? item.chestData->numCards : 0;
                eng::Ref<Shop> self(this);
                // The listener keeps a checked reference to the shop and its own copy of the card
                // count, so it does not depend on `item`, which ends with this pass of the loop.
                button->onClick.AddListener([self, cards] {
                    if (!self) return;
                    self->PlayClick();
                    self->ShowToastMessage("Opens x" + std::to_string(cards) + " cards");
                });
            }
    }
}

void Shop::CreateXpMealsTab() {
    ShowTab(xpMealsTabButton, false, true, shopXpMealsItems ? shopXpMealsItems->title : "");
    if (!shopXpMealsItems) return;
    for (const auto& item : shopXpMealsItems->petItems) {
        eng::GameObject* row = AddRow(shopMealXpShopPrifab);
        if (!row) return;
        game::shoprows::Fill(*row, item.itemName, item.image, item.quantityReward, item.costCoins);
        auto* buy = row->AddComponent<OnBuyMealsXpClick>();
        buy->coinsCost = item.costCoins;
        buy->powerUpsReward = item.quantityReward;
        buy->itemType = item.petItemType;
        buy->animator = row->GetComponent<eng::Animator>();
    }
}

void Shop::CreateTab(Tab tab) {
    switch (tab) {
        case Tab::POWERUPS: CreatePowerUpsTab(); break;
        case Tab::CHESTS: CreateChestTab(); break;
        case Tab::XP_MEALS: CreateXpMealsTab(); break;
    }
}

void Shop::OnPowerUpsTabClick() {
    PlayClick();
    CreatePowerUpsTab();
}

void Shop::OnChestTabClick() {
    PlayClick();
    CreateChestTab();
}

void Shop::OnMealsXpTabClick() {
    PlayClick();
    CreateXpMealsTab();
}

// --- buying ------------------------------------------------------------------

void Shop::PlayClick() const { game::dialogs::Play(&SoundManager::buttonClick, 0.3f); }

// Compares with the working copy, so ReloadRecords must have run just before. A price equal to the
// wallet passes: 100 coins buy an item for 100 and leave 0. On a shortfall it plays the click and
// shows the toast itself, so callers just return.
bool Shop::CheckCoins(int cost) {
    if (cost <= playerData.coins) return true;
    PlayClick();
    ShowToastMessage("Not enough coins!");
    return false;
}

void Shop::ReloadRecords() {
    playerData = SaveFileSystem::LoadPlayerData();
    petsData = SaveFileSystem::LoadPetData();
}

// The coins and the goods are both changed in memory before SavePurchase writes them, so the price
// is not saved without the goods. With 500 coins, a shield row costing 120 for 3 leaves 380 coins
// and 3 more shields. The row's animation starts before the save and blocks further taps on that
// row while it runs.
bool Shop::Buy(game::ShopRowButton& row, ITEM_TYPE kind, int cost, int quantity) {
    // From the files: the HUD may have saved the wallet since the shop opened.
    ReloadRecords();
    if (!CheckCoins(cost)) return false;
    game::dialogs::Play(&SoundManager::itemPurchased, 0.5f);
    row.PlayPurchaseAnim();
    playerData.coins -= cost;
    // AddGoods changes the copies and returns the name for the log, so it has to run before both
    // the logging and the save.
    const char* name = game::shoprows::AddGoods(kind, quantity, playerData, petsData);
    game::AnalyticsLogger::LogItemPurchased(scene().engine(), name, float(quantity));
    game::shoprows::SavePurchase(kind, playerData, petsData);
    UpdateValues();
    return true;
}

// A tap during the purchase animation is dropped here, before anything is loaded or paid. The kind
// is checked as well, so this row sells power-ups and nothing else.
void Shop::OnBuyPowerUpsClick::OnRowClick() {
    if (InPurchaseAnim()) return;
    Shop* shop = scene().FindObjectOfType<Shop>();
    if (!shop || !game::IsPowerUpItem(itemType)) return;
    shop->Buy(*this, itemType, int(coinsCost), int(powerUpsReward));
}

void Shop::OnBuyMealsXpClick::OnRowClick() {
    if (InPurchaseAnim()) return;
    Shop* shop = scene().FindObjectOfType<Shop>();
    // Keeps this row to pet goods, for which SavePurchase writes the pet record along with the
    // wallet.
    if (!shop || !game::IsPetItem(itemType)) return;
    shop->Buy(*this, itemType, coinsCost, powerUpsReward);
}

void Shop::OnBuyChestClick::OnRowClick() {
    if (InPurchaseAnim()) return;
    shop = scene().FindObjectOfType<Shop>();
    if (!shop) return;
    // BuyChest trusts playerData and does no price check of its own, so the reload and the check
    // must both come first.
    shop->ReloadRecords();
    if (!shop->CheckCoins(coinsCost)) return;
    shop->BuyChest(*this);
}

// The cards are drawn at the tap and saved with the coins as one change; the
// dialog only shows them once the row's animation is over.
void Shop::BuyChest(OnBuyChestClick& row) {
    // The catalogue is searched by id without stopping at a hit; with a repeated id the last match
    // is used.
    const game::ChestDefaultData* chest = nullptr;
    if (shopChestsItems)
        for (const auto& item : shopChestsItems->chestItems)
            if (item.chestData && item.chestData->chestId == row.chestID) chest = item.chestData.get();
    // Checked before the draw and the payment, so a chest that cannot be opened costs nothing and
    // the row does not animate.
    if (!chest || !allSetsDefData) {
        eng::log::error("Shop: chest " + std::to_string(row.chestID) + " cannot be opened; nothing is bought");
        return;
    }
    game::ChestOpenDialog::Opened opened =
        game::ChestOpenDialog::Draw(scene(), *chest, *allSetsDefData, shopChestsItems.get());
    // The payment is worked out on a copy, and playerData takes it over after the save call.
    PlayerData paid = playerData;
    // Price and coins given in place of cards are settled in one step. With 500 coins, a chest for
    // 300 that yields 40 coins changes the wallet by -260, to 240. The cast makes the subtraction
    // 64-bit.
    Counter::Add(paid.coins, int64_t(opened.coinsInsteadOfCards) - row.coinsCost);
    // The save reads the sets and cards through pointers into `opened`, so it must come before
    // `opened` is moved into the coroutine below.
    SaveFileSystem::SaveTogether({.player = &paid, .sets = &opened.sets, .cards = &opened.cardsData});
    playerData = paid;

    game::dialogs::Play(&SoundManager::itemPurchased, 0.5f);
    row.PlayPurchaseAnim();
    // The shop runs the wait: switching tabs destroys the row, and the
    // chest is paid for.
    chestsWaiting_ += 1;
    // A row without the animation gives a length of 0, so the chest opens after a wait of zero
    // seconds.
    StartCoroutine(OpenChestAfter(row.PurchaseAnimLength(), std::move(opened)));
    UpdateValues();
    game::AnalyticsLogger::LogItemPurchased(scene().engine(), "chest", float(row.chestID));
}

// The chest is taken by value because the coroutine goes on after BuyChest has returned and its
// locals are gone.
eng::Routine Shop::OpenChestAfter(float seconds, game::ChestOpenDialog::Opened chest) {
    co_await eng::WaitForSeconds{seconds};
    // A count and not a flag, since a second chest can be bought during the first one's wait: it
    // goes to 2, then 1, then 0, and only at 0 does OnBackClick close the shop.
    chestsWaiting_ -= 1;
    // Over the shop's own object: other objects of the scene may be named "Shop" too.
    game::ChestOpenDialog::OpenDrawn(scene(), std::move(chest), &transform(), openChestPrifab);
}

// --- messages and closing ------------------------------------------------------

void Shop::ShowToastMessage(const std::string& message) {
    if (!toastMessagePrifab) return;
    eng::GameObject* toast = scene().Instantiate(toastMessagePrifab, &transform(), false);
    // A template without the message component still appears, with its own text.
    if (auto* t = toast ? toast->GetComponent<game::ToastMessage>() : nullptr) t->SetMessage(message);
}

void Shop::OnBackClick() {
    PlayClick();
    // A bought chest opens over the shop a moment after the tap; the shop
    // stays until it has.
    if (closing_ || chestsWaiting_ > 0) return;
    // Set before the level is resumed, because HoldsEnemiesFrozen answers from this flag; while it
    // is false the shop counts as still holding the enemies.
    closing_ = true;
    // A small shop or a pause dialog beneath keeps the enemies frozen (and
    // holds the hero for itself).
    ResumeLevelObjectsUnlessHeld();
    game::dialogs::ReleaseHero(this);
    if (animator) animator->Play("ShopDialogHide");
    // Raised once at closing, after the purchases were saved, and not at each purchase.
    ShopValuesChanged.Raise();
    eng::Transform* parent = transform().parent();
    // The shop's parent goes with it when there is one, so whatever lies under that parent is
    // removed too.
    eng::GameObject* dialog = parent ? &parent->gameObject() : &gameObject();
    float delay = kCloseDelay;
    if (animator && animator->controller) {
        const auto& c = *animator->controller.controller;
        // The longer of the two times wins: a hide state of 0.4 s delays the destruction by 0.4 s,
        // one of 0.02 s by kCloseDelay, 0.05 s. A missing state gives a negative index and leaves
        // the delay as it is.
        if (int s = c.findState("ShopDialogHide"); s >= 0) delay = std::max(delay, c.states[size_t(s)].length);
    }
    scene().Destroy(dialog, delay);
}

