#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Layers.hpp"
#include "engine/core/Object.hpp"

namespace game {

// What the ladybug and the worm share: crawling along the ground, turning at
// ledges and walls, and rushing off for a while when the hero touches them.
class BugCrawler : public eng::Component {
public:
    float normalSpeed = 0.4f;
    float runawaySpeed = 2;
    int calmDownTimeSec = 3;
    eng::Ref<eng::GameObject> groundDetection;
    eng::LayerMask turnLayerMask;
    float moveInput = 1;
    float speed = 0;

    eng::Routine BugRunAwayTimer(int seconds);
    void Flip();

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(eng::Collider2D& other) override;

    static void Fields(eng::FieldSet& f);

protected:
    // The first touch of a calm creature, after it has turned away.
    virtual void OnStartled() {}
};

}  // namespace game
