/*
 * Runs the level map: it gathers the level and bonus buttons of the scene, works out from the
 * saved records which are passed, open or closed, and gives each its look. Start fills the button
 * lists first, because the state rules read them, then sets the looks, and only then scrolls to
 * the next level, which needs those states. Coins are read again from the save when the shop, the
 * upgrades or the daily reward raises its event. The click handlers open a dialog under the map or
 * load another scene.
 */
#include "game/ui/meta/Dashboard.hpp"

#include <algorithm>
#include <exception>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Time.hpp"
#include "engine/platform/GamingServices.hpp"
#include "engine/platform/Preferences.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Slider.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/SaveFileSystem.hpp"
#include "game/core/SoundManager.hpp"
#include "game/ui/meta/DailyRewardSystem.hpp"
#include "game/ui/meta/SaveNotice.hpp"
#include "game/ui/meta/Shop.hpp"
#include "game/ui/meta/UpgradesDialog.hpp"

void Dashboard::Fields(eng::FieldSet& f) {
    f("coinsText", &Dashboard::coinsText)("petButtonImage", &Dashboard::petButtonImage)(
        "eggButtonSprite", &Dashboard::eggButtonSprite)("scrollViewTransform", &Dashboard::scrollViewTransform)(
        "upghradesPrifab", &Dashboard::upghradesPrifab)("shopPrifab", &Dashboard::shopPrifab)(
        "settingsPrifab", &Dashboard::settingsPrifab)("petsDefaultData", &Dashboard::petsDefaultData)(
        "saveNoticePrefab", &Dashboard::saveNoticePrefab);
    f("allLevelsPassedMessage", &Dashboard::allLevelsPassedMessage);
    f.method("OnPetsClick", &Dashboard::OnPetsClick)
        .method("OnSettingsClick", &Dashboard::OnSettingsClick)
        .method("OnUpgradesClick", &Dashboard::OnUpgradesClick)
        .method("OnShopClick", &Dashboard::OnShopClick)
        .method("OnSetsClick", &Dashboard::OnSetsClick)
        .method("WriteCurrentScrollPosition", &Dashboard::WriteCurrentScrollPosition);
}

void Dashboard::Awake() {
    GameManager::EnsureInitialized();
    playerData = SaveFileSystem::LoadPlayerData();
    ShowCoins();
}

void Dashboard::Start() {
    scene().engine().setTargetFrameRate(60);

    // The handlers capture this object, so OnDisable has to drop them before the map goes away.
    subscriptions_ += Shop::ShopValuesChanged.Listen([this] { RefreshCoins(); });
    subscriptions_ += DailyRewardSystem::CoinsValuesChanged.Listen([this] { RefreshCoins(); });
    subscriptions_ += UpgradesDialog::UpgradesValuesChanged.Listen([this] { RefreshCoins(); });
    subscribed_ = true;

    activeLevelsOnMap.clear();
    for (LevelUI* l : scene().FindObjectsOfType<LevelUI>()) activeLevelsOnMap.emplace_back(l);
    GameManager::totalNormalLevels = int(activeLevelsOnMap.size());

    activeBonusLevelsOnMap.clear();
    for (BonusLevelUI* b : scene().FindObjectsOfType<BonusLevelUI>()) activeBonusLevelsOnMap.emplace_back(b);
    std::stable_sort(activeBonusLevelsOnMap.begin(), activeBonusLevelsOnMap.end(),
                     [](const eng::Ref<BonusLevelUI>& a, const eng::Ref<BonusLevelUI>& b) { return a->level < b->level; });

    // Replaced on each Start with the same three values per bonus level that BonusLevelsOnMapFile
    // reads from the scene file, in the same order by level.
    GameManager::bonusLevels.clear();
    for (auto& b : activeBonusLevelsOnMap)
        GameManager::bonusLevels.push_back({b->level, b->levelTime, b->previousLevel});

    // The whole content moves to the stored offset; moving only its left edge
    // would stretch the map by the distance scrolled.
    scrollRectTransform = scrollViewTransform ? scrollViewTransform->GetComponent<eng::RectTransform>() : nullptr;
    if (scrollRectTransform) {
        // Shifts by the gap between the stored and the current left edge: a stored -500 with the
        // edge at -120 adds -380 and puts the edge at -500.
        eng::Vec2 pos = scrollRectTransform->anchoredPosition();
        pos.x += float(GameManager::scrollPosition) - scrollRectTransform->offsetMin().x;
        scrollRectTransform->setAnchoredPosition(pos);
    }

    petsData = SaveFileSystem::LoadPetData();
    GameManager::Audio::LoadFromPreferences();
    if (auto* sound = SoundManager::instance.get()) sound->PlayBackgroundMusic();

    PopuateLevelsUI();
    PopulateBonusLevelsUI();
    PopulatePetsButton();
    if (allLevelsPassedMessage) allLevelsPassedMessage->SetActive(AllShippedLevelsPassed());

    // A player who never left the map for a level sees where to go next.
    if (!eng::preferences(scene().engine()).HasKey(PreferenceKeys::SCROLL_POSITION)) ScrollToNextLevel();

    // The map does not wait for the services and ignores both outcomes, so it works the same
    // without them.
    InitializeGameServices([] {}, [](const std::string&) {});
    ShowSaveNotices();
}

