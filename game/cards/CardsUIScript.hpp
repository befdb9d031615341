#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/Sprite.hpp"
#include "game/core/AllPetsDefaultData.hpp"
#include "game/core/CardsData.hpp"
#include "game/core/Catalogue.hpp"
#include "game/core/SetDefaultData.hpp"
#include "game/core/SetRewardItems.hpp"

namespace eng {
class Animator;
class Text;
}  // namespace eng

namespace game {

class SetsUIScript;

// The card panel of the sets scene: every card of one open set in catalogue
// order, owned cards face up and missing ones closed, the line of what the set
// wins, paging through the open sets in the order they opened. It rebuilds
// itself each time it is shown and never writes a record.
class CardsUIScript : public eng::Component {
public:
    eng::PrefabRef cardPrifab;
    eng::Ref<eng::GameObject> cardsParent;
    eng::Ref<eng::GameObject> panelSetCards;
    eng::Ref<eng::Text> setCollectionName;
    eng::Ref<eng::Text> rewardsText;
    eng::Color cardClosedRibonColor{0.55f, 0.6f, 0.66f, 1};
    eng::Sprite cardClosedImage;
    std::vector<eng::Sprite> cardStarsImages;
    CatalogueRef<SetRewardItems> rewardItems;
    CatalogueRef<AllPetsDefaultData> defaultPetsData;

    CardsData cardsData;
    eng::Ref<SetsUIScript> setsUIScript;
    int currentSetId = -1;

    void OnCloseCardsClick();
    void OnNextSetSlick();
    void OnPreviousSetSlick();
    void GenerateCards(int setId);

    // "Complete the set to win ..." with each reward in its colour, or "Set completed".
    std::string GenerateRewardsText(int setID) const;
    std::string GetRewardItemText(const SetDefaultData& set) const;
    bool IsSetCompleted(int setID) const;
    int FindNextOpenSet() const;
    int FindPreviousOpenSet() const;

    void Start() override;
    void OnEnable() override;
    static void Fields(eng::FieldSet& f);

private:
    std::string GetPetName(int petID) const;
    const SetDefaultData* GetSetDefaultData(int setID) const;
    void ClearAllCards();
    eng::Routine HideCardsPanel();
    eng::Animator* PanelAnimator();

    eng::Ref<eng::Animator> panelAnimator_;
};

// Six-digit upper-case hexadecimal colour code, alpha left out ("FF8000").
std::string ColorCode(eng::Color c);

}  // namespace game
