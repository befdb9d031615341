#pragma once
#include <optional>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "game/core/AllPetsDefaultData.hpp"
#include "game/core/Catalogue.hpp"
#include "game/core/PetsData.hpp"
#include "game/core/PlayerData.hpp"
#include "game/core/SetDefaultData.hpp"
#include "game/core/SetRewardItems.hpp"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace game {

// Shown over the chest dialog when a chest filled a set. It pays the set's
// rewards the moment it starts, marks the set rewarded and lists what was won;
// its button then closes the chest dialog, or leads to the pets when a pet came
// with the reward.
class SetCompleteDialog : public eng::Component {
public:
    using OnSetRewardCollected = eng::Event<>::Handler;
    static inline eng::Event<> SetRewardCollected;

    std::optional<SetDefaultData> setDefaultData;  // set by the chest dialog right after creating this
    eng::Ref<eng::Text> setCompletedText;
    eng::Ref<eng::Image> setImage;
    CatalogueRef<SetRewardItems> rewardItemsDefData;
    eng::PrefabRef rewardItemPrifab;
    eng::Ref<eng::GameObject> rewardItemParent;
    CatalogueRef<AllPetsDefaultData> petsDefaultData;
    bool isNewPetUnlocked = false;
    // False when the set had been rewarded before this dialog: it then only
    // shows the rewards (a reward is paid once, whatever opens the dialog).
    bool paidNow = false;

    void OnCollectRewardsClick();

    void Start() override;
    static void Fields(eng::FieldSet& f);

private:
    void GenerateRewardItemsUI();
    // Every reward of the set and its rewarded mark, saved as one change.
    void PayRewards();
    void AddReward(const SetDefaultData::Reward& reward, PlayerData& player, PetsData& pets);
    static bool IsRewardedOnFile(int setID);
    bool collected_ = false;
};

}  // namespace game
