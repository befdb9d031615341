#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"

namespace game {

// The pet's figure in a level: flies after the hero, a little above his head,
// and faces the way he faces.
class Pet : public eng::Component {
public:
    float petSpeed = 6;
    eng::Ref<eng::GameObject> playerPetPos;

    void FlipPet(bool right);

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    static void Fields(eng::FieldSet& f);

    static constexpr float kAboveHero = 2.2f;

private:
    eng::Subscriptions subscriptions_;
};

}  // namespace game
