/*
 * Turns keys and on-screen buttons into walking, jumping, shooting and door opening. Input
 * handlers record what is wanted in moveInput, heldDirections_ and the jump flags; Update then
 * drives the jump and fall, the timers and the idle camera events, while FixedUpdate probes the
 * ground, keeps him still on slopes and writes the sideways velocity. The shared groundType
 * selects the movement rule and is changed by the probe, by slowing sources and by Player's
 * balloon. Hold freezes all this until every holder has called Release.
 */
#include "game/player/PlayerController.hpp"

#include <cmath>
#include <string>

#include "engine/anim/Animator.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"

#include <algorithm>
#include "engine/physics/Physics2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/SoundManager.hpp"
#include "game/core/UpgradeDefaultData.hpp"
#include "game/pets/PetGameUI.hpp"
#include "game/player/BubbleFire.hpp"
#include "game/player/Player.hpp"

namespace game {

namespace {
using GT = PlayerController::PlayerGroundType;
constexpr float kIdleSeconds = 3;
constexpr float kNormalGravityScale = 5;

constexpr const char* kGroundTypeNames[] = {"NONE",
                                            "GROUND",
                                            "PLATFORM_VERTICAL",
                                            "PLATFORM_HORIZONTAL",
                                            "PLATFORM_SLIDE_LEFT",
                                            "PLATFORM_SLIDE_RIGHT",
                                            "PLATFORM_WOODEN_SPIKES",
                                            "FLY_SLIME_GROUND",
                                            "SPIDER_NET",
                                            "IN_FLY_BUBBLE"};

// Takes a pointer to member so that the clip is read only once a SoundManager is known to exist;
// without one, nothing plays.
void PlayClip(eng::AudioClipRef SoundManager::*clip, float volume) {
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlayClip(sound->*clip, volume);
}

// An index beyond the list uses its nearest end, so index 5 in a list of 3 reads entry 2. An empty
// list gives 0.
float ValueAt(const auto& list, int index) {
    if (list.empty()) return 0;
    if (index < 0) index = 0;
    if (size_t(index) >= list.size()) index = int(list.size()) - 1;
    return list[size_t(index)].value;
}
}  // namespace

std::span<const char* const> enumNames(PlayerController::PlayerGroundType) { return kGroundTypeNames; }

void PlayerController::Fields(eng::FieldSet& f) {
    f("speed", &PlayerController::speed)("jumpForce", &PlayerController::jumpForce)(
        "groundCheck", &PlayerController::groundCheck)("checkRadius", &PlayerController::checkRadius)(
        "whatIsGround", &PlayerController::whatIsGround)("maxLonPressJumpTime", &PlayerController::maxLonPressJumpTime)(
        "maxDoubleJumpTime", &PlayerController::maxDoubleJumpTime)("failingGravity", &PlayerController::failingGravity)(
        "firePos", &PlayerController::firePos)("fireBubblePrifab", &PlayerController::fireBubblePrifab)(
        "dustLandingPrifab", &PlayerController::dustLandingPrifab)("dustJumpPrifab", &PlayerController::dustJumpPrifab)(
        "dustWalkingPrifab", &PlayerController::dustWalkingPrifab)("groundType", &PlayerController::groundType);
    f.method("LeftPressed", &PlayerController::LeftPressed)
        .method("RightPressed", &PlayerController::RightPressed)
        .method("LeftRelease", &PlayerController::LeftRelease)
        .method("RightRelease", &PlayerController::RightRelease)
        .method("JumpPressed", &PlayerController::JumpPressed)
        .method("JumpRelease", &PlayerController::JumpRelease)
        .method("FireBubblePressed", &PlayerController::FireBubblePressed)
        .method("FireBubbleRelease", &PlayerController::FireBubbleRelease)
        .method("FireAnimationEnd", &PlayerController::FireAnimationEnd);
}

void PlayerController::Start() {
    rb = GetComponent<eng::Rigidbody2D>();
    animator_ = GetComponent<eng::Animator>();
    player = Player::Instance;
    petGameUIScript = scene().FindObjectOfType<PetGameUI>();
    // A level time above 0 marks a bonus level, where Update skips UpdateIdle and so never asks
    // for the idle zoom.
    isBonusLevel = GameManager::Level::levelTime > 0;
    groundType = GT::GROUND;
    canFire = canJump = true;
    timeBetweenBubblesFixed = timeBetweenBubbles = 0.2f;
    randomTimeBetweenWalkingDust = 1;
}

int64_t PlayerController::Now() const { return scene().engine().clock().localNowMicros(); }

// --- input operations ------------------------------------------------------

void PlayerController::ApplyDirection(float direction) {
    // The reversal is applied only here and in DirectionReleased; heldDirections_ keeps the
    // direction as it was pressed, so a release still finds its entry if the mushroom's effect
    // changed in between.
    moveInput = isBadMushroomActive ? -direction : direction;
    if (isOnGround) {
        FreeBody();
        // LandingDustWanted measures from this time, so a walk that leads off a ledge has a recent
        // start even without a jump.
        playerJumpStartTime = Now();
    }
    HidePetPanel();
    idleTimer = 0;
}

void PlayerController::DirectionPressed(InputSource source, float direction) {
    if (IsHeld()) return;
    // Removing an equal entry before adding it keeps each source and direction in the list once
    // and moves it to the back, where the latest press belongs.
    std::erase_if(heldDirections_, [&](const HeldDirection& h) { return h.source == source && h.direction == direction; });
    heldDirections_.push_back({source, direction});
    ApplyDirection(direction);
}

void PlayerController::DirectionReleased(InputSource source, float direction) {
    auto before = heldDirections_.size();
    std::erase_if(heldDirections_, [&](const HeldDirection& h) { return h.source == source && h.direction == direction; });
    if (heldDirections_.size() == before) return;  // not held: nothing changes
    if (!heldDirections_.empty()) {
        // The latest press still held takes over: with Right held and then Left pressed, letting
        // go of Left resumes Right. Key and screen button are separate entries, so releasing one
        // keeps him walking while the other is down.
        float still = heldDirections_.back().direction;
        moveInput = isBadMushroomActive ? -still : still;
        return;
    }
    moveInput = 0;
    StickToGround();
}

void PlayerController::LeftPressed() { DirectionPressed(InputSource::SCREEN, -1); }
void PlayerController::RightPressed() { DirectionPressed(InputSource::SCREEN, +1); }
void PlayerController::LeftRelease() { DirectionReleased(InputSource::SCREEN, -1); }
void PlayerController::RightRelease() { DirectionReleased(InputSource::SCREEN, +1); }

void PlayerController::Hold(const void* holder) {
    if (std::find(holders_.begin(), holders_.end(), holder) != holders_.end()) return;
    holders_.push_back(holder);
    // Only the first holder freezes the body. A second pass would save the zero velocity set below
    // and lose the one he had before the hold.
    if (holders_.size() > 1) return;
    heldDirections_.clear();
    moveInput = 0;
    slopeNormal_ = {};
    if (!rb) return;
    velocityWhenHeld_ = rb->velocity();
    rb->setConstraints(eng::RigidbodyConstraints2D::FreezeAll);
    rb->setVelocity({0, 0});
}

// An unknown holder is ignored, and the body is freed only when the last one leaves. Rotation
// stays frozen, and he carries on with the velocity saved by Hold.
void PlayerController::Release(const void* holder) {
    auto it = std::find(holders_.begin(), holders_.end(), holder);
    if (it == holders_.end()) return;
    holders_.erase(it);
    if (IsHeld()) return;
    if (rb) {
        rb->setConstraints(eng::RigidbodyConstraints2D::FreezeRotation);
        rb->setVelocity(velocityWhenHeld_);
    }
    // Keys still down count again, as if pressed now.
    using eng::Input;
    using eng::KeyCode;
    // With both arrows down, Right is registered last and therefore decides the direction. Screen
    // buttons are not polled here, so they need a new press.
    if (eng::Input::of(*this).GetKey(KeyCode::LeftArrow)) DirectionPressed(InputSource::KEYBOARD, -1);
    if (eng::Input::of(*this).GetKey(KeyCode::RightArrow)) DirectionPressed(InputSource::KEYBOARD, +1);
    if (moveInput == 0 && isOnGround) StickToGround();
}

void PlayerController::JumpPressed() {
    if (IsHeld()) return;
    if (!canJump) return;
    if (numJumps >= 3 && !isOnGround) return;
    // FixedUpdate zeroes the count on landing, and walking off a ledge does not raise it, so a
    // first press in mid-air still counts as the first jump.
    if (numJumps == 0) {
        if (animator_) animator_->SetTrigger("startJump");
        playerJumpStartTime = Now();
    }
    numJumps += 1;
    isJumping = true;
    jumpPressed = true;
    FreeBody();
    HidePetPanel();
    PlayClip(&SoundManager::jupm, 0.25f);
    idleTimer = 0;
}

// UpdateJump pushes only while jumpPressed is set, so an early release gives a lower jump. Both
// press timers return to 0 to give the next press its full time.
void PlayerController::JumpRelease() {
    if (!canJump) return;
    jumpPressed = false;
    if (!isOnGround && (isJumping || isDoubleJump)) {
        isJumping = false;
        isFalling = true;
        isDoubleJump = false;
    }
    longPressJumpTime = 0;
    doubleJumpTime = 0;
}

// One button has three uses, tried in this order: the door he stands at, then popping the balloon
// he floats in, then a shot if the cooldown has run out. A door therefore wins even when a shot is
// ready.
void PlayerController::FireBubblePressed() {
    if (!player || IsHeld()) return;
    if (player->isPlayerOnDoor) {
        OpenDoor();
    } else if (groundType == GT::IN_FLY_BUBBLE) {
        player->DeactivateBaloon();
        PlayerPopBaloon.Raise();
    } else if (canFire) {
        FireAnimationEnd();
        canFire = false;
        timeBetweenBubbles = timeBetweenBubblesFixed;
        PlayClip(&SoundManager::fire, 0.5f);
    }
    HidePetPanel();
    idleTimer = 0;
}

// Relies on the caller having checked that player is not null. Without the key it only raises
// DoorNeedsKey and leaves him free to move.
void PlayerController::OpenDoor() {
    if (!player->isKeyCollectd) {
        DoorNeedsKey.Raise();
        return;
    }
    if (auto* door = scene().FindWithTag("Door"))
        if (auto* anim = door->GetComponentInChildren<eng::Animator>()) anim->SetTrigger("openDoor");
    DoorOpening.Raise();
    // Nothing more happens in this level.
    Hold(this);
    moveInput = 0;
    PlayClip(&SoundManager::doorOpen, 0.5f);
}

// Spawns the shot at firePos and then sets it up. Without upgrade tables the bubble keeps the
// distance, speed and power it was created with; its direction is set either way, 1 for right and
// -1 for left.
void PlayerController::FireAnimationEnd() {
    if (!fireBubblePrifab || !firePos) return;
    eng::Transform& at = firePos->transform;
    eng::GameObject* bubble = scene().Instantiate(fireBubblePrifab, at.position(), at.rotation());
    auto* shot = bubble ? bubble->GetComponent<BubbleFire>() : nullptr;
    if (!shot) return;
    if (player && player->upgradeDefaultData) {
        const auto& data = *player->upgradeDefaultData;
        const auto& levels = player->playerData;
        shot->fireDestroyDistance = ValueAt(data.distanceData.distanceList, levels.bubbleDistanceLevel);
        shot->speed = ValueAt(data.speedData.speedList, levels.bubbleSpeedLevel);
        shot->enemyInBubblePowerTime = ValueAt(data.powerData.powerList, levels.bubblePowerLevel);
    }
    shot->direction = facingRight ? 1.0f : -1.0f;
}

// --- per frame -------------------------------------------------------------

void PlayerController::Update() {
    // Runs before the hold check, so the cooldown keeps counting while he is frozen.
    UpdateFireCooldown();
    if (IsHeld()) return;
    UpdateWalkingDust();
    UpdateJump();
    UpdateFall();
    // Polled after UpdateJump, so the thrust of a key press made in this frame starts with the
    // next Update.
    PollKeyboard();
    if (!isBonusLevel) UpdateIdle();
}

void PlayerController::UpdateFireCooldown() {
    timeBetweenBubbles -= time().deltaTime();
    if (timeBetweenBubbles <= 0) canFire = true;
}

void PlayerController::UpdateWalkingDust() {
    // The dust clock stops while he stands or is in the air and goes on from the same value when
    // he walks again.
    if (!isOnGround || moveInput == 0) return;
    timeBetweenWalkingDust += time().deltaTime();
    if (randomTimeBetweenWalkingDust <= timeBetweenWalkingDust) {
        SpawnDust(dustWalkingPrifab, 0.3f);
        timeBetweenWalkingDust = 0;
        randomTimeBetweenWalkingDust = eng::Random::Range(0.2f, 0.7f);
    }
}

void PlayerController::UpdateJump() {
    if (!jumpPressed || !rb) return;
    const float dt = time().deltaTime();
    if (numJumps == 1 && isJumping) {
        // Setting the velocity anew each frame overrides gravity, so he rises at a steady
        // jumpForce until the key is released or the time is up. The zero x lasts only until
        // FixedUpdate writes the sideways speed.
        rb->setVelocity({0, jumpForce});
        longPressJumpTime += dt;
        if (longPressJumpTime >= maxLonPressJumpTime) {
            longPressJumpTime = 0;
            isJumping = false;
            isFalling = true;
        }
    } else if (numJumps == 2) {
        doubleJumpTime += dt;
        if (doubleJumpTime >= maxDoubleJumpTime) {
            doubleJumpTime = 0;
            jumpPressed = false;
            isFalling = true;
            SpawnDust(dustJumpPrifab, 0.23f);
        }
        // The second jump climbs faster: a jumpForce of 10 gives 12. The frame in which its time
        // runs out still gets this velocity, and gravity takes over afterwards.
        rb->setVelocity({0, 1.2f * jumpForce});
        isJumping = false;
        isDoubleJump = true;
    }
}

void PlayerController::UpdateFall() {
    if (!rb) return;
    eng::Vec2 v = rb->velocity();
    if (v.y < -0.1f && !isOnGround) {
        // The physics step applies gravity once by itself, so only the excess is added here. With
        // gravity -10, failingGravity 3 and a frame of 0.02 s, that is -10 * 2 * 0.02 = -0.4.
        v.y += eng::Physics2D::of(*this).gravity().y * (failingGravity - 1) * time().deltaTime();
        rb->setVelocity(v);
        isFalling = true;
        isDoubleJump = false;
        isJumping = false;
    } else {
        isFalling = false;
    }
    SetAnimBool("isFalling", isFalling);
    SetAnimBool("isJumping", isJumping);
    SetAnimBool("isDoubleJump", isDoubleJump);
}

void PlayerController::PollKeyboard() {
    using eng::Input;
    using eng::KeyCode;
    if (eng::Input::of(*this).GetKeyDown(KeyCode::UpArrow)) JumpPressed();
    if (eng::Input::of(*this).GetKeyUp(KeyCode::UpArrow)) JumpRelease();
    if (eng::Input::of(*this).GetKeyDown(KeyCode::RightArrow)) DirectionPressed(InputSource::KEYBOARD, +1);
    if (eng::Input::of(*this).GetKeyUp(KeyCode::RightArrow)) DirectionReleased(InputSource::KEYBOARD, +1);
    if (eng::Input::of(*this).GetKeyDown(KeyCode::LeftArrow)) DirectionPressed(InputSource::KEYBOARD, -1);
    if (eng::Input::of(*this).GetKeyUp(KeyCode::LeftArrow)) DirectionReleased(InputSource::KEYBOARD, -1);
    // Fire acts on the press, as the on-screen button does; a held key fires once.
    if (eng::Input::of(*this).GetKeyDown(KeyCode::Space)) FireBubblePressed();
}

// CameraZoomOut is raised once per idle spell, because isPlayerIdle then leads to the other
// branches. Time spent standing on a platform that sets isGroiundedOnPlatform does not count.
void PlayerController::UpdateIdle() {
    if (moveInput != 0) {
        if (isPlayerIdle) EndIdle();
    } else if (isPlayerIdle) {
        // The timer stands still during an idle spell, above kIdleSeconds, so a 0 can only come
        // from an input handler. This lets a shot or a jump end the zoom although moveInput is
        // still 0.
        if (idleTimer == 0) EndIdle();
    } else if (!isGroiundedOnPlatform) {
        idleTimer += time().deltaTime();
        if (idleTimer > kIdleSeconds) {
            CameraZoomOut.Raise();
            isPlayerIdle = true;
        }
    }
}

void PlayerController::EndIdle() {
    idleTimer = 0;
    isPlayerIdle = false;
    CameraZoomReset.Raise();
}

// --- per physics step --------------------------------------------------------

void PlayerController::FixedUpdate() {
    // ProbeGround overwrites isOnGround, so the old value is kept to recognise a landing. The
    // probe also runs during a hold, which gives Release a current answer.
    const bool wasOnGround = isOnGround;
    ProbeGround();
    if (IsHeld()) return;
    if (!wasOnGround && isOnGround) {
        // Reset only on the step that touches down. Early in a jump the probe circle can still
        // overlap the ground, and a reset on mere contact would wipe the jump just counted.
        numJumps = 0;
        if (moveInput == 0) StickToGround();
        isDoubleJump = false;
        if (LandingDustWanted(Now(), playerJumpStartTime)) SpawnDust(dustLandingPrifab, 0.23f);
    }
    HoldOnSlope();
    // PlayDieAnimation makes the body Static, and from then on no velocity is written to it.
    if (rb && rb->bodyType() != eng::RigidbodyType2D::Static) {
        Movement m = HorizontalMovement(groundType, moveInput, speed, rb->velocity(), platformVelocity);
        speed = m.speed;
        rb->setVelocity(IsHeldOnSlope() ? eng::Vec2{0, 0} : m.velocity);
    }
    if (animator_) animator_->SetFloat("speed", std::fabs(moveInput));
    if ((facingRight && moveInput < 0) || (!facingRight && moveInput > 0)) Flip();
}

void PlayerController::ProbeGround() {
    bool touching = false;
    if (groundCheck)
        touching = eng::Physics2D::of(*this).OverlapCircle(groundCheck->transform.position().xy(), checkRadius, whatIsGround) !=
                   nullptr;
    // Overlap with the ground layers wins over a platform's type. The flying bubble is left out
    // because switching to GROUND would end its lift; in that case, and with no overlap,
    // isGroiundedOnPlatform decides.
    if (touching && groundType != GT::IN_FLY_BUBBLE) {
        isOnGround = true;
        groundType = GT::GROUND;
    } else {
        isOnGround = isGroiundedOnPlatform;
    }
    SetAnimBool("isGrounded", isOnGround);
}

PlayerController::Movement PlayerController::HorizontalMovement(PlayerGroundType type, float moveInput, float speed,
                                                                eng::Vec2 velocity, eng::Vec2 platformVelocity) {
    // Sliding platforms replace the speed with a fixed push: on the left slide he drifts at -3
    // when idle, struggles right at 2 and runs left at -8. That push is also returned as the new
    // speed, which FixedUpdate stores. The other types return the speed unchanged; at speed 6 and
    // input -1 the default gives x = -6.
    switch (type) {
        case GT::PLATFORM_HORIZONTAL:
            if (moveInput == 0) return {{platformVelocity.x, velocity.y + platformVelocity.y}, speed};
            return {{speed * moveInput, velocity.y}, speed};
        case GT::PLATFORM_SLIDE_LEFT: {
            float push = moveInput == 0 ? -3.0f : moveInput > 0 ? 2.0f : -8.0f;
            return {{push, velocity.y}, push};
        }
        case GT::PLATFORM_SLIDE_RIGHT: {
            float push = moveInput == 0 ? 3.0f : moveInput > 0 ? 8.0f : -2.0f;
            return {{push, velocity.y}, push};
        }
        case GT::IN_FLY_BUBBLE: return {{2.5f * moveInput, 5.0f}, speed};
        default: return {{speed * moveInput, velocity.y}, speed};
    }
}

void PlayerController::Flip() {
    facingRight = !facingRight;
    // Turning the transform, not just the picture, takes its children round with him. Listeners
    // are told afterwards and receive the new side.
    transform().Rotate({0, 180, 0});
    playerFlip.Raise(facingRight);
}

// --- sticking to slopes ------------------------------------------------------

float PlayerController::SlopeAngle(eng::Vec2 normal) {
    if (normal.sqrMagnitude() < 1e-12f) return 0;
    float angle = eng::Vec2::Angle(normal, {0, 1});
    // Folds a downward normal onto the same tilt: 150 degrees becomes 30, so the result stays
    // within 0 to 90.
    if (angle > 90) angle = 180 - angle;
    return angle;
}

namespace {
// Looks at most 1 unit straight down from the feet. A zero vector means no ground was found or no
// groundCheck is set, and the callers test for exactly that.
eng::Vec2 groundNormal(const eng::Transform* groundCheck, eng::LayerMask ground) {
    if (!groundCheck) return {};
    auto hit = eng::Physics2D::of(groundCheck->gameObject()).Raycast(groundCheck->position().xy(), {0, -1}, 1.0f, ground);
    return hit ? hit.normal : eng::Vec2{};
}
}  // namespace

float PlayerController::GroundAngle() const {
    eng::Vec2 n = groundNormal(groundCheck ? &groundCheck->transform : nullptr, whatIsGround);
    // A result of -1 tells missing ground apart from flat ground, which gives 0.
    if (n.sqrMagnitude() == 0) return -1;
    return SlopeAngle(n);
}

// His feet have no friction (so he never hangs on a wall), so on a slope
// gravity alone would slide him down. Pinning x instead lets the contact push
// him into the slope until he sinks through it; here the part of gravity along
// the slope is cancelled and the part into it stays, so the ground holds him
// like a floor.
void PlayerController::StickToGround() {
    if (!rb) return;
    eng::Vec2 n = groundNormal(groundCheck ? &groundCheck->transform : nullptr, whatIsGround);
    // Flat ground needs no hold, so slopeNormal_ stays as it is and HorizontalMovement alone stops
    // him.
    if (n.sqrMagnitude() == 0 || SlopeAngle(n) <= 0) return;
    slopeNormal_ = n.normalized();
    rb->setVelocity({0, 0});
}

void PlayerController::HoldOnSlope() {
    if (!IsHeldOnSlope() || !rb) return;
    // Losing the ground, a direction press or a change of ground type ends the hold, and normal
    // movement resumes in the same step.
    if (!isOnGround || moveInput != 0 || groundType != GT::GROUND) {
        slopeNormal_ = {};
        return;
    }
    eng::Vec2 g = eng::Physics2D::of(*this).gravity() * rb->gravityScale();
    // Subtracting the part along the normal leaves the downhill part. For a 30 degree slope with
    // normal (-0.5, 0.87) and g = (0, -10), the dot product is about -8.7 and along is about
    // (-4.3, -2.5), of length 5.
    eng::Vec2 along = g - slopeNormal_ * eng::Vec2::Dot(g, slopeNormal_);
    // A force is mass times acceleration, so the factor makes the cancelling exact for a body of
    // any mass.
    rb->AddForce(along * -rb->mass());
}

void PlayerController::FreeBody() {
    slopeNormal_ = {};
    if (!rb) return;
    rb->setConstraints(eng::RigidbodyConstraints2D::FreezeRotation);
    rb->setGravityScale(kNormalGravityScale);
}

bool PlayerController::LandingDustWanted(int64_t nowMicros, int64_t jumpStartMicros) {
    // Microseconds become whole milliseconds, and both limits are excluded. A hop of 0.5 s raises
    // no dust and one of 1.2 s does, while a start time 3 s old is too far back to count.
    const int64_t ms = (nowMicros - jumpStartMicros) / 1000;
    return ms > 700 && ms < 2000;
}

// --- sticky ground -------------------------------------------------------------

void PlayerController::BeginSlowing(const void* source, float slowSpeed, PlayerGroundType type) {
    // A source that reports again is updated in place, so a single EndSlowing is enough to remove
    // it.
    for (auto& s : slowings_)
        if (s.source == source) {
            s.speed = slowSpeed;
            s.type = type;
            ApplySlowest();
            return;
        }
    // Only the first source saves the speed; a later one would save a value that is already
    // slowed.
    if (slowings_.empty()) unslowedSpeed_ = speed;
    slowings_.push_back({source, slowSpeed, type});
    ApplySlowest();
}

void PlayerController::EndSlowing(const void* source) {
    const auto before = slowings_.size();
    std::erase_if(slowings_, [source](const Slowing& s) { return s.source == source; });
    // For a source that was never listed, going on would overwrite speed with an unslowedSpeed_
    // that may be out of date.
    if (slowings_.size() == before) return;
    if (!slowings_.empty()) {
        ApplySlowest();
        return;
    }
    // With a normal speed of 8 and sources of 3 and 2 he walks at 2; when the 2 ends he walks at
    // 3, and when the 3 ends he is back at 8.
    speed = unslowedSpeed_;
    // The balloon keeps its own hold on jumping and on the ground type.
    if (groundType == GT::IN_FLY_BUBBLE) return;
    groundType = GT::NONE;
    canJump = true;
}

void PlayerController::ApplySlowest() {
    // Needs at least one entry, which both callers make sure of. Between equal speeds the earlier
    // source keeps its ground type.
    const Slowing* slowest = &slowings_.front();
    for (const auto& s : slowings_)
        if (s.speed < slowest->speed) slowest = &s;
    speed = slowest->speed;
    if (groundType == GT::IN_FLY_BUBBLE) return;
    groundType = slowest->type;
    canJump = false;
}

// --- helpers -------------------------------------------------------------------

void PlayerController::HidePetPanel() {
    if (petGameUIScript) petGameUIScript->HidePetsUI();
}

void PlayerController::SpawnDust(const eng::PrefabRef& prefab, float dx) {
    if (!prefab) return;
    const eng::Vec3 p = transform().position();
    // The shift is to the world's left whichever way he faces: x = 5 with dx = 0.3 gives 4.7. The
    // dust becomes his sibling, not his child, so it does not move along with him.
    scene().Instantiate(prefab, eng::Vec3{p.x - dx, p.y, 0}, transform().rotation(), transform().parent());
}

void PlayerController::SetAnimBool(const char* name, bool value) {
    if (animator_) animator_->SetBool(name, value);
}

}  // namespace game

