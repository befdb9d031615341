#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/Sprite.hpp"
#include "game/core/AllChestsDefaultData.hpp"
#include "game/core/AllSetsDefaultData.hpp"
#include "game/core/CardsData.hpp"
#include "game/core/Catalogue.hpp"
#include "game/core/SetsData.hpp"
#include "game/core/ShopChestsItems.hpp"

namespace eng {
class Animator;
class Image;
class Text;
}  // namespace eng

namespace game {

// Opens a chest into cards. The cards are drawn and saved the moment the
// dialog starts (they are the player's even if he leaves at once); then the
// open chest deals them face up one after another. A tap afterwards opens the
// set-complete dialog when a set has just been filled, else hides the dialog,
// which announces OpenChestDialogClosed and removes itself.
class ChestOpenDialog : public eng::Component {
public:
    using OnOpenChestDialogClosed = eng::Event<>::Handler;
    static inline eng::Event<> OpenChestDialogClosed;

    static constexpr const char* kPrefab = "prefabs/ui/cards/ChestOpenDialog.json";

    // Opens chest `chestId` in a new dialog under `parent` (a canvas or the
    // opener's dialog); the shipped template unless another is given. Listen
    // to OpenChestDialogClosed to hear when the player is done with it.
    static ChestOpenDialog* Open(eng::Scene& scene, int chestId, eng::Transform* parent,
                                 const eng::PrefabRef& prefab = {});

    // A chest opened ahead of its dialog: the records with its cards added
    // (not saved here), or, when no open set has cards, the coins it pays.
    struct Opened {
        int chestId = 0;
        std::vector<const CardDefaultData*> cards;  // in draw order
        SetsData sets;
        CardsData cardsData;
        int coinsInsteadOfCards = 0;
    };
    // Draws the cards of `chest` against the saved sets and cards records;
    // `prices` gives the coins paid instead of cards.
    static Opened Draw(eng::Scene& scene, const ChestDefaultData& chest, const AllSetsDefaultData& sets,
                       const ShopChestsItems* prices);
    // Shows a chest drawn and saved already (a purchase saves it with the
    // coins): deals its cards without drawing or saving again.
    static ChestOpenDialog* OpenDrawn(eng::Scene& scene, Opened opened, eng::Transform* parent,
                                      const eng::PrefabRef& prefab = {});

    int currentChestId = 0;
    eng::Ref<eng::Text> chestNameText;
    eng::Ref<eng::Image> chestImage;
    CatalogueRef<AllChestsDefaultData> allChestDefData;
    CatalogueRef<AllSetsDefaultData> allSetsDefData;
    eng::PrefabRef cardPrifab;
    std::vector<eng::Sprite> cardStarsImages;
    eng::Ref<eng::GameObject> startPos;
    eng::Ref<eng::GameObject> targetPos;
    eng::AnimationCurve moveCurve;
    eng::Ref<eng::GameObject> cardsParetObject;
    eng::PrefabRef setCompleteDialogPrifab;
    eng::Ref<eng::GameObject> setButtonGO;
    eng::Ref<eng::GameObject> tapToContinueGO;
    // When no open set can give a card (a chest before the first set opens),
    // the chest is paid at its shop price in coins and this line says so;
    // "{coins}" stands for the amount.
    CatalogueRef<ShopChestsItems> shopChestsItems;
    eng::Ref<eng::Text> noCardsText;
    std::string noCardsMessage;

    SetsData setsData;
    CardsData cardsData;
    std::vector<const CardDefaultData*> generatedCardsDefData;
    const ChestDefaultData* currentChestDefData = nullptr;
    int numCardsToOpenLeft = 0;
    bool allowTabOnScreen = false;
    // Coins paid instead of cards (0 when cards were drawn).
    int coinsInsteadOfCards = 0;

    void OnChestOpenDialogAnimationEnd();
    void OnHideDialogAnimationEnd();
    void OnTabOnScreenClick();
    void OnSetsOpenClick();
    void OnSetRewardCollected();

    // The dealt card objects, in dealing order.
    const std::vector<eng::Ref<eng::GameObject>>& dealtCards() const { return dealt_; }
    eng::GameObject* setCompleteDialog() const { return setCompleteDialog_.get(); }

    void Start() override;
    void OnDisable() override;
    static void Fields(eng::FieldSet& f);

private:
    eng::Subscriptions subscriptions_;
    void SaveOpenCardsToFile();
    void PayChestInCoins();
    void ShowCoinsInsteadOfCards();
    eng::GameObject* GenerateNewCard(const CardDefaultData& card);
    eng::Routine StartOpeningCardsFromChest();
    eng::Routine AnimateCard(eng::Ref<eng::GameObject> card, eng::Vec3 from, eng::Vec3 to);
    eng::Routine AllowTapOnScreenCorutine();
    void Hide();

    eng::Ref<eng::Animator> animator_;
    std::vector<eng::Ref<eng::GameObject>> dealt_;
    eng::Ref<eng::GameObject> setCompleteDialog_;
    bool subscribed_ = false;
    bool dealing_ = false;
    bool hiding_ = false;
    std::optional<Opened> drawn_;  // given by OpenDrawn
};

}  // namespace game
