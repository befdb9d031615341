#pragma once
#include <string>

#include "engine/core/Event.hpp"
#include "engine/core/Scene.hpp"
#include "game/core/ShopTypes.hpp"

namespace game {

// The pets' way into the small shop: opened on meals or experience when the
// player has none, and told when it sold something so the pets reload their
// record. One place, so the pet screens need not know how the shop is built.
namespace PetShopLink {

// Opens a copy of `shopPrefab` under `parent` on the given pet items. Returns
// the shop, or nullptr when there is none to open (the caller tells the player).
eng::GameObject* Open(eng::Scene& scene, const eng::PrefabRef& shopPrefab, eng::Transform* parent, ShopItemType items);

// Raised after the small shop sold meals or experience.
eng::Event<>& ValuesChanged();

}  // namespace PetShopLink

}  // namespace game
