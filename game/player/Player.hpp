#pragma once
#include <span>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "game/core/Catalogue.hpp"
#include "game/core/PlayerData.hpp"
#include "game/core/UpgradeDefaultData.hpp"

namespace eng {
class Animator;
class Rigidbody2D;
}  // namespace eng

namespace game {

class PlayerController;

// The hero's state in a level: normal, shielded or floating in a flying
// bubble, with their timers; lives, key and door flags; the death sequence.
class Player : public eng::Component {
public:
    enum class PlayerState { NORMAL = 0, SHIELD = 1, BALOON = 2 };

    static inline Player* Instance = nullptr;

    float timePlayerInBaloonFlyFixed = 6;
    float timePlayerInBaloonFly = 6;
    PlayerState playerState = PlayerState::NORMAL;
    bool isKeyCollectd = false;
    bool isPlayerOnDoor = false;
    int numLives = 2;
    eng::Ref<eng::GameObject> shiledBubble;
    eng::Ref<eng::GameObject> flyBubble;
    eng::PrefabRef playerDiePrifab;
    float timeShildActive = 0;
    float timeShildActiveFixed = 0;
    PlayerData playerData;
    CatalogueRef<UpgradeDefaultData> upgradeDefaultData;
    int collectedChestID = -1;
    eng::Ref<PlayerController> playerController;
    eng::Ref<eng::Animator> animator;

    void ActiveShield();
    void DeActiveShield();
    void ActiveBaloon();
    void DeactivateBaloon();
    void PlayDieAnimation();

    // Shield seconds at the player's upgrade level (0 without tables).
    float ShieldTimeOfUpgrade() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void Fields(eng::FieldSet& f);

private:
    eng::Routine Nudge();
    static void Show(const eng::Ref<eng::GameObject>& o, bool on);
};

std::span<const char* const> enumNames(Player::PlayerState);

}  // namespace game
