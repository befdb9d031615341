#include "game/pets/PetShopLink.hpp"

#include "engine/core/Log.hpp"

namespace game::PetShopLink {

eng::GameObject* Open(eng::Scene& scene, const eng::PrefabRef& shopPrefab, eng::Transform* parent, ShopItemType items) {
    if (!shopPrefab) {
        eng::log::info("pets: no small shop to open on item type " + std::to_string(int(items)));
        return nullptr;
    }
    return scene.Instantiate(shopPrefab, parent, false);
}

eng::Event<>& ValuesChanged() {
    static eng::Event<> changed;
    return changed;
}

}  // namespace game::PetShopLink
