/*
 * Ties the component classes of this folder to the names that designer data uses for them. The
 * caller passes in the registry, and the function keeps no state of its own.
 */
#include "game/player/PlayerModule.hpp"

#include "engine/core/Registry.hpp"
#include "game/player/BackgroundParalax.hpp"
#include "game/player/BubbleFire.hpp"
#include "game/player/CameraVisibilityCheck.hpp"
#include "game/player/DiePlayer.hpp"
#include "game/player/FollowPlayer.hpp"
#include "game/player/HitFeedback.hpp"
#include "game/player/Player.hpp"
#include "game/player/PlayerController.hpp"
#include "game/player/PlayerEnemyCollision.hpp"

namespace game {

// Every component class of this folder, under the name designer data uses.
void addPlayerComponents(eng::ComponentRegistry& components) {
    // The string is a key in data, separate from the class name: renaming the class must leave it
    // unchanged, spelling included.
    components.add<BackgroundParalax>("BackgroundParalax");
    components.add<BubbleFire>("BubbleFire");
    components.add<CameraVisibilityCheck>("CameraVisibilityCheck");
    components.add<DiePlayer>("DiePlayer");
    components.add<FollowPlayer>("FollowPlayer");
    components.add<HitFeedback>("HitFeedback");
    components.add<Player>("Player");
    components.add<PlayerController>("PlayerController");
    components.add<PlayerEnemyCollision>("PlayerEnemyCollision");
}

}  // namespace game
