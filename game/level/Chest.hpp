#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "game/core/Catalogue.hpp"
#include "game/core/ChestDefaultData.hpp"
#include "game/level/PickupRules.hpp"

namespace game {

// A treasure chest, once per level. Taking it only tells the hero which kind
// he carries; the record is marked when the level is passed through the door.
class Chest : public Pickup {
public:
    using OnPlayerCollectChest = eng::Event<>::Handler;
    static inline eng::Event<> PlayerCollectChest;

    CatalogueRef<ChestDefaultData> chestTypeDefData;

    void Start() override;
    void OnTriggerEnter2D(eng::Collider2D& other) override;

    static void Fields(eng::FieldSet& f);
};

}  // namespace game
