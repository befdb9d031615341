/*
 * Fills the sets scene with one tile per set in the catalogue and leads from a tile to its cards.
 * A set counts as open when setsData holds a record for it; otherwise its tile is shown locked
 * with the level that opens it. Tiles are not updated in place: a change in the shop's values or a
 * closed chest dialog makes Refresh read the file again and rebuild them all. A tap stores the
 * set's id in clickedSetsID and shows the card panel anew.
 */
#include "game/cards/SetsUIScript.hpp"

#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Text.hpp"
#include "game/cards/ChestOpenDialog.hpp"
#include "game/core/Constants.hpp"
#include "game/core/SaveFileSystem.hpp"
#include "game/ui/level/DialogSupport.hpp"
#include "game/ui/meta/Shop.hpp"

namespace game {

namespace {

// Returns null when the path is missing, and the two helpers below pass that on or do nothing, so
// a tile template may leave parts out.
eng::GameObject* Child(eng::GameObject& tile, const char* path) {
    eng::Transform* t = tile.transform.Find(path);
    return t ? &t->gameObject() : nullptr;
}

template <class T>
T* ChildComponent(eng::GameObject& tile, const char* path) {
    eng::GameObject* o = Child(tile, path);
    return o ? o->GetComponent<T>() : nullptr;
}

void SetActive(eng::GameObject& tile, const char* path, bool on) {
    if (eng::GameObject* o = Child(tile, path)) o->SetActive(on);
}

}  // namespace

void SetsUIScript::Fields(eng::FieldSet& f) {
    f("setPrifab", &SetsUIScript::setPrifab)("setParent", &SetsUIScript::setParent);
    f("shopPrifab", &SetsUIScript::shopPrifab)("panelSetCards", &SetsUIScript::panelSetCards);
    f("closedSetImage", &SetsUIScript::closedSetImage)("allSetsDefData", &SetsUIScript::allSetsDefData);
    f.method("OnBackClick", &SetsUIScript::OnBackClick).method("OnShopChestClick", &SetsUIScript::OnShopChestClick);
}

void SetsUIScript::Start() {
    subscriptions_ += Shop::ShopValuesChanged.Listen([this] { OnShopValuesChanged(); });
    subscriptions_ += ChestOpenDialog::OpenChestDialogClosed.Listen([this] { Refresh(); });
    setsData = SaveFileSystem::LoadSetData();
    GenerateSets();
}

void SetsUIScript::OnDestroy() {
    // The listeners hold a bare this, while the events are static and outlive the scene; the
    // listeners must be gone before this object is.
    subscriptions_.clear();
}

void SetsUIScript::OnShopValuesChanged() { Refresh(); }

void SetsUIScript::Refresh() {
    setsData = SaveFileSystem::LoadSetData();
    GenerateSets();
}

// The pointer reaches into setsData and is good only until the next Refresh replaces the records;
// null means the set is still closed.
const SetsData::SetData* SetsUIScript::getSetData(int setID) const {
    for (const auto& s : setsData.sets)
        if (s.setID == setID) return &s;
    return nullptr;
}

void SetsUIScript::GenerateSets() {
    for (auto& tile : tiles_)
        if (tile) {
            // Switched off first so the old tile disappears at once, even if Destroy removes it
            // only after the new ones are added.
            tile->SetActive(false);
            scene().Destroy(tile.get());
        }
    tiles_.clear();
    if (!allSetsDefData || !setPrifab || !setParent) return;
    for (const auto& set : allSetsDefData->setsDefData) {
        eng::GameObject* tile = scene().Instantiate(setPrifab, &setParent->transform, false);
        if (!tile) continue;
        if (const auto* record = getSetData(set.setID)) PopulateOpenSetUI(*tile, set, *record);
        else PopulateClosedSetUI(*tile, set);
        tiles_.push_back(tile);
    }
}

void SetsUIScript::PopulateOpenSetUI(eng::GameObject& tile, const SetDefaultData& set,
                                     const SetsData::SetData& record) {
    SetActive(tile, "Unlocked", true);
    SetActive(tile, "Locked", false);
    if (auto* image = ChildComponent<eng::Image>(tile, "Unlocked/Image")) image->sprite = set.setOpenImage;
    if (auto* ribbon = ChildComponent<eng::Image>(tile, "Unlocked/RibonName")) ribbon->color = set.ribonColor;
    if (auto* name = ChildComponent<eng::Text>(tile, "Unlocked/RibonName/Name")) name->text = set.setName;
    // 0.125 is one eighth, so 3 cards fill 0.375 of the bar and 8 fill it. The text takes its
    // total from TOTAL_CARDS_IN_SET instead; changing the set size means changing both.
    if (auto* bar = ChildComponent<eng::Image>(tile, "Unlocked/Progress/Image"))
        bar->fillAmount = float(record.totalColectedCards) * 0.125f;
    if (auto* text = ChildComponent<eng::Text>(tile, "Unlocked/Progress/Text"))
        text->text = record.isRewardedForComplete ? std::string("completed")
                                                  : std::to_string(record.totalColectedCards) + " / " +
                                                        std::to_string(Constants::TOTAL_CARDS_IN_SET);
    if (eng::GameObject* picture = Child(tile, "Unlocked/Image")) {
        // The tile is fresh from the prefab on every rebuild, so handlers do not pile up on one
        // picture.
        auto* click = picture->AddComponent<OnSetClick>();
        click->panelSetCards = panelSetCards;
        click->clickedSetId = set.setID;
    }
}

void SetsUIScript::PopulateClosedSetUI(eng::GameObject& tile, const SetDefaultData& set) {
    SetActive(tile, "Unlocked", false);
    SetActive(tile, "Locked", true);
    if (auto* image = ChildComponent<eng::Image>(tile, "Locked/Image")) image->sprite = closedSetImage;
    if (auto* text = ChildComponent<eng::Text>(tile, "Locked/UnlockText"))
        text->text = "Unlock at Level " + std::to_string(set.openOnLevel);
}

void SetsUIScript::OnBackClick() {
    dialogs::Play(&SoundManager::buttonClick, 0.3f);
    eng::Engine& engine = scene().engine();
    if (engine.sceneExists("DashboardScene")) engine.LoadScene("DashboardScene");
    else eng::log::error("SetsUIScript: there is no scene \"DashboardScene\"");
}

void SetsUIScript::OnShopChestClick() {
    dialogs::Play(&SoundManager::buttonClick, 0.3f);
    if (!Shop::Open(scene(), shopPrifab, &transform(), Shop::Tab::CHESTS)) eng::log::error("SetsUIScript: no shop is set");
}

// --- tile tap -------------------------------------------------------------

void SetsUIScript::OnSetClick::OnPointerDown(eng::PointerEventData&) {
    transform().setLocalScale({0.95f, 0.95f, 1});
}

void SetsUIScript::OnSetClick::OnPointerUp(eng::PointerEventData&) { transform().setLocalScale({1, 1, 1}); }

void SetsUIScript::OnSetClick::OnPointerClick(eng::PointerEventData&) { Click(); }

void SetsUIScript::OnSetClick::Click() {
    // The id must be stored before the panel is shown, because the panel rebuilds itself at that
    // moment and has to find the new set by then.
    if (auto* sets = scene().FindObjectOfType<SetsUIScript>()) sets->clickedSetsID = clickedSetId;
    // Showing the panel again rebuilds it for this set.
    if (panelSetCards) {
        // SetActive(true) alone would not enable a panel that is already showing, so it is
        // switched off first.
        panelSetCards->SetActive(false);
        panelSetCards->SetActive(true);
    }
    dialogs::Play(&SoundManager::buttonClick, 0.3f);
}

}  // namespace game