// A save restored from its copy or started afresh is told once, here, where
// the player sees what they have.
void Dashboard::ShowSaveNotices() {
    if (!SaveFileSystem::HasRecoveryNotices()) return;
    if (!saveNoticePrefab) {
        eng::log::error("Dashboard: no save notice is set");
        return;
    }
    eng::GameObject* notice = scene().Instantiate(saveNoticePrefab, &transform());
    // The notices are taken only when a component is there to show them; otherwise they are left
    // in place.
    if (auto* n = notice ? notice->GetComponent<game::SaveNotice>() : nullptr) n->Show(SaveFileSystem::TakeRecoveryNotices());
}

// Drops the handlers, since the events are static and outlive this object. The flag makes a call
// before Start, or a second call, do nothing.
void Dashboard::OnDisable() {
    if (!subscribed_) return;
    subscriptions_.clear();
    subscribed_ = false;
}

void Dashboard::ShowCoins() {
    if (coinsText) coinsText->text = std::to_string(playerData.coins);
}

// The daily reward saves its own copy of the player data, so the one held here is out of date when
// the event comes.
void Dashboard::RefreshCoins() {
    playerData = SaveFileSystem::LoadPlayerData();
    ShowCoins();
}

// --- decisions ----------------------------------------------------------

int Dashboard::GetNumPassedLevels() const {
    const auto& levels = GameManager::gameData.levels;
    // Counts records with at least one star, whichever levels they belong to; GetLevelState treats
    // the count as the highest level passed.
    return int(std::count_if(levels.begin(), levels.end(), [](const GameData::Level& l) { return l.stars > 0; }));
}

// Works from the number of passed levels: with 4 passed, levels 1 to 4 are Passed, 5 is Next and 6
// is Closed. If a bonus level stands between 4 and 5 and is not passed yet, 5 falls through to
// Closed as well.
LevelUI::State Dashboard::GetLevelState(int level) const {
    // A level the game does not ship cannot be offered, whatever the record says.
    if (!SceneAvailable(LevelSceneName(level))) return LevelUI::State::Closed;
    const auto& levels = GameManager::gameData.levels;
    int passed = GetNumPassedLevels();
    int onMap = int(activeLevelsOnMap.size());
    int firstPlayed = levels.empty() ? 0 : levels.front().numPlayed;
    if (CanOpenLevelBeforeBonus(level)) {
        // Offers level 1 while the record is empty or shows no attempt. After a failed first
        // attempt the next line keeps it open, since 0 passed makes level 1 the next one.
        if (level == 1 && firstPlayed == 0) return LevelUI::State::Next;
        if (passed < onMap && level == passed + 1 && firstPlayed > 0) return LevelUI::State::Next;
    }
    if (passed == 0 || passed < level) return LevelUI::State::Closed;
    return LevelUI::State::Passed;
}

// Looks for a bonus level placed directly before this level: one with previousLevel 10 holds back
// level 11 until it is passed. A level with no bonus level before it is free.
bool Dashboard::CanOpenLevelBeforeBonus(int level) const {
    for (const auto& b : activeBonusLevelsOnMap)
        if (b && b->previousLevel + 1 == level) return GameManager::IsBonusLevelPassed(b->level);
    return true;
}

