/*
 * Handles taps on a shop row and the bookkeeping of a purchase that the shop's tabs share. The
 * button half passes a click to OnRowClick and tracks the purchase animation, which subclasses
 * check to refuse a second tap. The shoprows functions fill a row's template, add the bought goods
 * to records in memory and write those records. AddGoods must run before SavePurchase, as it saves
 * nothing itself.
 */
#include "game/ui/meta/ShopRow.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Counter.hpp"
#include "game/core/SaveFileSystem.hpp"

namespace game {

namespace {
constexpr const char* kPurchaseAnim = "PurchaseAnim";
}

void ShopRowButton::OnPointerDown(eng::PointerEventData&) {
    // Pressed scale, a little below the 0.9 that OnPointerUp sets. Both leave the scale alone
    // during the purchase animation.
    if (!InPurchaseAnim()) transform().setLocalScale({0.86f, 0.86f, 0.86f});
}

void ShopRowButton::OnPointerUp(eng::PointerEventData&) {
    if (!InPurchaseAnim()) transform().setLocalScale({0.9f, 0.9f, 0.9f});
}

// Passes every click on; the OnRowClick overrides check InPurchaseAnim themselves.
void ShopRowButton::OnPointerClick(eng::PointerEventData&) { OnRowClick(); }

void ShopRowButton::Update() {
    // The request is dropped only once the animator reports the state, so InPurchaseAnim stays
    // true without a gap from the request to the end of the animation.
    if (requested_ && animator && animator->GetCurrentAnimatorStateInfo().IsName(kPurchaseAnim)) requested_ = false;
}

bool ShopRowButton::InPurchaseAnim() const {
    if (requested_) return true;
    return animator && animator->GetCurrentAnimatorStateInfo().IsName(kPurchaseAnim);
}

void ShopRowButton::PlayPurchaseAnim() {
    // Without the state nothing is requested: Update could never see it begin, and the row would
    // refuse taps for good.
    if (!animator || !animator->controller || animator->controller.controller->findState(kPurchaseAnim) < 0) return;
    animator->Play(kPurchaseAnim);
    requested_ = true;
}

float ShopRowButton::PurchaseAnimLength() const {
    if (!animator || !animator->controller) return 0;
    const auto& c = *animator->controller.controller;
    int s = c.findState(kPurchaseAnim);
    // findState gives a negative index for an unknown name, which must not reach the array.
    return s < 0 ? 0 : c.states[size_t(s)].length;
}

namespace shoprows {

namespace {
template <class T>
T* Part(eng::GameObject& row, const char* path) {
    // The path may lead through children, as "OrderImage/PriceText" does. A missing child or
    // component gives null, and Fill skips that part.
    eng::Transform* t = row.transform.Find(path);
    return t ? t->gameObject().GetComponent<T>() : nullptr;
}
}  // namespace

void Fill(eng::GameObject& row, const std::string& title, const eng::Sprite& image, int quantity, int price) {
    if (auto* t = Part<eng::Text>(row, "Title")) t->text = title;
    if (auto* i = Part<eng::Image>(row, "Image")) i->sprite = image;
    if (auto* q = Part<eng::Text>(row, "RewardQuantity"); q && quantity >= 0) q->text = std::to_string(quantity);
    if (auto* p = Part<eng::Text>(row, "OrderImage/PriceText")) p->text = std::to_string(price);
}

// Changes just the one counter that belongs to the kind; the price is taken off by the caller.
const char* AddGoods(ShopItemType kind, int quantity, PlayerData& player, PetsData& pets) {
    switch (kind) {
        case ShopItemType::SHIELD: Counter::Add(player.numPowerUpShield, quantity); return "shield";
        case ShopItemType::HIDDEN_BLOCK: Counter::Add(player.numPowerUpHiddenBlock, quantity); return "hidden_block";
        case ShopItemType::BALLOON: Counter::Add(player.numPowerUpBaloon, quantity); return "ballon";
        case ShopItemType::XP: Counter::Add(pets.totalUnusedXP, quantity); return "pet_xp";
        case ShopItemType::MEAL: Counter::Add(pets.totalFullMeals, quantity); return "pet_full_meal";
    }
    return "";
}

void SavePurchase(ShopItemType kind, const PlayerData& player, const PetsData& pets) {
    // Pet goods touch two records, the coins and the pets, so they are saved together; saving one
    // alone could leave goods unpaid or coins spent for nothing.
    if (IsPetItem(kind)) SaveFileSystem::SaveTogether({.player = &player, .pets = &pets});
    else SaveFileSystem::SavePlayerData(player);
}

}  // namespace shoprows
}  // namespace game
