/*
 * Raises the hero's skills for coins, one grid row per catalogue entry. Awake loads a working copy
 * of the player record, Start builds the rows, and UpdateItemUIValues fills a row and binds its
 * buttons to the current price. A purchase changes the copy, saves it and refreshes the same row,
 * which binds the next price. Leaving goes through Close, which announces the change and destroys
 * the dialog after a short delay; the coin shop is opened by a coroutine that has to finish within
 * that delay.
 */
#include "game/ui/meta/UpgradesDialog.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Layout.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/SaveFileSystem.hpp"
#include "game/services/AnalyticsLogger.hpp"
#include "game/ui/level/DialogSupport.hpp"
#include "game/ui/level/ToastMessage.hpp"
#include "game/ui/meta/Shop.hpp"

namespace {

// The row template names its marks Level1 to Level5, and SetSkillLevelImages looks them up by that
// number.
constexpr int kLevelMarks = 5;
constexpr float kCloseDelay = 0.05f;
// Must stay below kCloseDelay: OpenShopAfter still uses this dialog after its wait, and at 0.05 s
// the dialog is destroyed.
constexpr float kShopDelay = 0.03f;

// Finds a component on a descendant by its slash-separated path. A missing child and a missing
// component both give null, so a template may leave parts out and callers test the result.
template <class T>
T* Part(eng::GameObject& row, const std::string& path) {
    eng::Transform* t = row.transform.Find(path);
    return t ? t->gameObject().GetComponent<T>() : nullptr;
}

void PlayClick() { game::dialogs::Play(&SoundManager::buttonClick, 0.3f); }

}  // namespace

void UpgradesDialog::Fields(eng::FieldSet& f) {
    f("defaultData", &UpgradesDialog::defaultData)("upgradesItems", &UpgradesDialog::upgradesItems);
    f("itemsGridParent", &UpgradesDialog::itemsGridParent)("upgradeItemPrifab", &UpgradesDialog::upgradeItemPrifab);
    f("shopPrifab", &UpgradesDialog::shopPrifab)("toastMessagePrifab", &UpgradesDialog::toastMessagePrifab);
    f("totalCoins", &UpgradesDialog::totalCoins)("fullLevel", &UpgradesDialog::fullLevel);
    f.method("OnBackClick", &UpgradesDialog::OnBackClick).method("OnCoinShopClick", &UpgradesDialog::OnCoinShopClick);
}

// Returns a reference so that one mapping serves both reading and raising a level. It points into
// p and is valid only as long as p is. A value outside the enumeration falls through to the bubble
// speed level.
int& UpgradesDialog::LevelOf(PlayerData& p, UPGRADE_TYPE kind) {
    switch (kind) {
        case UPGRADE_TYPE::BUBBLE_SPEED: return p.bubbleSpeedLevel;
        case UPGRADE_TYPE::BUBBLE_DISTANCE: return p.bubbleDistanceLevel;
        case UPGRADE_TYPE::BUBBLE_POWER: return p.bubblePowerLevel;
        case UPGRADE_TYPE::FREEZE: return p.freezeTimeLevel;
        case UPGRADE_TYPE::SHIELD: return p.shiledTimeLevel;
        case UPGRADE_TYPE::BAD_MUSHROOM: return p.badMushroomTimeLevel;
    }
    return p.bubbleSpeedLevel;
}

// Names used for the analytics entry, kept apart from the titles shown in the rows; an unlisted
// kind gives an empty name.
const char* UpgradesDialog::ItemNameOf(UPGRADE_TYPE kind) {
    switch (kind) {
        case UPGRADE_TYPE::BUBBLE_SPEED: return "bubble_speed";
        case UPGRADE_TYPE::BUBBLE_DISTANCE: return "bubble_distance";
        case UPGRADE_TYPE::BUBBLE_POWER: return "bubble_power";
        case UPGRADE_TYPE::FREEZE: return "freeze";
        case UPGRADE_TYPE::SHIELD: return "shield";
        case UPGRADE_TYPE::BAD_MUSHROOM: return "bad_mushroom";
    }
    return "";
}

