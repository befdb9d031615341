/*
 * Turns one chest into cards on screen, with the outcome settled before anything moves. Open
 * creates the dialog and notes the chest; Start then either takes over a result handed in by
 * OpenDrawn, already saved, or calls Draw and saves the cards or pays coins itself. The end of the
 * show animation starts the dealing routine, which flies the cards in one by one and then unlocks
 * the tap. That tap leads, through a SetCompleteDialog or directly, to Hide, after which
 * OpenChestDialogClosed is raised and the object destroyed. The flags dealing_, allowTabOnScreen
 * and hiding_ keep these stages from running twice.
 */
#include "game/cards/ChestOpenDialog.hpp"

#include <algorithm>

#include "engine/anim/Animator.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/cards/CardDraw.hpp"
#include "game/cards/CardFace.hpp"
#include "game/cards/SetCompleteDialog.hpp"
#include "game/core/Counter.hpp"
#include "game/core/SaveFileSystem.hpp"
#include "game/ui/level/DialogSupport.hpp"

namespace game {

void ChestOpenDialog::Fields(eng::FieldSet& f) {
    f("currentChestId", &ChestOpenDialog::currentChestId)("chestNameText", &ChestOpenDialog::chestNameText);
    f("chestImage", &ChestOpenDialog::chestImage)("allChestDefData", &ChestOpenDialog::allChestDefData);
    f("allSetsDefData", &ChestOpenDialog::allSetsDefData)("cardPrifab", &ChestOpenDialog::cardPrifab);
    f("cardStarsImages", &ChestOpenDialog::cardStarsImages)("startPos", &ChestOpenDialog::startPos);
    f("targetPos", &ChestOpenDialog::targetPos)("moveCurve", &ChestOpenDialog::moveCurve);
    f("cardsParetObject", &ChestOpenDialog::cardsParetObject);
    f("setCompleteDialogPrifab", &ChestOpenDialog::setCompleteDialogPrifab);
    f("setButtonGO", &ChestOpenDialog::setButtonGO)("tapToContinueGO", &ChestOpenDialog::tapToContinueGO);
    f("shopChestsItems", &ChestOpenDialog::shopChestsItems)("noCardsText", &ChestOpenDialog::noCardsText);
    f("noCardsMessage", &ChestOpenDialog::noCardsMessage);
    // With an Animator present, nothing in this class calls the two animation-end methods
    // directly, so dealing and closing wait until something reaches them by the names registered
    // here.
    f.method("OnChestOpenDialogAnimationEnd", &ChestOpenDialog::OnChestOpenDialogAnimationEnd);
    f.method("OnHideDialogAnimationEnd", &ChestOpenDialog::OnHideDialogAnimationEnd);
    f.method("OnTabOnScreenClick", &ChestOpenDialog::OnTabOnScreenClick);
    f.method("OnSetsOpenClick", &ChestOpenDialog::OnSetsOpenClick);
}

// Needs Start to run only after this returns: the chest id is written after Instantiate, and Start
// looks the chest up by it. A template lacking the component is destroyed again, so a null result
// leaves no stray object behind.
ChestOpenDialog* ChestOpenDialog::Open(eng::Scene& scene, int chestId, eng::Transform* parent,
                                       const eng::PrefabRef& prefab) {
    eng::PrefabRef use = prefab;
    if (!use) use.asset = scene.engine().assets().prefab(kPrefab);
    eng::GameObject* dialog = scene.Instantiate(use, parent, false);
    auto* chest = dialog ? dialog->GetComponent<ChestOpenDialog>() : nullptr;
    if (!chest) {
        eng::log::error("ChestOpenDialog: the template has no ChestOpenDialog");
        if (dialog) scene.Destroy(dialog);
        return nullptr;
    }
    chest->currentChestId = chestId;
    return chest;
}

// Works on freshly loaded records and writes nothing back: the caller must save sets and cardsData
// when cards came out, or add the coins to the player when none did. A result with cards leaves
// coinsInsteadOfCards at 0.
ChestOpenDialog::Opened ChestOpenDialog::Draw(eng::Scene& scene, const ChestDefaultData& chest,
                                               const AllSetsDefaultData& sets, const ShopChestsItems* prices) {
    Opened o;
    o.chestId = chest.chestId;
    o.sets = SaveFileSystem::LoadSetData();
    o.cardsData = SaveFileSystem::LoadCardData();
    o.cards = cards::GetRandomStarsCards(chest, o.sets, sets, cards::EngineDraw());
    if (!o.cards.empty()) {
        cards::RecordDrawnCards(o.cards, sets, eng::DateTime::Now(scene.engine().clock()), o.sets, o.cardsData);
        return o;
    }
    // No open set holds a card yet: the chest is not lost, its shop price is paid.
    if (prices)
        for (const auto& offer : prices->chestItems)
            if (offer.chestData && offer.chestData->chestId == chest.chestId) o.coinsInsteadOfCards = offer.costCoins;
    // The price loop runs on after a match, so the last offer for this chest sets the amount. A
    // negative price is raised to 0; without a price list or a matching offer it is 0 as well, and
    // then nothing is paid and no line is shown.
    o.coinsInsteadOfCards = std::max(o.coinsInsteadOfCards, 0);
    eng::log::info("ChestOpenDialog: no open set has cards; chest " + std::to_string(chest.chestId) + " pays " +
                   std::to_string(o.coinsInsteadOfCards) + " coins");
    return o;
}

// The result has to be in drawn_ before Start looks there; its presence makes Start skip both the
// draw and the saving. If Open fails, only the show is lost, as the opener has saved the records.
ChestOpenDialog* ChestOpenDialog::OpenDrawn(eng::Scene& scene, Opened opened, eng::Transform* parent,
                                            const eng::PrefabRef& prefab) {
    ChestOpenDialog* chest = Open(scene, opened.chestId, parent, prefab);
    if (chest) chest->drawn_ = std::move(opened);
    return chest;
}

void ChestOpenDialog::Start() {
    allowTabOnScreen = false;

    currentChestDefData = allChestDefData ? allChestDefData->ChestAt(currentChestId) : nullptr;
    if (currentChestDefData) {
        if (chestImage) chestImage->sprite = currentChestDefData->chestSpriteOpened;
        if (chestNameText) chestNameText->text = currentChestDefData->chestName;
    } else {
        eng::log::error("ChestOpenDialog: no chest " + std::to_string(currentChestId) + " in the catalogue");
    }

    if (!subscribed_) {
        subscriptions_ += SetCompleteDialog::SetRewardCollected.Listen([this] { OnSetRewardCollected(); });
        subscribed_ = true;
    }
    animator_ = GetComponent<eng::Animator>();

    if (drawn_) {
        // Drawn and saved by whoever opened it.
        setsData = std::move(drawn_->sets);
        cardsData = std::move(drawn_->cardsData);
        generatedCardsDefData = std::move(drawn_->cards);
        coinsInsteadOfCards = drawn_->coinsInsteadOfCards;
        drawn_.reset();
        // Only the text is filled in here; going through PayChestInCoins would pay the player a
        // second time.
        ShowCoinsInsteadOfCards();
    } else if (currentChestDefData && allSetsDefData) {
        Opened o = Draw(scene(), *currentChestDefData, *allSetsDefData, shopChestsItems.get());
        setsData = std::move(o.sets);
        cardsData = std::move(o.cardsData);
        generatedCardsDefData = std::move(o.cards);
        coinsInsteadOfCards = o.coinsInsteadOfCards;
        if (!generatedCardsDefData.empty()) SaveOpenCardsToFile();
        else PayChestInCoins();
    } else {
        setsData = SaveFileSystem::LoadSetData();
        cardsData = SaveFileSystem::LoadCardData();
    }
    numCardsToOpenLeft = int(generatedCardsDefData.size());

    dialogs::Play(&SoundManager::chestOpen, 0.5f);
    if (setButtonGO) setButtonGO->SetActive(false);
    if (tapToContinueGO) tapToContinueGO->SetActive(false);
    if (noCardsText) noCardsText->gameObject().SetActive(coinsInsteadOfCards > 0);
    // A template without a show animation deals at once.
    if (!animator_) OnChestOpenDialogAnimationEnd();
}

void ChestOpenDialog::OnDisable() {
    subscriptions_.clear();
    subscribed_ = false;
}

void ChestOpenDialog::SaveOpenCardsToFile() {
    // The cards drawn and the sets' counts of them are one change.
    SaveFileSystem::SaveTogether({.sets = &setsData, .cards = &cardsData});
}

void ChestOpenDialog::PayChestInCoins() {
    if (coinsInsteadOfCards <= 0) return;
    PlayerData player = SaveFileSystem::LoadPlayerData();
    Counter::Add(player.coins, coinsInsteadOfCards);
    SaveFileSystem::SavePlayerData(player);
    ShowCoinsInsteadOfCards();
}

// Replaces only the first mark: with 250 coins, "You get {coins}" becomes "You get 250". A message
// without the mark is shown as it is.
void ChestOpenDialog::ShowCoinsInsteadOfCards() {
    if (!noCardsText || coinsInsteadOfCards <= 0) return;
    std::string line = noCardsMessage;
    const std::string mark = "{coins}";
    if (auto at = line.find(mark); at != std::string::npos) line.replace(at, mark.size(), std::to_string(coinsInsteadOfCards));
    noCardsText->text = line;
}

// dealing_ is never reset, so the cards are dealt once per dialog; a second routine would count
// down the same numCardsToOpenLeft.
void ChestOpenDialog::OnChestOpenDialogAnimationEnd() {
    if (dealing_) return;
    dealing_ = true;
    StartCoroutine(StartOpeningCardsFromChest());
}

// Takes about 4.4 seconds for three cards: 1 second of lead, 3 times 0.8 between cards, and 1 more
// in AllowTapOnScreenCorutine. With no cards the loop is skipped and the tap still unlocks, so a
// chest paid in coins can be closed.
eng::Routine ChestOpenDialog::StartOpeningCardsFromChest() {
    co_await eng::WaitForSeconds{1.0f};
    const float rowY = targetPos ? targetPos->transform.position().y : 0.0f;
    // The user interface's own pixels: the space its objects' world positions are in.
    const int screenWidth = int(eng::UiSystem::screenSizeOf(scene().engine()).x);
    // The slots must be computed before the loop, while numCardsToOpenLeft still holds the full
    // count. For three cards the indices run 2, 1, 0 while slot runs 0, 1, 2.
    const auto slots = cards::CalculateCardsEndPos(numCardsToOpenLeft, screenWidth, rowY);
    size_t slot = 0;
    while (numCardsToOpenLeft > 0) {
        --numCardsToOpenLeft;
        // The last card drawn is dealt first, into the leftmost slot.
        eng::GameObject* card = GenerateNewCard(*generatedCardsDefData[size_t(numCardsToOpenLeft)]);
        const eng::Vec3 from = startPos ? startPos->transform.position() : transform().position();
        // A card that could not be created still uses up its slot, so later cards keep their
        // places.
        if (card && slot < slots.size()) StartCoroutine(AnimateCard(card, from, {slots[slot].x, slots[slot].y, 0}));
        ++slot;
        co_await eng::WaitForSeconds{0.8f};
    }
    StartCoroutine(AllowTapOnScreenCorutine());
}

eng::Routine ChestOpenDialog::AnimateCard(eng::Ref<eng::GameObject> card, eng::Vec3 from, eng::Vec3 to) {
    dialogs::Play(&SoundManager::cardOpen, 0.5f);
    float t = 0;
    while (t < 1 && card) {
        // Clamping cuts off a curve that overshoots, which keeps the card between from and to and
        // its scale between 0.1 and 0.9; p = 0.5 gives the midpoint at scale 0.5.
        const float p = std::clamp(moveCurve.Evaluate(t), 0.0f, 1.0f);
        card->transform.setPosition(from + (to - from) * p);
        const float s = 0.1f + 0.8f * p;
        card->transform.setLocalScale({s, s, s});
        t += time().deltaTime();
        co_await eng::NextFrame{};
    }
}

eng::Routine ChestOpenDialog::AllowTapOnScreenCorutine() {
    co_await eng::WaitForSeconds{1.0f};
    allowTabOnScreen = true;
    if (setButtonGO) setButtonGO->SetActive(true);
    if (tapToContinueGO) tapToContinueGO->SetActive(true);
}

eng::GameObject* ChestOpenDialog::GenerateNewCard(const CardDefaultData& card) {
    if (!cardPrifab) return nullptr;
    eng::GameObject* face = scene().Instantiate(cardPrifab, cardsParetObject ? &cardsParetObject->transform : &transform(), false);
    if (!face) return nullptr;
    // The same scale AnimateCard uses at p = 0, so the card does not appear at full size before
    // its flight.
    face->transform.setLocalScale({0.1f, 0.1f, 0.1f});
    // The lookup relies on cardsData already including this chest's cards. A card without a record
    // keeps the bare look of the prefab.
    if (const auto* owned = cards::GetCardData(card.cardID, cardsData))
        cards::ShowOwnedCard(*face, card, *owned, cards::GetCardRibonColor(card.cardID, *allSetsDefData),
                             eng::DateTime::Now(scene().engine().clock()), cards::CardFaceLook{&cardStarsImages});
    dealt_.push_back(face);
    return face;
}

void ChestOpenDialog::OnTabOnScreenClick() {
    if (!allowTabOnScreen) return;
    // One answer per tap: a second tap must not open a second reward dialog.
    allowTabOnScreen = false;
    const SetDefaultData* set = allSetsDefData ? cards::GetSetDataForReward(setsData, *allSetsDefData) : nullptr;
    if (set && setCompleteDialogPrifab) {
        // A full-screen dialog: it takes its place from its own rectangle in this one.
        setCompleteDialog_ = scene().Instantiate(setCompleteDialogPrifab, &transform(), false);
        if (auto* reward = setCompleteDialog_ ? setCompleteDialog_->GetComponent<SetCompleteDialog>() : nullptr) {
            // Must be set before that dialog's Start, which gives up without a set. This dialog
            // stays open behind it until SetRewardCollected arrives and calls Hide.
            reward->setDefaultData = *set;
            return;
        }
        eng::log::error("ChestOpenDialog: the set-complete template has no SetCompleteDialog");
    }
    Hide();
}

void ChestOpenDialog::OnSetRewardCollected() { Hide(); }

void ChestOpenDialog::Hide() {
    if (hiding_) return;
    hiding_ = true;
    allowTabOnScreen = false;
    if (animator_) animator_->Play("OpenChestDialogHide");
    else OnHideDialogAnimationEnd();
}

void ChestOpenDialog::OnHideDialogAnimationEnd() {
    // Raised before Destroy, so listeners run while the dialog still exists; SetsUIScript rebuilds
    // its tiles on it.
    OpenChestDialogClosed.Raise();
    scene().Destroy(&gameObject());
}

// Leaving this way skips Hide, so OpenChestDialogClosed is not raised; the cards do not depend on
// it, having been saved before dealing began.
void ChestOpenDialog::OnSetsOpenClick() {
    dialogs::Play(&SoundManager::buttonClick, 0.3f);
    eng::Engine& engine = scene().engine();
    if (engine.sceneExists("CardSetsScene")) engine.LoadScene("CardSetsScene");
    else eng::log::error("ChestOpenDialog: there is no scene \"CardSetsScene\"");
}

}  // namespace game

