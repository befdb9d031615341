/*
 * Decides at Start whether a new day of the reward streak is due, shows the popup for it and pays
 * the reward on a tap. ShowRewardDialog builds the cards, keeps the day's item in currentReward
 * and stores the day and time. OnScreenClick pays that item once, after EnableCollecting has
 * lifted a short lock, and starts closing the popup. Streak and week live in the preferences,
 * while the rewards go into the player and pet saves.
 */
#include "game/ui/meta/DailyRewardSystem.hpp"

#include <string>

#include "engine/anim/Animator.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Registry.hpp"
#include "engine/platform/Preferences.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Counter.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/SaveFileSystem.hpp"
#include "game/cards/ChestOpenDialog.hpp"
#include "game/core/SoundManager.hpp"
#include "game/pets/PetCare.hpp"
#include "game/services/LocalNotifications.hpp"

using game::DailyRewardItems;
using RewardType = game::SetDefaultData::RewardType;

namespace {
constexpr const char* LAST_TIME_REWARD_RECEIVED = "LastTimeRewardReceived";
constexpr const char* REWARD_RECEIVED_FOR_DAY = "RewardReceivedForDay";
constexpr const char* DAY_COUNT = "DayCount";
constexpr const char* CURRENT_REWARD_WEEK = "current_reward_week";

std::string amount(int value) { return "X" + std::to_string(value); }

std::string firstRewardText(const DailyRewardItems::DailyRewardItem& item) {
    return item.rewards.empty() ? "" : DailyRewardSystem::RewardText(item.rewards[0]);
}

// Finds a component on the object at the path under root, or on root itself when the path is
// empty. A null root, a missing object or a missing component gives null, so the card code can run
// with prefabs that lack a part.
template <class T>
T* child(eng::GameObject* root, std::string_view path) {
    if (!root) return nullptr;
    eng::Transform* t = path.empty() ? &root->transform : root->transform.Find(path);
    return t ? t->gameObject().GetComponent<T>() : nullptr;
}
}  // namespace

// A chest's or a pet's value is its id, not an amount: the card reads one.
std::string DailyRewardSystem::RewardText(const DailyRewardItems::Reward& reward) {
    if (reward.type == RewardType::CHEST || reward.type == RewardType::PET) return "X1";
    return amount(reward.value);
}

void DailyRewardSystem::Fields(eng::FieldSet& f) {
    f("dailyRewardDialogPrifab", &DailyRewardSystem::dailyRewardDialogPrifab)(
        "dailyRewardItemPrifab", &DailyRewardSystem::dailyRewardItemPrifab)(
        "lastDayRewardPrifab", &DailyRewardSystem::lastDayRewardPrifab)(
        "openChestPrifab", &DailyRewardSystem::openChestPrifab)("dailyRewardItems", &DailyRewardSystem::dailyRewardItems);
    f.method("OnScreenClick", &DailyRewardSystem::OnScreenClick);
}

// The next streak day needs more than 24 and at most 48 hours since the last popup; after that the
// streak restarts at day 1. Without a readable stored time day 1 is due, unless it is already
// recorded as received.
void DailyRewardSystem::Start() {
    rewardCollected = false;
    canCollect = false;
    auto& prefs = eng::preferences(scene().engine());
    std::string stored = prefs.GetString(LAST_TIME_REWARD_RECEIVED, "");
    int received = prefs.GetInt(REWARD_RECEIVED_FOR_DAY, 0);
    eng::DateTime now = eng::DateTime::Now(scene().engine().clock());
    int day = 1;
    bool popup = false;
    bool decided = false;
    if (eng::DateTime::TryParseExact(stored, kStoredTimePattern, eng::DateTimeKind::Local, lastLoginTime)) {
        // Fractions count: a popup on Monday at 20:00 and a visit on Tuesday at 21:00 give 25
        // hours, so the next day is due. A clock set back gives a negative value and ends in the
        // last branch.
        double hours = double((now - lastLoginTime).ticks) / double(eng::TimeSpan::TicksPerHour);
        if (hours > 48) {
            dayCount = 1;
            popup = decided = true;
        } else if (hours > 24) {
            // A stored count of 3 gives day 4. A count of 7 stays at 7, which equals the day
            // already received, so the check below shows no popup.
            day = std::min(Counter::Sum(prefs.GetInt(DAY_COUNT, 0), 1), MAX_DAYS_IN_ROW);
        } else {
            // Within a day of the last popup, or a clock now behind it. The
            // stored time never moves back with the clock: if it did, turning
            // the clock back and then forward a day at a time would grant a
            // reward at every step.
            dayCount = received;
            decided = true;
        }
    }
    if (!decided) {
        dayCount = day;
        popup = received != day;
    }
    if (popup) ShowRewardDialog();
    StartCoroutine(EnableCollecting());
}