// Needs a star on the regular level before it, found by its number and not by its position.
// Without such a record the bonus level stays closed.
BonusLevelUI::BonusLevelState Dashboard::GetBonusLevelState(const BonusLevelUI& bonus) const {
    if (!SceneAvailable(BonusLevelSceneName(bonus.level))) return BonusLevelUI::BonusLevelState::Closed;
    for (const auto& l : GameManager::gameData.levels)
        if (l.level == bonus.previousLevel && l.stars > 0)
            return GameManager::IsBonusLevelPassed(bonus.level) ? BonusLevelUI::BonusLevelState::Passed
                                                                : BonusLevelUI::BonusLevelState::Open;
    return BonusLevelUI::BonusLevelState::Closed;
}

// Reads the bonus levels from the map's scene file, so it works without a Dashboard object. A
// missing file gives an empty list.
std::vector<GameManager::BonusLevelData> Dashboard::BonusLevelsOnMapFile(eng::Assets& assets) {
    std::vector<GameManager::BonusLevelData> out;
    const std::string file = "scenes/DashboardScene.json";
    if (!assets.exists(file)) return out;
    // Walks the whole tree, so a component is found at whatever depth it sits. The std::function
    // captures itself by reference in order to recurse.
    std::function<void(const nlohmann::json&)> visit = [&](const nlohmann::json& node) {
        if (node.is_array()) {
            for (const auto& item : node) visit(item);
            return;
        }
        if (!node.is_object()) return;
        if (node.value("type", "") == "BonusLevelUI")
            out.push_back({node.value("level", 0), node.value("levelTime", 0), node.value("previousLevel", 0)});
        for (const auto& [key, value] : node.items())
            if (value.is_structured()) visit(value);
    };
    visit(assets.json(file));
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.level < b.level; });
    return out;
}

std::string Dashboard::LevelSceneName(int level) { return "Level_" + std::to_string(level); }
std::string Dashboard::BonusLevelSceneName(int bonusLevel) { return "Bonus_Level_" + std::to_string(bonusLevel); }

bool Dashboard::SceneAvailable(const std::string& name) const { return scene().engine().sceneExists(name); }

// True once each level from 1 to the last shipped one has a record with stars. With no shipped
// level it is false, so the message stays hidden.
bool Dashboard::AllShippedLevelsPassed() const {
    const int last = GameManager::LastLevel(scene().engine());
    if (last <= 0) return false;
    for (int level = 1; level <= last; ++level) {
        const auto& levels = GameManager::gameData.levels;
        auto it = std::find_if(levels.begin(), levels.end(), [level](const GameData::Level& l) { return l.level == level; });
        if (it == levels.end() || it->stars <= 0) return false;
    }
    return true;
}

// --- the buttons' looks -------------------------------------------------

void Dashboard::PopuateLevelsUI() {
    const auto& levels = GameManager::gameData.levels;
    for (auto& button : activeLevelsOnMap) {
        if (!button) continue;
        LevelUI::State st = GetLevelState(button->level);
        button->SetState(st);
        // Stars are read by position, so level 3 uses index 2; the bounds check covers a level
        // with no record.
        if (st == LevelUI::State::Passed && button->level >= 1 && button->level <= int(levels.size()))
            button->SetStars(levels[size_t(button->level - 1)].stars);
    }
}

void Dashboard::PopulateBonusLevelsUI() {
    for (auto& button : activeBonusLevelsOnMap)
        if (button) button->SetState(GetBonusLevelState(*button));
}

void Dashboard::PopulatePetsButton() {
    if (!petButtonImage) return;
    if (petsData.selectedPetId < 0) {
        petButtonImage->sprite = eggButtonSprite;
        return;
    }
    // A selected id the catalogue does not know (an older save) keeps the egg
    // rather than showing nothing.
    const game::PetDefaultData* pet = petsDefaultData ? petsDefaultData->GetPet(petsData.selectedPetId) : nullptr;
    petButtonImage->sprite = pet && pet->petAwakeUIImage ? pet->petAwakeUIImage : eggButtonSprite;
}