void UpgradesDialog::Awake() { playerData = SaveFileSystem::LoadPlayerData(); }

void UpgradesDialog::Start() {
    animator = GetComponent<eng::Animator>();
    // The animator may sit above this component, since the dialog can be nested in a parent that
    // Close destroys with it.
    if (!animator) animator = gameObject().GetComponentInParent<eng::Animator>();
    if (totalCoins) totalCoins->text = std::to_string(playerData.coins);
    CreateUpgradeItems();
}

// The tables the prices come from: the rows' own, else the dialog's.
const game::UpgradeDefaultData* UpgradesDialog::Tables() const {
    if (upgradesItems && upgradesItems->defaultData) return upgradesItems->defaultData.get();
    return defaultData.get();
}

// Rebuilds the grid from nothing: existing children are destroyed, then rows follow in catalogue
// order. Without a grid or a catalogue the existing content is left alone.
void UpgradesDialog::CreateUpgradeItems() {
    if (!itemsGridParent || !upgradesItems) return;
    for (eng::Transform* child : itemsGridParent->transform.children()) scene().Destroy(&child->gameObject());
    for (const auto& item : upgradesItems->upgradeItems) {
        if (!upgradeItemPrifab) break;
        eng::GameObject* row = scene().Instantiate(upgradeItemPrifab, &itemsGridParent->transform, false);
        UpdateItemUIValues(*row, item);
    }
    // Lays the new rows out now instead of waiting for a later layout pass.
    if (auto* grid = itemsGridParent->GetComponent<eng::RectTransform>()) eng::LayoutRebuilder::ForceRebuildLayoutImmediate(*grid);
}

// Fills one row from the working copy and the price tables. It runs when the row is created and
// again after each purchase, so everything it sets has to be repeatable.
void UpgradesDialog::UpdateItemUIValues(eng::GameObject& row, const game::UpgradesItems::UpgradeItem& item) {
    if (auto* t = Part<eng::Text>(row, "Title")) t->text = item.itemName;
    if (auto* i = Part<eng::Image>(row, "Image")) i->sprite = item.image;
    // -1 means there is nothing to buy. It also stays when there are no tables, so the row then
    // reads "full" and a click gets the fully upgraded message.
    int price = -1;
    int level = LevelOf(playerData, item.upgradeType);
    SetSkillLevelImages(row, level);
    if (const auto* tables = Tables()) price = tables->NextLevelCost(item.upgradeType, level);
    if (auto* cost = Part<eng::Text>(row, "UpgradeButton/CostText"))
        cost->text = price == -1 ? "full" : std::to_string(price);

    eng::Ref<eng::GameObject> rowRef(&row);
    eng::Ref<UpgradesDialog> self(this);
    const auto* entry = &item;  // the catalogue outlives the dialog
    if (auto* button = Part<eng::Button>(row, "UpgradeButton")) {
        // The old listener holds the previous price. Left in place, it would run beside the new
        // one and a single click would buy twice.
        button->onClick.RemoveAllListeners();
        // The dialog and the row are captured as references that can be tested, so a click
        // arriving after either is gone does nothing. The price is captured by value and is valid
        // for this level only.
        button->onClick.AddListener([self, rowRef, entry, price] {
            if (self && rowRef) self->OnItemUpgradeClick(*rowRef, *entry, price, entry->upgradeType);
        });
    }
    if (auto* info = Part<eng::Button>(row, "SkillLevels/InfoButton")) {
        info->onClick.RemoveAllListeners();
        info->onClick.AddListener([self, entry] {
            if (self) self->OnItemInfoClick(entry->upgradeType);
        });
    }
}