void DailyRewardSystem::ShowRewardDialog() {
    currentReward = CreateRewardDialog(dayCount);
    auto& prefs = eng::preferences(scene().engine());
    // Stored when the popup appears and not when it is tapped, so another Start within 24 hours
    // shows nothing.
    prefs.SetInt(REWARD_RECEIVED_FOR_DAY, dayCount);
    prefs.SetString(LAST_TIME_REWARD_RECEIVED,
                    eng::DateTime::Now(scene().engine().clock()).ToString(kStoredTimePattern));
    prefs.SetInt(DAY_COUNT, dayCount);
}

// Builds the popup and returns the item to pay for currentDay. The item comes from the catalogue
// whether or not the cards could be made, so a missing prefab does not cost the reward. The result
// is empty when there are no weeks or the week has no item for that day.
std::optional<DailyRewardItems::DailyRewardItem> DailyRewardSystem::CreateRewardDialog(int currentDay) {
    std::optional<DailyRewardItems::DailyRewardItem> result;
    if (!dailyRewardItems || dailyRewardItems->weeklyRewards.empty()) {
        eng::log::info("DailyRewardSystem: no weekly rewards set");
        return result;
    }
    if (dailyRewardDialogPrifab) dailyRewardDialog = scene().Instantiate(dailyRewardDialogPrifab, &transform(), false);
    eng::Transform* grid = dailyRewardDialog ? dailyRewardDialog->transform.Find("RewardShadow/DailyReward/SkillsScroll/SkillsGrid") : nullptr;
    eng::Transform* lastDayParent = dailyRewardDialog ? dailyRewardDialog->transform.Find("RewardShadow/DailyReward") : nullptr;
    eng::GameObject* lastDay =
        lastDayRewardPrifab && lastDayParent ? scene().Instantiate(lastDayRewardPrifab, lastDayParent, false) : nullptr;

    const auto& data = *dailyRewardItems;
    auto& prefs = eng::preferences(scene().engine());
    int week = prefs.GetInt(CURRENT_REWARD_WEEK, 0);
    // A stored week the catalogue no longer has (it was shortened) starts over.
    if (week < 0 || week >= int(data.weeklyRewards.size())) week = 0;
    const auto& items = data.weeklyRewards[size_t(week)].dailyRewardItems;

    for (size_t index = 0; index < items.size(); ++index) {
        const auto& item = items[index];
        int i = int(index) + 1;
        // Day 7 has its own object outside the grid and gets no card, so currentDailyRewardItem is
        // not set and the tap plays no card animation for it.
        if (i == MAX_DAYS_IN_ROW) {
            if (currentDay == MAX_DAYS_IN_ROW) {
                // Wraps after the last week: with four weeks, week 2 leads to 3 and week 3 to 0.
                // This popup still shows the week read above.
                int next = week + 1 > int(data.weeklyRewards.size()) - 1 ? 0 : week + 1;
                prefs.SetInt(CURRENT_REWARD_WEEK, next);
                result = item;
            }
            if (auto* image = child<eng::Image>(lastDay, "Image")) image->sprite = item.image;
            if (auto* text = child<eng::Text>(lastDay, "RewardLastDay1")) text->text = firstRewardText(item);
            continue;
        }
        eng::GameObject* card = dailyRewardItemPrifab && grid ? scene().Instantiate(dailyRewardItemPrifab, grid, false) : nullptr;
        if (card) {
            if (auto* frame = child<eng::Image>(card, "BackgroundFrame")) frame->color = item.backgroundColor;
            if (auto* image = child<eng::Image>(card, "Image")) image->sprite = item.image;
            auto* reward1 = child<eng::Text>(card, "Reward1");
            auto* reward2 = child<eng::Text>(card, "Reward2");
            // A lone reward takes the whole card: its text is centred, its x goes to 0 with y
            // kept, and the second text is switched off.
            if (item.rewards.size() >= 2) {
                if (reward1) reward1->text = RewardText(item.rewards[0]);
                if (reward2) reward2->text = RewardText(item.rewards[1]);
            } else {
                if (reward1) {
                    reward1->text = firstRewardText(item);
                    reward1->alignment = eng::TextAnchor::MiddleCenter;
                    if (auto* rt = reward1->GetComponent<eng::RectTransform>()) {
                        eng::Vec2 p = rt->anchoredPosition();
                        rt->setAnchoredPosition({0, p.y});
                    }
                }
                if (reward2) reward2->gameObject().SetActive(false);
            }
        }
        auto* ribbon = child<eng::Image>(card, "RibonImage");
        auto* ribbonText = child<eng::Text>(card, "RibonImage/Text");
        // On day 3, cards 1 and 2 shrink and lose their ribbon text, card 3 grows and supplies the
        // item to pay, and cards 4 to 6 keep their size.
        if (i < currentDay) {
            if (ribbonText) ribbonText->text = "";
            if (ribbon) ribbon->color = data.passedRibonColor;
            if (card) card->transform.setLocalScale({0.9f, 0.9f, 1});
        } else if (i == currentDay) {
            if (ribbonText) ribbonText->text = "day " + std::to_string(i);
            if (ribbon) ribbon->color = data.currentRibonColor;
            if (card) card->transform.setLocalScale({1.1f, 1.1f, 1});
            currentDailyRewardItem = card;
            result = item;
        } else {
            if (ribbonText) ribbonText->text = "day " + std::to_string(i);
            if (ribbon) ribbon->color = data.upcommingRibonColor;
        }
    }
    return result;
}