// Centres the next level (or, with every level passed, the last one) in the view.
void Dashboard::ScrollToNextLevel() {
    if (!scrollRectTransform || activeLevelsOnMap.empty()) return;
    const LevelUI* target = nullptr;
    for (auto& l : activeLevelsOnMap)
        if (l && l->state == LevelUI::State::Next) target = l.get();
    if (!target) {
        for (auto& l : activeLevelsOnMap)
            if (l && l->state == LevelUI::State::Passed && (!target || l->level > target->level)) target = l.get();
    }
    if (!target) return;
    auto* button = target->GetComponent<eng::RectTransform>();
    auto* view = scrollRectTransform->parentRect();
    auto* canvas = scrollRectTransform->canvas();
    if (!button || !view || !canvas || canvas->scale() <= 0) return;
    button->syncChain();
    // World units divided by the canvas scale give canvas units: a view centre at 960, a button at
    // 1960 and a scale of 2 give a shift of -500.
    float shift = (view->worldRect().center().x - button->worldRect().center().x) / canvas->scale();
    // Keep the map's ends at the view's edges.
    float width = scrollRectTransform->rect().width, viewWidth = view->rect().width;
    eng::Vec2 pos = scrollRectTransform->anchoredPosition();
    float left = scrollRectTransform->offsetMin().x + shift;
    // For a map 5000 wide in a view of 1000, the left edge may lie between -4000 and 0, so a
    // wanted -4300 becomes -4000 and the shift is cut by 300. A map narrower than the view gets 0
    // for both bounds; the min also keeps the lower bound from exceeding the upper one, as
    // std::clamp requires.
    float clamped = std::clamp(left, std::min(0.0f, viewWidth - width), 0.0f);
    pos.x += shift + (clamped - left);
    scrollRectTransform->setAnchoredPosition(pos);
    // Ends scrolling still in progress, which would carry the map away from the new position.
    if (auto* scroll = view->GetComponent<eng::ScrollRect>()) scroll->StopMovement();
}

// --- leaving the map ----------------------------------------------------

void Dashboard::WriteCurrentScrollPosition() {
    if (!scrollRectTransform) return;
    float x = scrollRectTransform->offsetMin().x;
    // Halves go to the even number, so -2.5 becomes -2 and -3.5 becomes -4. The preference written
    // next also stops later Starts from scrolling to the next level by themselves.
    GameManager::scrollPosition = int(eng::mathf::RoundToEven(x));
    eng::preferences(scene().engine()).SetInt(PreferenceKeys::SCROLL_POSITION, GameManager::scrollPosition);
}

void Dashboard::PlayClick() const {
    if (auto* sound = SoundManager::instance.get()) sound->PlayClip(sound->buttonClick, 0.3f);
}

// Screens that are not part of this build leave the button with its click only.
void Dashboard::LoadSceneIfPresent(const std::string& name) const {
    if (SceneAvailable(name)) scene().engine().LoadScene(name);
}

void Dashboard::OnPetsClick() {
    PlayClick();
    LoadSceneIfPresent("PetsScene");
}

void Dashboard::OnSetsClick() {
    PlayClick();
    LoadSceneIfPresent("CardSetsScene");
}

// The map's dialogs open under the map's own object, one at a time: a quick
// second tap on a button must not stack a second dialog beneath the first.
bool Dashboard::DialogOpen() const {
    // Inactive children do not count, so an object kept hidden under the map does not block the
    // buttons.
    for (eng::Transform* child : transform().children())
        if (child->gameObject().activeSelf()) return true;
    return false;
}

void Dashboard::OnUpgradesClick() {
    PlayClick();
    if (DialogOpen()) return;
    if (upghradesPrifab) scene().Instantiate(upghradesPrifab, &transform());
    else eng::log::error("Dashboard: no upgrades dialog is set");
}

void Dashboard::OnSettingsClick() {
    PlayClick();
    if (DialogOpen()) return;
    if (settingsPrifab) scene().Instantiate(settingsPrifab, &transform());
}

void Dashboard::OnShopClick() {
    PlayClick();
    if (DialogOpen()) return;
    // From the map the player gets ready for the next level: power-ups first.
    if (!Shop::Open(scene(), shopPrifab, &transform(), Shop::Tab::POWERUPS)) eng::log::error("Dashboard: no shop is set");
}

// Turns an exception from the setup into a call of onError, so that it does not leave Start. A
// platform without the service throws too and is reported the same way.
void Dashboard::InitializeGameServices(std::function<void()> onSuccess,
                                       std::function<void(const std::string&)> onError) {
    try {
        auto* services = scene().engine().service<eng::GamingServices>();
        if (!services) throw eng::GamingServicesError("no gaming services on this platform");
        eng::InitializationOptions options;
        options.environmentName = "production";
        services->InitializeAsync(options, std::move(onSuccess));
    } catch (const std::exception& e) {
        if (onError) onError(e.what());
    }
}
