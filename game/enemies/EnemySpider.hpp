#pragma once
#include "engine/core/Scene.hpp"
#include "game/enemies/EnemyBase.hpp"

namespace game {

// A walker that leaves a sticky net behind it at a fixed interval.
class EnemySpider : public EnemyBase {
public:
    float spiderFireTime = 4;
    eng::PrefabRef spiderNetPrifab;
    float currentSpiderTime = 0;

    void Start() override;
    void Update() override;

    static void Fields(eng::FieldSet& f);
};

}  // namespace game
