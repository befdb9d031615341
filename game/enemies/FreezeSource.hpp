#pragma once

namespace game {

// Something in the level that freezes every enemy for a while (the freeze
// power-up). An enemy that becomes active again looks for these in the
// scene, so the enemies need not know what the level puts there.
class FreezeSource {
public:
    // Whether its freeze is running now.
    virtual bool IsFreezing() const = 0;

protected:
    ~FreezeSource() = default;
};

}  // namespace game
