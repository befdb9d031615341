/*
 * Ties the level's component classes to the names by which the registry knows them. The single
 * function makes one add call per class and keeps no state of its own. A new component in this
 * folder needs both its include above and a line here. Pickup has no entry because it is only the
 * base of concrete pickups such as Life and Mushroom, which are added themselves.
 */
#include "game/level/LevelModule.hpp"

#include "engine/core/Registry.hpp"
#include "game/level/Baloon.hpp"
#include "game/level/BreakingBlock.hpp"
#include "game/level/Chest.hpp"
#include "game/level/CirclePlatform.hpp"
#include "game/level/Coin.hpp"
#include "game/level/Door.hpp"
#include "game/level/FallZone.hpp"
#include "game/level/Freeze.hpp"
#include "game/level/Ground.hpp"
#include "game/level/HiddenBlock.hpp"
#include "game/level/HiddenBlockCollectable.hpp"
#include "game/level/HorizontalPlatform.hpp"
#include "game/level/Key.hpp"
#include "game/level/LevelAttempt.hpp"
#include "game/level/LevelBase.hpp"
#include "game/level/LevelBounds.hpp"
#include "game/level/LevelTimer.hpp"
#include "game/level/Life.hpp"
#include "game/level/Mushroom.hpp"
#include "game/level/PetXPCollectable.hpp"
#include "game/level/PickupEffect.hpp"
#include "game/level/SecretAreaTileMap.hpp"
#include "game/level/Shield.hpp"
#include "game/level/SlidePlatform.hpp"
#include "game/level/VerticalPlatform.hpp"
#include "game/level/Vulcano.hpp"
#include "game/level/Water.hpp"
#include "game/level/WoodPlatform.hpp"
#include "game/level/WoodenSpikes.hpp"

namespace game {

// Every component class of this folder, under the name designer data uses.
void addLevelComponents(eng::ComponentRegistry& components) {
    // Each string is the class name letter for letter, unusual spellings included. Designer data
    // refers to the string, so renaming a class must leave its string alone unless the data
    // changes with it.
    components.add<Baloon>("Baloon");
    components.add<BreakingBlock>("BreakingBlock");
    components.add<Chest>("Chest");
    components.add<CirclePlatform>("CirclePlatform");
    components.add<Coin>("Coin");
    components.add<Door>("Door");
    components.add<FallZone>("FallZone");
    components.add<Freeze>("Freeze");
    components.add<Ground>("Ground");
    components.add<HiddenBlock>("HiddenBlock");
    components.add<HiddenBlockCollectable>("HiddenBlockCollectable");
    components.add<HorizontalPlatform>("HorizontalPlatform");
    components.add<Key>("Key");
    components.add<LevelAttempt>("LevelAttempt");
    components.add<LevelBase>("LevelBase");
    components.add<LevelBounds>("LevelBounds");
    components.add<LevelTimer>("LevelTimer");
    components.add<Life>("Life");
    components.add<Mushroom>("Mushroom");
    components.add<PetXPCollectable>("PetXPCollectable");
    components.add<PickupEffect>("PickupEffect");
    components.add<SecretAreaTileMap>("SecretAreaTileMap");
    components.add<Shield>("Shield");
    // The slide platform is entered as two classes, one for each side; there is no plain
    // "SlidePlatform" name for data to use.
    components.add<SlidePlatformLeft>("SlidePlatformLeft");
    components.add<SlidePlatformRight>("SlidePlatformRight");
    components.add<VerticalPlatform>("VerticalPlatform");
    components.add<Vulcano>("Vulcano");
    components.add<Water>("Water");
    components.add<WoodPlatform>("WoodPlatform");
    // The spikes and their platform are separate entries too, so data names the one it means.
    components.add<WoodenSpikes>("WoodenSpikes");
    components.add<WoodenSpikesPlatform>("WoodenSpikesPlatform");
}

}  // namespace game
