#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "engine/core/Component.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/Graphic.hpp"

class Dashboard;

// One bonus level's button on the map. A bonus level opens once the regular
// level before it has stars, and is played at most once from the map.
class BonusLevelUI : public eng::Component {
public:
    enum class BonusLevelState : int32_t { Passed = 0, Open = 1, Closed = 2 };

    int level = 0;
    int levelTime = 0;  // seconds
    int previousLevel = 0;
    eng::Sprite closedSprite;
    eng::Sprite passedSprite;
    eng::Sprite openSprite;
    eng::Ref<eng::Image> backgroundImage;
    BonusLevelState state = BonusLevelState::Closed;
    eng::Ref<Dashboard> dashboard;

    void Start() override;

    void OnBonusLevelClick();
    void SetState(BonusLevelState st);

    static void Fields(eng::FieldSet& f);
};

inline std::span<const char* const> enumNames(BonusLevelUI::BonusLevelState) {
    static constexpr std::array<const char*, 3> names{"Passed", "Open", "Closed"};
    return names;
}