// Fills the marks below the level: level 3 changes Level1 to Level3 and leaves Level4 and Level5
// as the template has them. Marks are never emptied again, which suffices because levels only rise
// here. A level above five fills all five.
void UpgradesDialog::SetSkillLevelImages(eng::GameObject& row, int currentLevel) {
    for (int k = 0; k < kLevelMarks; ++k)
        if (k < currentLevel)
            if (auto* mark = Part<eng::Image>(row, "SkillLevels/Level" + std::to_string(k + 1))) mark->sprite = fullLevel;
}

void UpgradesDialog::OnItemUpgradeClick(eng::GameObject& row, const game::UpgradesItems::UpgradeItem& item,
                                        int costCoins, UPGRADE_TYPE clickedType) {
    auto* rowAnim = row.GetComponent<eng::Animator>();
    // Blocks a second purchase from the same row while the first is still being shown.
    if (rowAnim && rowAnim->GetCurrentAnimatorStateInfo().IsName("PurchaseAnim")) return;
    PlayClick();
    // A full skill has a cost of -1, which no balance of zero or more falls below, so it passes
    // this test and is caught by the next one.
    if (playerData.coins < costCoins) {
        ShowToastMessage("Not enough coins!");
        return;
    }
    if (costCoins == -1) {
        ShowToastMessage("This skill is fully upgraded!");
        return;
    }
    // The reference writes straight into playerData. With 100 coins, level 2 and a cost of 60, the
    // record saved below holds level 3 and 40 coins.
    int& level = LevelOf(playerData, clickedType);
    level += 1;
    game::AnalyticsLogger::LogItemPurchased(scene().engine(), ItemNameOf(clickedType), float(level));
    if (rowAnim) rowAnim->Play("PurchaseAnim");
    playerData.coins -= costCoins;
    if (totalCoins) totalCoins->text = std::to_string(playerData.coins);
    SaveFileSystem::SavePlayerData(playerData);
    game::dialogs::Play(&SoundManager::upgradeUp, 0.5f);
    // Comes last because it reads the raised level, both for the marks and for the price of the
    // next click.
    UpdateItemUIValues(row, item);
}

void UpgradesDialog::OnItemInfoClick(UPGRADE_TYPE kind) {
    if (const auto* tables = Tables()) ShowToastMessage(tables->DescriptionOf(kind));
    PlayClick();
}

void UpgradesDialog::ShowToastMessage(const std::string& message) {
    if (!toastMessagePrifab) return;
    eng::GameObject* toast = scene().Instantiate(toastMessagePrifab, &transform(), false);
    if (auto* t = toast ? toast->GetComponent<game::ToastMessage>() : nullptr) t->SetMessage(message);
}

// Shared end of both ways out. It does not test closing_ itself; the callers do, so a second click
// cannot raise the event or schedule the destruction again.
void UpgradesDialog::Close() {
    PlayClick();
    closing_ = true;
    UpgradesValuesChanged.Raise();
    if (animator) animator->Play("ShopDialogHide");
    eng::Transform* parent = transform().parent();
    // The parent goes too when there is one, taking the dialog with it; the delay leaves time for
    // the hide animation to start and for OpenShopAfter to run.
    scene().Destroy(parent ? &parent->gameObject() : &gameObject(), kCloseDelay);
}

void UpgradesDialog::OnBackClick() {
    if (closing_) return;
    Close();
}

void UpgradesDialog::OnCoinShopClick() {
    if (closing_) return;
    Close();
    // Started after Close, so the 0.03 s wait and the 0.05 s destruction delay begin in the same
    // call and the shop opens first.
    StartCoroutine(OpenShopAfter(kShopDelay));
}

eng::Routine UpgradesDialog::OpenShopAfter(float seconds) {
    co_await eng::WaitForSeconds{seconds};
    // Beside the closing dialog, so the shop outlives it.
    eng::Transform* dialog = transform().parent();
    // Two levels up, outside the object Close destroys. When the dialog has no grandparent the
    // shop is opened with a null parent.
    eng::Transform* host = dialog && dialog->parent() ? dialog->parent() : nullptr;
    Shop::Open(scene(), shopPrifab, host, Shop::Tab::POWERUPS);
}

