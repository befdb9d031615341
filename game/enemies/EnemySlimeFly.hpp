#pragma once
#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "game/enemies/EnemyFlyer.hpp"

namespace game {

// A fly that drops slime at intervals while it patrols.
class EnemySlimeFly : public EnemyFlyer {
public:
    float slimeFireTime = 5;
    eng::PrefabRef slimeFirePrifab;
    eng::Ref<eng::GameObject> slimeFirePos;
    float currentSlimeFireTime = 0;

    void Start() override;
    void Update() override;

    static void Fields(eng::FieldSet& f);
};

}  // namespace game
