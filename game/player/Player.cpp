/*
 * Holds the hero's current mode and the countdowns that end it. ActiveShield and ActiveBaloon
 * enter a mode and show its bubble, Update runs only the timer of the current mode, and at zero
 * the matching deactivation returns him to NORMAL. The balloon also takes over PlayerController's
 * ground type and jump permission until it ends. Start must load the save before it works out the
 * shield time.
 */
#include "game/player/Player.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "game/core/SaveFileSystem.hpp"
#include "game/player/PlayerController.hpp"

namespace game {

namespace {
// Listed in the order of PlayerState's values 0 to 2, so an entry's index equals the value it
// names.
constexpr const char* kStateNames[] = {"NORMAL", "SHIELD", "BALOON"};
}

std::span<const char* const> enumNames(Player::PlayerState) { return kStateNames; }

void Player::Fields(eng::FieldSet& f) {
    f("timePlayerInBaloonFlyFixed", &Player::timePlayerInBaloonFlyFixed)("shiledBubble", &Player::shiledBubble)(
        "flyBubble", &Player::flyBubble)("playerDiePrifab", &Player::playerDiePrifab)(
        "upgradeDefaultData", &Player::upgradeDefaultData);
    f.method("ActiveShield", &Player::ActiveShield)
        .method("DeActiveShield", &Player::DeActiveShield)
        .method("ActiveBaloon", &Player::ActiveBaloon)
        .method("DeactivateBaloon", &Player::DeactivateBaloon)
        .method("PlayDieAnimation", &Player::PlayDieAnimation);
}

void Player::Awake() {
    // One hero per scene: a second one removes itself while the first lives.
    if (Instance && Instance != this) {
        gameObject().SetActive(false);  // nothing of the copy runs before it goes
        scene().Destroy(&gameObject());
        return;
    }
    Instance = this;
}

void Player::OnDestroy() {
    // A duplicate that Awake destroys also gets here, and must not wipe the registration of the
    // first hero.
    if (Instance == this) Instance = nullptr;
}

float Player::ShieldTimeOfUpgrade() const {
    if (!upgradeDefaultData) return 0;
    const auto& list = upgradeDefaultData->shieldData.shieldList;
    if (list.empty()) return 0;
    // Saved levels outside the table use its nearest end: with 4 entries, level 7 reads entry 3
    // and level -2 reads entry 0. The empty list has to return earlier, because its upper bound
    // would be -1, below the lower one.
    int level = std::clamp(playerData.shiledTimeLevel, 0, int(list.size()) - 1);
    return list[size_t(level)].value;
}

void Player::Start() {
    timePlayerInBaloonFly = timePlayerInBaloonFlyFixed;
    playerState = PlayerState::NORMAL;
    // ShieldTimeOfUpgrade reads the upgrade level from playerData, so this load has to come first.
    playerData = SaveFileSystem::LoadPlayerData();
    collectedChestID = -1;
    timeShildActiveFixed = timeShildActive = ShieldTimeOfUpgrade();
    playerController = GetComponent<PlayerController>();
    animator = playerController ? playerController->GetComponent<eng::Animator>() : nullptr;
    isKeyCollectd = false;
    numLives = 2;
    if (animator) animator->keepStateOnDisable = true;
}

void Player::Update() {
    const float dt = time().deltaTime();
    if (playerState == PlayerState::SHIELD) {
        timeShildActive -= dt;
        if (timeShildActive <= 0) DeActiveShield();
    }
    if (playerState == PlayerState::BALOON) {
        timePlayerInBaloonFly -= dt;
        if (timePlayerInBaloonFly <= 0) {
            DeactivateBaloon();
            timePlayerInBaloonFly = timePlayerInBaloonFlyFixed;
        }
    }
}

void Player::Show(const eng::Ref<eng::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

void Player::ActiveShield() {
    playerState = PlayerState::SHIELD;
    Show(shiledBubble, true);
}

void Player::DeActiveShield() {
    playerState = PlayerState::NORMAL;
    timeShildActive = timeShildActiveFixed;
    Show(shiledBubble, false);
    if (gameObject().activeInHierarchy()) StartCoroutine(Nudge());
}

// A tiny push after the shield ends wakes a resting body, so contacts that
// began while the hit zone was off are seen again.
eng::Routine Player::Nudge() {
    co_await eng::WaitForSeconds{0.3f};
    if (auto* rb = GetComponent<eng::Rigidbody2D>()) rb->AddForce({0.01f, 0});
}

void Player::ActiveBaloon() {
    if (playerController) {
        // This type makes HorizontalMovement lift him at a steady rate and stops ProbeGround from
        // switching him back to GROUND when he touches a floor.
        playerController->groundType = PlayerController::PlayerGroundType::IN_FLY_BUBBLE;
        playerController->canJump = false;
    }
    playerState = PlayerState::BALOON;
    Show(flyBubble, true);
    // The single playerState means the balloon replaces a running shield, so the shield's bubble
    // has to go as well.
    Show(shiledBubble, false);
    if (animator) animator->SetTrigger("startJump");
}

void Player::DeactivateBaloon() {
    if (playerController) {
        // With NONE in place, ProbeGround can set GROUND again as soon as his feet touch.
        playerController->groundType = PlayerController::PlayerGroundType::NONE;
        playerController->canJump = true;
    }
    playerState = PlayerState::NORMAL;
    Show(flyBubble, false);
}

void Player::PlayDieAnimation() {
    DeActiveShield();
    if (auto* rb = GetComponent<eng::Rigidbody2D>()) rb->setBodyType(eng::RigidbodyType2D::Static);
    const eng::Vec3 p = transform().position();
    // The death object appears a little left of and above him: a hero at (3, 1) gives (2.8, 1.8).
    // He is switched off only after his position and rotation have been used.
    if (playerDiePrifab) scene().Instantiate(playerDiePrifab, eng::Vec3{p.x - 0.2f, p.y + 0.8f, p.z}, transform().rotation());
    gameObject().SetActive(false);
}

}  // namespace game

