/*
 * Shows the cards of one set in a panel and steps through the open sets. Enabling the component
 * reloads the saved card records, takes the clicked set from SetsUIScript and has GenerateCards
 * rebuild the panel; the next and previous buttons do the same rebuild for a neighbour in
 * SetsUIScript's list. The card records are read only on enabling, so stepping between sets works
 * on that snapshot. A set ID of -1 means no set throughout. Closing starts an animation and hides
 * the panel from a coroutine shortly after.
 */
#include "game/cards/CardsUIScript.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/anim/Animator.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Text.hpp"
#include "game/cards/CardDraw.hpp"
#include "game/cards/CardFace.hpp"
#include "game/cards/SetsUIScript.hpp"
#include "game/core/SaveFileSystem.hpp"
#include "game/ui/level/DialogSupport.hpp"

namespace game {

std::string ColorCode(eng::Color c) {
    // Clamping keeps each channel within two hex digits, so six digits and the terminator fit the
    // buffer. Red 1, green 0.5 and blue 0 give "FF8000", as 127.5 rounds up to 128.
    auto byte = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    char out[8];
    std::snprintf(out, sizeof out, "%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return out;
}

// The strings are the names the members are registered under. Renaming a member in C++ must leave
// its string as it is, odd spellings included, or data that uses the name no longer matches.
void CardsUIScript::Fields(eng::FieldSet& f) {
    f("cardPrifab", &CardsUIScript::cardPrifab)("cardsParent", &CardsUIScript::cardsParent);
    f("panelSetCards", &CardsUIScript::panelSetCards)("setCollectionName", &CardsUIScript::setCollectionName);
    f("rewardsText", &CardsUIScript::rewardsText)("cardClosedRibonColor", &CardsUIScript::cardClosedRibonColor);
    f("cardClosedImage", &CardsUIScript::cardClosedImage)("cardStarsImages", &CardsUIScript::cardStarsImages);
    f("rewardItems", &CardsUIScript::rewardItems)("defaultPetsData", &CardsUIScript::defaultPetsData);
    f("setsUIScript", &CardsUIScript::setsUIScript);
    f.method("OnCloseCardsClick", &CardsUIScript::OnCloseCardsClick);
    f.method("OnNextSetSlick", &CardsUIScript::OnNextSetSlick);
    f.method("OnPreviousSetSlick", &CardsUIScript::OnPreviousSetSlick);
}

// Looked up on first use and then kept. While nothing is found the search runs again on the next
// call, so callers must handle null.
eng::Animator* CardsUIScript::PanelAnimator() {
    if (!panelAnimator_ && panelSetCards)
        if (eng::Transform* panel = panelSetCards->transform.Find("PanelCards"))
            panelAnimator_ = panel->gameObject().GetComponent<eng::Animator>();
    return panelAnimator_.get();
}

void CardsUIScript::Start() { PanelAnimator(); }

void CardsUIScript::OnEnable() {
    cardsData = SaveFileSystem::LoadCardData();
    if (!setsUIScript) setsUIScript = scene().FindObjectOfType<SetsUIScript>();
    // Without a SetsUIScript the ID is -1, and GenerateCards then leaves the panel as it stands.
    currentSetId = setsUIScript ? setsUIScript->clickedSetsID : -1;
    GenerateCards(currentSetId);
}

const SetDefaultData* CardsUIScript::GetSetDefaultData(int setID) const {
    if (!setsUIScript || !setsUIScript->allSetsDefData) return nullptr;
    return setsUIScript->allSetsDefData->GetSet(setID);
}

void CardsUIScript::ClearAllCards() {
    if (!cardsParent) return;
    for (eng::Transform* child : cardsParent->transform.children()) {
        // Out of the layout at once; gone at the end of the frame.
        child->gameObject().SetActive(false);
        scene().Destroy(&child->gameObject());
    }
}

void CardsUIScript::GenerateCards(int setId) {
    if (setId == -1) return;
    const SetDefaultData* set = GetSetDefaultData(setId);
    if (!set) return;
    // Comes after the checks on the set, so an unknown ID keeps the cards already shown instead of
    // emptying the panel.
    ClearAllCards();
    if (setCollectionName) setCollectionName->text = set->setName;
    // This path starts at the component's own object, while PanelAnimator searches from
    // panelSetCards.
    if (eng::Transform* ribbon = transform().Find("PanelCards/RibonSetName"))
        if (auto* image = ribbon->gameObject().GetComponent<eng::Image>()) image->color = set->ribonColor;
    if (rewardsText) rewardsText->text = GenerateRewardsText(setId);

    if (!cardPrifab || !cardsParent) return;
    const eng::DateTime now = eng::DateTime::Now(scene().engine().clock());
    // Holds only a pointer to the badge list, which is fine because the look is used within this
    // call alone.
    const cards::CardFaceLook look{&cardStarsImages};
    for (const auto& card : set->cards) {
        eng::GameObject* face = scene().Instantiate(cardPrifab, &cardsParent->transform, false);
        if (!face) continue;
        // Owned cards take the set's ribbon colour; missing ones share a single closed picture and
        // colour whatever the set.
        if (const auto* owned = cards::GetCardData(card.cardID, cardsData))
            cards::ShowOwnedCard(*face, card, *owned, set->ribonColor, now, look);
        else
            cards::ShowClosedCard(*face, card, cardClosedImage, cardClosedRibonColor, look);
    }
}

// Goes by the paid reward, not by the number of cards: a full set whose reward is still due counts
// as not completed and keeps showing what it will pay. A set that is not open gives false.
bool CardsUIScript::IsSetCompleted(int setID) const {
    if (!setsUIScript) return false;
    for (const auto& s : setsUIScript->setsData.sets)
        if (s.setID == setID) return s.isRewardedForComplete;
    return false;
}

std::string CardsUIScript::GenerateRewardsText(int setID) const {
    if (IsSetCompleted(setID)) return "Set completed";
    const SetDefaultData* set = GetSetDefaultData(setID);
    return "Complete the set to win " + (set ? GetRewardItemText(*set) : std::string());
}

std::string CardsUIScript::GetPetName(int petID) const {
    if (defaultPetsData)
        for (const auto& pet : defaultPetsData->pets)
            if (pet.petId == petID) return pet.petName;
    return "";
}

// Rewards joined by ", ": none trails the last one, the pet included.
std::string CardsUIScript::GetRewardItemText(const SetDefaultData& set) const {
    // Each reward is matched by type to its display entry, which supplies the colour and name; a
    // reward without an entry is left out of the text. The separator goes before every piece but
    // the first, outside the colour tags.
    std::string text;
    if (!rewardItems) return text;
    for (const auto& reward : set.rewards) {
        for (const auto& item : rewardItems->rewardItems) {
            if (item.type != reward.type) continue;
            if (!text.empty()) text += ", ";
            text += "<color=#" + ColorCode(item.fontColor) + ">";
            // For a pet the reward's value is a pet ID to be turned into a name; for the other
            // types it is an amount printed before the name.
            if (reward.type == SetDefaultData::RewardType::PET)
                text += " Pet: " + GetPetName(reward.value);
            else
                text += " " + std::to_string(reward.value) + " " + item.rewardName;
            text += "</color>";
        }
    }
    return text;
}

// Neighbours follow the order of SetsUIScript's list, not the IDs: with sets 4, 9, 2 and 9
// showing, the next is 2. There is no wrapping, so the last set gives -1, as does a current set
// that is not in the list.
int CardsUIScript::FindNextOpenSet() const {
    if (!setsUIScript) return -1;
    const auto& sets = setsUIScript->setsData.sets;
    for (size_t i = 0; i < sets.size(); ++i)
        if (sets[i].setID == currentSetId && i + 1 < sets.size()) return sets[i + 1].setID;
    return -1;
}

int CardsUIScript::FindPreviousOpenSet() const {
    if (!setsUIScript) return -1;
    const auto& sets = setsUIScript->setsData.sets;
    for (size_t i = 0; i < sets.size(); ++i)
        if (sets[i].setID == currentSetId) return i > 0 ? sets[i - 1].setID : -1;
    return -1;
}

void CardsUIScript::OnNextSetSlick() {
    const int next = FindNextOpenSet();
    // Leaves before the sound, so a click with no further set is silent and changes nothing.
    if (next == -1) return;
    dialogs::Play(&SoundManager::buttonClick, 0.3f);
    GenerateCards(next);
    currentSetId = next;
}

void CardsUIScript::OnPreviousSetSlick() {
    const int previous = FindPreviousOpenSet();
    if (previous == -1) return;
    dialogs::Play(&SoundManager::buttonClick, 0.3f);
    GenerateCards(previous);
    // Updated so that the next search starts from this set; GenerateCards itself does not touch
    // currentSetId.
    currentSetId = previous;
}

void CardsUIScript::OnCloseCardsClick() {
    dialogs::Play(&SoundManager::buttonClick, 0.3f);
    if (auto* anim = PanelAnimator()) anim->Play("CardPanelOutAnim");
    // Hiding is left to a coroutine because switching the panel off here would cut the closing
    // animation before it is seen. Without an animator the panel still closes after the same
    // delay.
    StartCoroutine(HideCardsPanel());
}

eng::Routine CardsUIScript::HideCardsPanel() {
    // A fixed time, not tied to the animation's end: a closing clip longer than 0.15 seconds would
    // be cut off, so change the two together.
    co_await eng::WaitForSeconds{0.15f};
    if (panelSetCards) panelSetCards->SetActive(false);
}

}  // namespace game

