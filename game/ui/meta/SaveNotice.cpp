/*
 * Turns the notices about damaged or unsaved files into sentences a player can read, and shows
 * them in one text. Show asks Describe for a sentence per notice, drops repeats and joins the rest
 * with line breaks. Describe picks the wording from the notice's outcome and, for a restored copy,
 * adds the time it was saved. OnOkClick ends the dialog by destroying its object.
 */
#include "game/ui/meta/SaveNotice.hpp"

#include "engine/core/Clock.hpp"
#include "engine/core/DateTime.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Constants.hpp"
#include "game/core/SoundManager.hpp"

namespace game {

namespace {

// What each file holds, as the player knows it, and how to speak of it again.
struct Contents {
    // Must read well after "Your ", since each sentence in Describe begins that way.
    const char* name;
    // Pronoun and verb together, so singular and plural names both fit: "so they start again from
    // the beginning".
    const char* pronoun;
};
Contents whatIsIn(const std::string& file) {
    if (file == Constants::GAME_DATA_FILENAME) return {"level progress", "it starts"};
    if (file == Constants::PLAYER_DATA_FILENAME) return {"coins and power-ups", "they start"};
    if (file == Constants::PET_DATA_FILENAME) return {"pets", "they start"};
    if (file == Constants::SET_DATA_FILENAME) return {"card sets", "they start"};
    if (file == Constants::CARD_DATA_FILENAME) return {"cards", "they start"};
    // A file name outside the list still gets a readable sentence.
    return {"saved progress", "it starts"};
}

// The copy's time on the game's clock, as the player reads dates.
std::string whenSaved(std::time_t t, const eng::Clock& clock) {
    // A copy without a usable time gives an empty string, which Describe turns into "just before".
    if (t <= 0) return "";
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    int64_t utc = int64_t(t) * 1'000'000;
    // The offset is looked up for the copy's own moment, not for now, so a copy from the other
    // side of a clock change keeps its hour. With an offset of 7200 s, 23:30 UTC reads as 01:30 on
    // the next day.
    int64_t offset = clock.localOffsetSecondsAt(utc);
    eng::DateTime local = eng::DateTime::FromUnixMicros(utc + offset * 1'000'000, eng::DateTimeKind::Local);
    // Month() counts from 1 and the table from 0, hence the subtraction.
    return std::to_string(local.Day()) + " " + kMonths[local.Month() - 1] + " " + std::to_string(local.Year()) +
           " at " + local.ToString("HH:mm");
}

}  // namespace

void SaveNotice::Fields(eng::FieldSet& f) {
    f("messageText", &SaveNotice::messageText);
    f.method("OnOkClick", &SaveNotice::OnOkClick);
}

std::string SaveNotice::Describe(const SaveFileSystem::RecoveryNotice& n, const eng::Clock& clock) {
    Contents what = whatIsIn(n.file);
    switch (n.outcome) {
        case SaveFileSystem::RecoveryNotice::Outcome::RestoredPreviousCopy: {
            std::string when = whenSaved(n.copySavedAt, clock);
            return std::string("Your ") + what.name + " could not be read, so the copy saved " +
                   (when.empty() ? std::string("just before") : "on " + when) + " was restored.";
        }
        case SaveFileSystem::RecoveryNotice::Outcome::ResetToDefault:
            return std::string("Your ") + what.name + " could not be read and no earlier copy was left, so " +
                   what.pronoun + " again from the beginning.";
        case SaveFileSystem::RecoveryNotice::Outcome::NotSaved:
            return std::string("Your ") + what.name +
                   " could not be saved just now. The game keeps them and saves them with the next change.";
        case SaveFileSystem::RecoveryNotice::Outcome::NotLoaded:
            return std::string("Your ") + what.name + " could not be read from the disk just now; nothing was changed.";
    }
    // Reached by an outcome outside the cases above; Show skips the empty sentence.
    return "";
}

void SaveNotice::Show(const std::vector<SaveFileSystem::RecoveryNotice>& notices) {
    std::string text;
    for (const auto& n : notices) {
        std::string line = Describe(n, scene().engine().clock());
        if (line.empty() || text.find(line) != std::string::npos) continue;  // the same file twice
        if (!text.empty()) text += "\n";
        text += line;
    }
    if (messageText) messageText->text = text;
}

void SaveNotice::OnOkClick() {
    // The flag is checked before the sound, so a second tap neither clicks nor destroys again.
    if (closing_) return;
    closing_ = true;
    if (auto* sound = SoundManager::instance.get()) sound->PlayClip(sound->buttonClick, 0.3f);
    scene().Destroy(&gameObject());
}

}  // namespace game