// Pays at most once per Start: rewardCollected blocks later taps and canCollect blocks early ones.
// When no popup was shown, currentReward is empty and nothing is paid.
void DailyRewardSystem::OnScreenClick() {
    if (rewardCollected || !canCollect) return;
    GiveUserReward(currentReward);
    StartCoroutine(CloseDialog());
    game::LocalNotifications::SetDailyRewardAvaliableNotification(scene().engine());
    if (auto* sound = SoundManager::instance.get()) sound->PlayClip(sound->setCompleted, 0.5f);
    rewardCollected = true;
    if (currentDailyRewardItem)
        if (auto* anim = currentDailyRewardItem->GetComponent<eng::Animator>()) anim->Play("DailyRewardItemAnim");
}

void DailyRewardSystem::GiveUserReward(const std::optional<DailyRewardItems::DailyRewardItem>& item) {
    if (!item || item->rewards.empty()) return;
    // The day's rewards are one change: a kill never pays one without the other.
    PetsData pets = SaveFileSystem::LoadPetData();
    PlayerData player = SaveFileSystem::LoadPlayerData();
    AddReward(item->rewards[0], player, pets);
    if (item->rewards.size() > 1) AddReward(item->rewards[1], player, pets);
    SaveFileSystem::SaveTogether({.player = &player, .pets = &pets});
    // Raised after the save, because Dashboard::RefreshCoins reads the coins back from the saved
    // data.
    CoinsValuesChanged.Raise();
}

// Changes only the copies passed in, which GiveUserReward then saves. A chest changes neither and
// opens later through its own coroutine.
void DailyRewardSystem::AddReward(const DailyRewardItems::Reward& reward, PlayerData& player, PetsData& pets) {
    switch (reward.type) {
        case RewardType::COINS: Counter::Add(player.coins, reward.value); break;
        case RewardType::PET_XP: Counter::Add(pets.totalUnusedXP, reward.value); break;
        case RewardType::PET_SNACK: Counter::Add(pets.totalFullMeals, reward.value); break;
        case RewardType::HIDDEN_BLOCK: Counter::Add(player.numPowerUpHiddenBlock, reward.value); break;
        case RewardType::BALLON: Counter::Add(player.numPowerUpBaloon, reward.value); break;
        case RewardType::SHIELD: Counter::Add(player.numPowerUpShield, reward.value); break;
        case RewardType::CHEST: StartCoroutine(OpenChest(reward.value)); break;
        case RewardType::PET:
            // As a completed set gives one: the pet hatches and becomes the player's.
            if (!game::PetCare::GivePet(pets, reward.value))
                eng::log::error("DailyRewardSystem: no pet " + std::to_string(reward.value) + " to hatch");
            break;
    }
}

eng::Routine DailyRewardSystem::EnableCollecting() {
    co_await eng::WaitForSeconds{1.5f};
    canCollect = true;
}

eng::Routine DailyRewardSystem::CloseDialog() {
    co_await eng::WaitForSeconds{1};
    // Checked after the wait, as the popup can be gone by then or may never have been created.
    if (!dailyRewardDialog) co_return;
    if (auto* anim = dailyRewardDialog->GetComponent<eng::Animator>())
        anim->Play("DailyRewardPopupHide");
    else
        scene().Destroy(dailyRewardDialog.get());
}

// Opens 0.4 seconds after CloseDialog has begun to hide the popup, when GiveUserReward has long
// written its saves. The chest dialog is given this object as parent and not the popup, so it does
// not go away with it.
eng::Routine DailyRewardSystem::OpenChest(int chestId) {
    co_await eng::WaitForSeconds{1.4f};
    game::ChestOpenDialog::Open(scene(), chestId, &transform(), openChestPrifab);
}
