#pragma once
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "game/core/AllSetsDefaultData.hpp"
#include "game/core/Catalogue.hpp"
#include "game/core/SetsData.hpp"

namespace game {

// The card sets scene: a tile per catalogue set, open sets with their picture,
// ribbon and progress toward the full set, closed ones with the level that
// opens them. Tapping an open set shows its cards in the card panel.
class SetsUIScript : public eng::Component {
public:
    // Tap handler the scene puts on each open tile's picture.
    class OnSetClick : public eng::Component,
                       public eng::IPointerDownHandler,
                       public eng::IPointerUpHandler,
                       public eng::IPointerClickHandler {
    public:
        eng::Ref<eng::GameObject> panelSetCards;
        int clickedSetId = -1;

        void OnPointerDown(eng::PointerEventData& e) override;
        void OnPointerUp(eng::PointerEventData& e) override;
        void OnPointerClick(eng::PointerEventData& e) override;
        // What a click does, for callers without a pointer.
        void Click();
    };

    eng::PrefabRef setPrifab;
    eng::Ref<eng::GameObject> setParent;
    eng::PrefabRef shopPrifab;
    eng::Ref<eng::GameObject> panelSetCards;
    eng::Sprite closedSetImage;
    CatalogueRef<AllSetsDefaultData> allSetsDefData;
    SetsData setsData;
    int clickedSetsID = -1;

    void OnBackClick();
    void OnShopChestClick();
    void GenerateSets();

    // The tiles, in catalogue order.
    const std::vector<eng::Ref<eng::GameObject>>& tiles() const { return tiles_; }

    void Start() override;
    void OnDestroy() override;
    static void Fields(eng::FieldSet& f);

private:
    eng::Subscriptions subscriptions_;
    const SetsData::SetData* getSetData(int setID) const;
    void PopulateOpenSetUI(eng::GameObject& tile, const SetDefaultData& set, const SetsData::SetData& record);
    void PopulateClosedSetUI(eng::GameObject& tile, const SetDefaultData& set);
    // A chest opened from this scene (through the shop) changed the records.
    void OnShopValuesChanged();
    void Refresh();

    std::vector<eng::Ref<eng::GameObject>> tiles_;
};

}  // namespace game
