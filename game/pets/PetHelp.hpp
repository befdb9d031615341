#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"

namespace eng {
class Animator;
class Transform;
}  // namespace eng

namespace game {

// What the pet guides share: an arrow on the pet's figure that turns toward
// one target of the level. When the target is dealt with the arrow plays its
// finishing transition (with the "Finished" icon) and goes; when the level has
// no such target it plays the not-available transition and goes.
class PetHelp : public eng::Component {
public:
    eng::Ref<eng::GameObject> arrow;
    float arrowSpeed = 70;
    float arrowRotationModifier = 360;
    bool collected = false;
    eng::Ref<eng::GameObject> finishedIcon;

    // End of either transition: the guide goes.
    void OnTransitonEnd();

    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;

    static constexpr const char* kFinishedState = "ArrowFinishedTransiton";
    static constexpr const char* kNotAvailableState = "ArrowNotAvaliableTransiton";

protected:
    // The fields and the transition callback every guide declares.
    static void CommonFields(eng::FieldSet& f);
    // The target slot of the guide (keyToLoockAt ...).
    virtual eng::Ref<eng::GameObject>& target() = 0;
    virtual eng::GameObject* FindTarget() const = 0;
    virtual void Subscribe() {}
    // The target has been dealt with.
    void Finish();
    void PlayState(const char* state);

    eng::Subscriptions subscriptions_;  // what Subscribe() listens to, until disabled

private:
    bool pointing_ = false;  // a target was found at start
};

// Points at the level's key until it is collected.
class PetHelpKey : public PetHelp {
public:
    eng::Ref<eng::GameObject> keyToLoockAt;
    void OnCollectKey() { Finish(); }
    static void Fields(eng::FieldSet& f);

protected:
    eng::Ref<eng::GameObject>& target() override { return keyToLoockAt; }
    eng::GameObject* FindTarget() const override;
    void Subscribe() override;
};

// Points at the level's chest until it is collected.
class PetHelpChest : public PetHelp {
public:
    eng::Ref<eng::GameObject> chestToLoockAt;
    void OnCollectChest() { Finish(); }
    static void Fields(eng::FieldSet& f);

protected:
    eng::Ref<eng::GameObject>& target() override { return chestToLoockAt; }
    eng::GameObject* FindTarget() const override;
    void Subscribe() override;
};

// Points at the entrance of the level's secret area until the hero finds it.
class PetHelpSecretArea : public PetHelp {
public:
    eng::Ref<eng::GameObject> areaToLoockAt;
    void OnPlayerFindSecretArea();
    static void Fields(eng::FieldSet& f);

protected:
    eng::Ref<eng::GameObject>& target() override { return areaToLoockAt; }
    eng::GameObject* FindTarget() const override;
    void Subscribe() override;
};

// Points at the exit door for as long as the pet is in the level.
class PetHelpDoor : public PetHelp {
public:
    eng::Ref<eng::GameObject> doortoLookAt;
    static void Fields(eng::FieldSet& f);

protected:
    eng::Ref<eng::GameObject>& target() override { return doortoLookAt; }
    eng::GameObject* FindTarget() const override;
};

}  // namespace game
