/*
 * Opens the small shop for the pet screens and passes on the shop's own event.
 */
#include "game/pets/PetShopLink.hpp"

#include "engine/core/Log.hpp"
#include "game/ui/meta/ShopSmall.hpp"

namespace game::PetShopLink {

eng::GameObject* Open(eng::Scene& scene, const eng::PrefabRef& shopPrefab, eng::Transform* parent, ShopItemType items) {
    if (!shopPrefab) {
        eng::log::info("pets: no small shop to open on item type " + std::to_string(int(items)));
        return nullptr;
    }
    ShopSmall* shop = ShopSmall::Open(scene, shopPrefab, parent, items);
    return shop ? &shop->gameObject() : nullptr;
}

// The event belongs to the ShopSmall class, not to one opened shop, so listeners can subscribe
// before any exists.
eng::Event<>& ValuesChanged() { return ShopSmall::SmallShopValuesChanged; }

}  // namespace game::PetShopLink
