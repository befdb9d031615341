#pragma once
#include <optional>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/DateTime.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Scene.hpp"
#include "game/core/Catalogue.hpp"
#include "game/core/DailyRewardItems.hpp"
#include "game/core/PetsData.hpp"
#include "game/core/PlayerData.hpp"

// The daily reward of the level map: a streak of up to seven days, the popup
// with the week's day cards, and the tap that grants the day's rewards.
class DailyRewardSystem : public eng::Component {
public:
    static constexpr int MAX_DAYS_IN_ROW = 7;
    // The stored time of the last popup: local, in one fixed form that reads
    // back on every machine whatever its language.
    static constexpr const char* kStoredTimePattern = "yyyy-MM-dd HH:mm:ss";

    eng::PrefabRef dailyRewardDialogPrifab;
    eng::PrefabRef dailyRewardItemPrifab;
    eng::PrefabRef lastDayRewardPrifab;
    eng::PrefabRef openChestPrifab;
    game::CatalogueRef<game::DailyRewardItems> dailyRewardItems;

    int dayCount = 0;
    eng::DateTime lastLoginTime;
    eng::Ref<eng::GameObject> currentDailyRewardItem;
    eng::Ref<eng::GameObject> dailyRewardDialog;
    bool rewardCollected = false;
    bool canCollect = false;
    std::optional<game::DailyRewardItems::DailyRewardItem> currentReward;

    // Raised after each single reward is written; the map refreshes its coins.
    static inline eng::Event<> CoinsValuesChanged;

    void Start() override;
    void OnScreenClick();
    void GiveUserReward(const std::optional<game::DailyRewardItems::DailyRewardItem>& item);

    // The text of a single reward on its day card.
    static std::string RewardText(const game::DailyRewardItems::Reward& reward);

    static void Fields(eng::FieldSet& f);

private:
    std::optional<game::DailyRewardItems::DailyRewardItem> CreateRewardDialog(int currentDay);
    void AddReward(const game::DailyRewardItems::Reward& reward, PlayerData& player, PetsData& pets);
    void ShowRewardDialog();
    eng::Routine EnableCollecting();
    eng::Routine CloseDialog();
    eng::Routine OpenChest(int chestId);
};
