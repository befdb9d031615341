#pragma once
#include <span>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/render/Sprite.hpp"

namespace eng {
class Collider2D;
}

namespace game {

// A block nobody sees until a fired bubble hits it; then it is solid ground.
// The hidden-block power-up shows every outline first, so the player knows
// where to shoot.
class HiddenBlock : public eng::Component {
public:
    enum class BlockState { HIDDEN = 0, EMPTY = 1, FULL = 2 };

    eng::Sprite blockEmpty;
    eng::Sprite blockFull;
    BlockState currentBlockState = BlockState::HIDDEN;

    void ChangeBlockState(BlockState blockState);

    void Start() override;
    void OnTriggerEnter2D(eng::Collider2D& other) override;

    static void Fields(eng::FieldSet& f);

private:
    void Apply(BlockState blockState);
};

std::span<const char* const> enumNames(HiddenBlock::BlockState);

}  // namespace game
