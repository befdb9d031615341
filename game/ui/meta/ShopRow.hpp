#pragma once
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "game/core/PetsData.hpp"
#include "game/core/PlayerData.hpp"
#include "game/core/ShopTypes.hpp"

namespace eng {
class Animator;
class GameObject;
}  // namespace eng

namespace game {

// The item card of a shop row as a button: it sinks a little under the
// finger and, while its purchase animation plays, takes no further tap, so
// one tap buys once.
class ShopRowButton : public eng::Component,
                      public eng::IPointerDownHandler,
                      public eng::IPointerUpHandler,
                      public eng::IPointerClickHandler {
public:
    eng::Ref<eng::Animator> animator;  // the row's

    void OnPointerDown(eng::PointerEventData& e) override;
    void OnPointerUp(eng::PointerEventData& e) override;
    void OnPointerClick(eng::PointerEventData& e) override;
    void Update() override;

    // The purchase animation is playing, or was asked for and starts with
    // the next animation step.
    bool InPurchaseAnim() const;
    void PlayPurchaseAnim();
    // Seconds of the row's purchase animation (0 without one).
    float PurchaseAnimLength() const;

protected:
    virtual void OnRowClick() = 0;

private:
    bool requested_ = false;
};

namespace shoprows {

// Fills the parts of a row template: "Title", "Image", "RewardQuantity"
// (when the template has one and quantity >= 0) and "OrderImage/PriceText".
void Fill(eng::GameObject& row, const std::string& title, const eng::Sprite& image, int quantity, int price);

// Adds a bought quantity to the records; the item name the purchase is
// logged with.
const char* AddGoods(ShopItemType kind, int quantity, PlayerData& player, PetsData& pets);

// Writes a purchase as one change: the wallet alone for power-ups, the
// wallet and the pets together for pet goods.
void SavePurchase(ShopItemType kind, const PlayerData& player, const PetsData& pets);

}  // namespace shoprows
}  // namespace game
