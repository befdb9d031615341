#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Layers.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"

namespace eng {
class Rigidbody2D;
class Animator;
}  // namespace eng

namespace game {

class PetGameUI;

class Player;

// The hero's movement: buttons and keys to rigid body velocities, the jump
// cycle, ground types, sticking to slopes, firing, dust and idle detection.
class PlayerController : public eng::Component {
public:
    enum class PlayerGroundType {
        NONE = 0,
        GROUND = 1,
        PLATFORM_VERTICAL = 2,
        PLATFORM_HORIZONTAL = 3,
        PLATFORM_SLIDE_LEFT = 4,
        PLATFORM_SLIDE_RIGHT = 5,
        PLATFORM_WOODEN_SPIKES = 6,
        FLY_SLIME_GROUND = 7,
        SPIDER_NET = 8,
        IN_FLY_BUBBLE = 9,
    };

    // Class-wide events.
    static inline eng::Event<bool> playerFlip;  // facing right after the turn
    static inline eng::Event<> PlayerPopBaloon;
    static inline eng::Event<> CameraZoomOut;
    static inline eng::Event<> CameraZoomReset;
    // Fire at the door: without the key (the HUD tells the player), or with
    // it as the door starts to open (the HUD puts the controls away).
    static inline eng::Event<> DoorNeedsKey;
    static inline eng::Event<> DoorOpening;

    // Designer-set.
    float speed = 6;
    float jumpForce = 9;
    eng::Ref<eng::GameObject> groundCheck;
    float checkRadius = 0.2f;
    eng::LayerMask whatIsGround;
    float maxLonPressJumpTime = 0.25f;
    float maxDoubleJumpTime = 0.2f;
    float failingGravity = 1.6f;
    eng::Ref<eng::GameObject> firePos;
    eng::PrefabRef fireBubblePrifab;
    eng::PrefabRef dustLandingPrifab, dustJumpPrifab, dustWalkingPrifab;

    // Runtime (several are written by other objects).
    float moveInput = 0;
    eng::Ref<eng::Rigidbody2D> rb;
    bool facingRight = true;
    bool isOnGround = false;
    bool isJumping = false;
    bool jumpPressed = false;
    bool isFalling = false;
    bool isDoubleJump = false;
    int numJumps = 0;
    float longPressJumpTime = 0;
    float doubleJumpTime = 0;
    float timeBetweenBubblesFixed = 0.2f;
    float timeBetweenBubbles = 0.2f;
    bool canFire = true;
    bool canJump = true;
    eng::Vec2 platformVelocity{};
    PlayerGroundType groundType = PlayerGroundType::GROUND;
    bool isGroiundedOnPlatform = false;
    // The platform he last came to stand on. Stepping from one platform
    // straight onto the next, the first one's contact ends after the second
    // one's began; it must not clear what the second one set.
    eng::Ref<eng::Component> platformHolder;
    bool isBadMushroomActive = false;
    bool isPlayerInWater = false;
    int64_t playerJumpStartTime = 0;  // local clock, microseconds; 0 is the zero date
    float timeBetweenWalkingDust = 0;
    float randomTimeBetweenWalkingDust = 1;
    float idleTimer = 0;
    bool isPlayerIdle = false;
    bool isBonusLevel = false;
    eng::Ref<Player> player;
    eng::Ref<PetGameUI> petGameUIScript;

    // Input operations (on-screen buttons and keyboard).
    void LeftPressed();
    void RightPressed();
    void LeftRelease();
    void RightRelease();

    // Where a direction comes from: he walks the way of the last direction
    // still held on any of them.
    enum class InputSource { SCREEN, KEYBOARD };
    void DirectionPressed(InputSource source, float direction);
    void DirectionReleased(InputSource source, float direction);

    // While anything holds him (an open dialog, the opening door) no
    // gameplay input reaches him and he stays where he is; he moves on as
    // before once the last holder lets go.
    void Hold(const void* holder);
    void Release(const void* holder);
    bool IsHeld() const { return !holders_.empty(); }
    void JumpPressed();
    void JumpRelease();
    void FireBubblePressed();
    void FireAnimationEnd();
    void FireBubbleRelease() {}

    // Sticky ground (spider nets, slime puddles) slows the hero and stops his
    // jumps. Several can hold him at once: the slowest one in force sets his
    // speed, and the speed he had before the first comes back when the last
    // one lets go. `source` is whatever holds him; beginning twice is harmless.
    void BeginSlowing(const void* source, float slowSpeed, PlayerGroundType type);
    void EndSlowing(const void* source);

    // Degrees between the ground under the feet and flat; −1 with no ground below.
    float GroundAngle() const;
    // Holds him still where he stands on a slope, until he moves, jumps or
    // loses the ground.
    void StickToGround();
    bool IsHeldOnSlope() const { return slopeNormal_.sqrMagnitude() > 0; }

    // What one physics step does to the velocity for a ground type. `speed`
    // is updated for the conveyor platforms, which write their push into it.
    struct Movement {
        eng::Vec2 velocity;
        float speed;
    };
    static Movement HorizontalMovement(PlayerGroundType type, float moveInput, float speed, eng::Vec2 velocity,
                                       eng::Vec2 platformVelocity);
    // Folds a surface normal to the angle used for slopes (0 for flat ground).
    static float SlopeAngle(eng::Vec2 normal);
    // Landing dust only after a real jump or run-up, not a hop or a long fall.
    static bool LandingDustWanted(int64_t nowMicros, int64_t jumpStartMicros);

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    static void Fields(eng::FieldSet& f);

private:
    void ApplyDirection(float direction);
    void OpenDoor();
    void FreeBody();
    void HoldOnSlope();
    void HidePetPanel();
    void SpawnDust(const eng::PrefabRef& prefab, float dx);
    void UpdateFireCooldown();
    void UpdateWalkingDust();
    void UpdateJump();
    void UpdateFall();
    void PollKeyboard();
    void UpdateIdle();
    void EndIdle();
    void ProbeGround();
    void Flip();
    void SetAnimBool(const char* name, bool value);
    int64_t Now() const;

    eng::Ref<eng::Animator> animator_;
    struct Slowing {
        const void* source;
        float speed;
        PlayerGroundType type;
    };
    std::vector<Slowing> slowings_;
    float unslowedSpeed_ = 0;
    void ApplySlowest();
    struct HeldDirection {
        InputSource source;
        float direction;
    };
    std::vector<HeldDirection> heldDirections_;  // in the order pressed
    std::vector<const void*> holders_;
    eng::Vec2 velocityWhenHeld_{};
    eng::Vec2 slopeNormal_{};  // the slope he stands still on; zero when he does not
};

std::span<const char* const> enumNames(PlayerController::PlayerGroundType);

}  // namespace game
