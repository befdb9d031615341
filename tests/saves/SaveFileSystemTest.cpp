/*
 * Drives the save layer through its static calls: a load reads, creates or repairs one record's
 * file, and a save replaces it and keeps the former file as .bak. Results are checked twice, by
 * loading again and by reading the bytes on disk with SaveFormat, because the layer also keeps
 * records in memory and a load alone does not prove a write. Damage and refused writes are staged
 * with raw bytes, or with a file where a folder belongs and the reverse. They show up as recovery
 * notices, damaged copies and logged errors; taking the notices empties them, so each check sees
 * only new ones.
 */
#include <sys/stat.h>

#include <algorithm>
#include <map>

#include "SavesFixture.hpp"
#include "engine/core/DateTime.hpp"
#include "engine/serialization/Nrbf.hpp"
#include "game/core/Constants.hpp"
#include "game/core/SaveFormat.hpp"

using eng::DateTime;
using eng::DateTimeKind;

namespace {

// Three levels whose values differ from one another, so that mixed-up levels or members show in a
// comparison. Plays add up: level 2 has 8 played, 2 failed and 6 passed.
GameData sampleGameData() {
    GameData d;
    for (int i = 1; i <= 3; ++i) {
        GameData::Level l;
        l.level = i;
        // Gives 2, 3 and 1 stars for levels 1, 2 and 3.
        l.stars = i % 3 + 1;
        l.numPlayed = 4 * i;
        l.numFailed = i;
        l.numPassed = 3 * i;
        l.totalTimePlayed = 12.75f * float(i);
        // The third flag is set and the fourth clear in every level, while the others move: level
        // 1 has flags 1 and 3, level 2 has 2 and 3, level 3 has 3 and 5.
        l.collectables = {i == 1, i == 2, true, false, i == 3};
        d.levels.push_back(l);
    }
    d.bonusLevels = {{1}, {2}, {1}};  // a bonus level passed twice
    return d;
}

// Starts from the default pets, so the list has its full length, and uses a Local, a Utc and an
// Unspecified date so that each kind passes through the file.
PetsData samplePets() {
    PetsData p = SaveFileSystem::DefaultPetsData();
    p.selectedPetId = 2;
    p.timeDateLastFree = DateTime(2024, 3, 1, 9, 15, 0, DateTimeKind::Local);
    p.totalUnusedXP = 40;
    p.totalFullMeals = 3;
    p.pet[1].hatched = true;
    p.pet[1].currentLevel = 4;
    p.pet[1].currentLevelXP = 17;
    p.pet[1].lastMealsDuratioMin = 120;
    p.pet[1].lastMealDateTime = DateTime(2024, 3, 2, 18, 0, 0, DateTimeKind::Utc);
    p.pet[2].lastMealDateTime = DateTime(2024, 3, 2, 18, 0, 0, DateTimeKind::Unspecified);
    return p;
}

// Compares dates by their raw binary form, in addition to the == on whole records, so that a lost
// date kind is noticed too. The ASSERT on the sizes leaves this helper before the loop could index
// past the shorter list.
void expectSameDates(const PetsData& a, const PetsData& b) {
    EXPECT_EQ(a.timeDateLastFree.ToBinaryRaw(), b.timeDateLastFree.ToBinaryRaw());
    ASSERT_EQ(a.pet.size(), b.pet.size());
    for (size_t i = 0; i < a.pet.size(); ++i)
        EXPECT_EQ(a.pet[i].lastMealDateTime.ToBinaryRaw(), b.pet[i].lastMealDateTime.ToBinaryRaw()) << i;
}

}  // namespace

TEST_F(SavesTest, FirstStartCreatesEachFileWhenItsRecordIsFirstLoaded) {
    GameData g = SaveFileSystem::LoadGameData();
    ASSERT_EQ(g.levels.size(), 1u);
    EXPECT_EQ(g.levels[0], (GameData::Level{1, 0, 0, 0, 0, 0.0f, {}}));
    EXPECT_TRUE(g.bonusLevels.empty());
    EXPECT_TRUE(std::filesystem::exists(file("gdt")));
    // Loading one record must not create the files of the other four.
    for (const char* other : {"pldt", "petdt", "setdt", "carddt"}) EXPECT_FALSE(std::filesystem::exists(file(other)));
    EXPECT_EQ(SaveFormat::ReadGameData(bytes("gdt")), g);

    EXPECT_EQ(SaveFileSystem::LoadPlayerData(), PlayerData{});
    EXPECT_TRUE(SaveFileSystem::LoadSetData().sets.empty());
    EXPECT_TRUE(SaveFileSystem::LoadCardData().cards.empty());

    PetsData pets = SaveFileSystem::LoadPetData();
    EXPECT_EQ(pets.selectedPetId, -1);
    EXPECT_EQ(pets.timeDateLastFree.ToBinaryRaw(), 0u);
    ASSERT_EQ(pets.pet.size(), size_t(Constants::TOTAL_PETS));
    for (int i = 0; i < Constants::TOTAL_PETS; ++i) {
        // A pet's id equals its index in the default list.
        EXPECT_EQ(pets.pet[size_t(i)].petID, i);
        EXPECT_FALSE(pets.pet[size_t(i)].hatched);
        EXPECT_EQ(pets.pet[size_t(i)].currentLevel, 1);
        EXPECT_EQ(pets.pet[size_t(i)].lastMealDateTime.Kind(), DateTimeKind::Local);
    }
    EXPECT_FALSE(SaveFileSystem::HasRecoveryNotices());
    EXPECT_TRUE(errors.empty());
}

TEST_F(SavesTest, EveryRecordRoundTripsWithDateKinds) {
    GameData g = sampleGameData();
    SaveFileSystem::SaveGameData(g);
    EXPECT_EQ(SaveFileSystem::LoadGameData(), g);

    // All ten values differ, so two members swapped on the way through the file cannot compare
    // equal.
    PlayerData p{1234, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    SaveFileSystem::SavePlayerData(p);
    EXPECT_EQ(SaveFileSystem::LoadPlayerData(), p);

    PetsData pets = samplePets();
    SaveFileSystem::SavePetsData(pets);
    PetsData back = SaveFileSystem::LoadPetData();
    EXPECT_EQ(back, pets);
    expectSameDates(back, pets);

    SetsData sets{{{3, 8, true}, {1, 2, false}}};
    SaveFileSystem::SaveSetsData(sets);
    EXPECT_EQ(SaveFileSystem::LoadSetData(), sets);

    CardsData cards{{{5, 2, DateTime(2024, 1, 1, 0, 0, 0, DateTimeKind::Local)},
                     {9, 1, DateTime(2023, 6, 30, 23, 59, 0, DateTimeKind::Utc)}}};
    SaveFileSystem::SaveCardData(cards);
    CardsData cardsBack = SaveFileSystem::LoadCardData();
    EXPECT_EQ(cardsBack, cards);
    for (size_t i = 0; i < cards.cards.size(); ++i)
        EXPECT_EQ(cardsBack.cards[i].cardOpenDate.ToBinaryRaw(), cards.cards[i].cardOpenDate.ToBinaryRaw());
    EXPECT_FALSE(SaveFileSystem::HasRecoveryNotices());
}

TEST_F(SavesTest, ShorterRecordReplacesTheWholeFile) {
    SaveFileSystem::SaveGameData(sampleGameData());
    // The size of the long file is noted first: a short record written over it in place would
    // leave the old tail behind, which the comparison of all bytes below would catch.
    auto longer = bytes("gdt").size();
    GameData small = SaveFileSystem::DefaultGameData();
    SaveFileSystem::SaveGameData(small);
    EXPECT_LT(bytes("gdt").size(), longer);
    EXPECT_EQ(bytes("gdt"), SaveFormat::Write(small));
    EXPECT_EQ(SaveFileSystem::LoadGameData(), small);
    for (auto& e : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

TEST_F(SavesTest, ALoadRightAfterABackgroundSaveSeesTheSave) {
    SaveFileSystem::SetSyncMode(eng::SyncMode::Background);
    for (int coins = 1; coins <= 50; ++coins) {
        // Each load may come before the background write has reached the disk, so it has to return
        // the saved value and not the older file's.
        SaveFileSystem::SavePlayerData(PlayerData{coins});
        ASSERT_EQ(SaveFileSystem::LoadPlayerData().coins, coins);
    }
    // The files are read directly from here on, so pending writes must finish first.
    eng::waitForDurableWrites();
    EXPECT_EQ(SaveFormat::ReadPlayerData(bytes("pldt")).coins, 50);
    // The last save found 49 in the main file and kept it as the backup, so the final two saves
    // took effect in order.
    EXPECT_EQ(SaveFormat::ReadPlayerData(bytes("pldt.bak")).coins, 49);
}

TEST_F(SavesTest, TemporariesLeftByAKilledRunAreRemoved) {
    put("gdt.tmp.999999.4", {1, 2});
    SaveFileSystem::LoadGameData();
    EXPECT_FALSE(std::filesystem::exists(file("gdt.tmp.999999.4")));
}

TEST_F(SavesTest, TheFileIsStoredWithTheRecordClassNames) {
    // Names are stored as plain text inside the binary file, so a search of the raw bytes finds
    // them. They are part of the format, odd spelling included: a member renamed in storage no
    // longer matches files already written.
    SaveFileSystem::SavePetsData(samplePets());
    auto stored = bytes("petdt");
    std::string text(stored.begin(), stored.end());
    for (const char* name : {"PetsData", "PetsData+PetData", "lastMealsDuratioMin", "_items", "_size", "_version",
                             "System.Collections.Generic.List`1[[PetsData+PetData, Assembly-CSharp"})
        EXPECT_NE(text.find(name), std::string::npos) << name;
}

// A truncated file of any length is moved aside and the previous good copy
// takes its place; never a crash, never the damaged bytes overwritten.
TEST_F(SavesTest, TruncationAtEveryOffsetRecoversThePreviousCopy) {
    GameData older = SaveFileSystem::DefaultGameData();
    GameData newer = sampleGameData();
    SaveFileSystem::SaveGameData(older);
    SaveFileSystem::SaveGameData(newer);  // older is now the previous copy
    const auto full = bytes("gdt");
    const auto previous = bytes("gdt.bak");
    ASSERT_EQ(SaveFormat::ReadGameData(previous), older);
    // Runs from an empty file, cut 0, to one that lacks only its last byte.
    for (size_t cut = 0; cut < full.size(); ++cut) {
        put("gdt", std::vector<uint8_t>(full.begin(), full.begin() + std::ptrdiff_t(cut)));
        // The backup is put back each round, so every cut starts from the same pair of files
        // whatever the load before did to them.
        put("gdt.bak", previous);
        GameData got = SaveFileSystem::LoadGameData();
        ASSERT_EQ(got, older) << "cut at " << cut;
        auto notices = SaveFileSystem::TakeRecoveryNotices();
        ASSERT_EQ(notices.size(), 1u) << "cut at " << cut;
        EXPECT_EQ(notices[0].outcome, SaveFileSystem::RecoveryNotice::Outcome::RestoredPreviousCopy);
        ASSERT_FALSE(notices[0].keptAs.empty());
        // The copy set aside has exactly the truncated length, so nothing was added to or dropped
        // from the damaged file.
        EXPECT_EQ(std::filesystem::file_size(notices[0].keptAs), cut);
        std::filesystem::remove(notices[0].keptAs);
        // The older record must also be back on disk as the main file, not merely returned.
        EXPECT_EQ(SaveFormat::ReadGameData(bytes("gdt")), older);
    }
}

TEST_F(SavesTest, UnreadableFilesFallBackToDefaultsWhenNoCopySurvives) {
    struct Case {
        const char* name;
        std::vector<uint8_t> content;
    };
    auto playerBytes = SaveFormat::Write(PlayerData{7});
    auto wrongVersion = SaveFormat::Write(PlayerData{7});
    // Another version of the class: a renamed member.
    std::string w(wrongVersion.begin(), wrongVersion.end());
    // "money" is as long as "coins", so the lengths stored in the file stay true and only the
    // member's name is wrong. The reader has to refuse it for the name itself.
    w.replace(w.find("coins"), 5, "money");
    std::vector<Case> cases = {
        {"empty", {}},
        {"garbage", {'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'}},
        {"another record class", SaveFormat::Write(SetsData{})},
        {"another version", std::vector<uint8_t>(w.begin(), w.end())},
        {"trailing bytes", [&] {
             // A complete, valid record followed by one more byte. It must be refused as well,
             // though everything before the last byte reads well.
             auto b = playerBytes;
             b.push_back(0);
             return b;
         }()},
    };
    for (auto& c : cases) {
        // Clears the files of the case before, above all its backup and damaged copy; a backup
        // left here would be restored, and the result would not be the defaults.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        put("pldt", c.content);
        EXPECT_EQ(SaveFileSystem::LoadPlayerData(), PlayerData{}) << c.name;
        auto notices = SaveFileSystem::TakeRecoveryNotices();
        ASSERT_EQ(notices.size(), 1u) << c.name;
        EXPECT_EQ(notices[0].file, "pldt");
        EXPECT_EQ(notices[0].outcome, SaveFileSystem::RecoveryNotice::Outcome::ResetToDefault);
        ASSERT_EQ(damagedCopies().size(), 1u) << c.name;
        EXPECT_EQ(*eng::readWholeFile(damagedCopies()[0]), c.content) << c.name;
        EXPECT_EQ(SaveFormat::ReadPlayerData(bytes("pldt")), PlayerData{});
    }
    EXPECT_FALSE(errors.empty());
}

TEST_F(SavesTest, ADamagedBackupIsKeptAsideToo) {
    put("setdt", {1, 2, 3});
    put("setdt.bak", {4, 5, 6});
    EXPECT_TRUE(SaveFileSystem::LoadSetData().sets.empty());
    EXPECT_EQ(damagedCopies().size(), 2u);
    // The load has already moved both bad files aside, so this save finds nothing further to keep
    // and the count stays at two.
    SaveFileSystem::SaveSetsData({{{1, 1, false}}});
    EXPECT_EQ(damagedCopies().size(), 2u);
}

TEST_F(SavesTest, AMissingFileWithAPreviousCopyIsNotAFirstStart) {
    PlayerData p{99};
    SaveFileSystem::SavePlayerData(PlayerData{98});
    SaveFileSystem::SavePlayerData(p);
    // Leaves the state of a save stopped halfway: no main file, and the newest record, 99 coins,
    // under the backup's name. The older 98 is put out of reach, so the load must take 99 from the
    // backup instead of creating defaults.
    std::filesystem::rename(file("pldt.bak"), file("keep"));
    std::filesystem::rename(file("pldt"), file("pldt.bak"));
    EXPECT_EQ(SaveFileSystem::LoadPlayerData(), p);
    EXPECT_EQ(SaveFormat::ReadPlayerData(bytes("pldt")), p);
}

TEST_F(SavesTest, ASaveTheDiskRefusesIsKeptAndWrittenByTheNextSave) {
    // A plain file where the data folder should be: nothing can be created in it.
    put("blocker", {1});
    const auto blocker = file("blocker");
    SaveFileSystem::SetDataPath(blocker);
    EXPECT_NO_THROW(SaveFileSystem::SaveSetsData(SetsData{{{1, 1, false}}}));
    ASSERT_EQ(errors.size(), 1u);
    // rfind with position 0 matches only at the start, so this checks the prefix of the message.
    EXPECT_EQ(errors[0].rfind("Moj IOException: ", 0), 0u) << errors[0];
    EXPECT_NO_THROW(SaveFileSystem::SavePlayerData(PlayerData{12}));
    EXPECT_NO_THROW(SaveFileSystem::SavePlayerData(PlayerData{13}));
    // Errors are logged per attempt, one for the sets and two for the player, while the notices
    // below are given per file and number two.
    EXPECT_EQ(errors.size(), 3u);

    // Told once per file, however often it fails.
    auto notices = SaveFileSystem::TakeRecoveryNotices();
    ASSERT_EQ(notices.size(), 2u);
    for (auto& n : notices) EXPECT_EQ(n.outcome, SaveFileSystem::RecoveryNotice::Outcome::NotSaved) << n.file;
    EXPECT_FALSE(SaveFileSystem::NoticeText(notices[0]).empty());

    // The progress lives on in memory, also for a fresh load.
    EXPECT_EQ(SaveFileSystem::LoadPlayerData().coins, 13);
    ASSERT_EQ(SaveFileSystem::LoadSetData().sets.size(), 1u);
    EXPECT_FALSE(SaveFileSystem::HasRecoveryNotices());

    // Once the disk takes saves again, the next save writes the others too.
    std::filesystem::remove(blocker);
    std::filesystem::create_directories(blocker);
    // Saving the game record alone must also write the player and sets records still held in
    // memory, each in its latest state.
    SaveFileSystem::SaveGameData(sampleGameData());
    EXPECT_EQ(SaveFormat::ReadGameData(*eng::readWholeFile(blocker / "gdt")), sampleGameData());
    EXPECT_EQ(SaveFormat::ReadPlayerData(*eng::readWholeFile(blocker / "pldt")).coins, 13);
    EXPECT_EQ(SaveFormat::ReadSetsData(*eng::readWholeFile(blocker / "setdt")).sets.size(), 1u);
    std::filesystem::remove_all(blocker);
}

TEST_F(SavesTest, AFileThatCannotBeReadIsNeitherDamageNorOverwritten) {
    // A folder under the file's name opens but cannot be read.
    std::filesystem::create_directories(file("carddt"));
    CardsData got;
    EXPECT_NO_THROW(got = SaveFileSystem::LoadCardData());
    EXPECT_TRUE(got.cards.empty());
    auto notices = SaveFileSystem::TakeRecoveryNotices();
    ASSERT_EQ(notices.size(), 1u);
    // NotLoaded, not ResetToDefault: the empty record is only what the caller gets for now.
    // Nothing is moved aside, and no default is written in place of what could not be read.
    EXPECT_EQ(notices[0].outcome, SaveFileSystem::RecoveryNotice::Outcome::NotLoaded);
    EXPECT_TRUE(damagedCopies().empty());
    EXPECT_TRUE(std::filesystem::is_directory(file("carddt")));
    EXPECT_FALSE(errors.empty());
}

TEST_F(SavesTest, WhatWasReadBeforeIsUsedWhenTheDiskStopsReading) {
    SaveFileSystem::SavePlayerData(PlayerData{40});
    ASSERT_EQ(SaveFileSystem::LoadPlayerData().coins, 40);
    std::filesystem::remove(file("pldt"));
    // A folder under the file's name makes reading fail. Merely removing the file would look like
    // a record with no main file, which is another case.
    std::filesystem::create_directories(file("pldt"));
    EXPECT_EQ(SaveFileSystem::LoadPlayerData().coins, 40);
    ASSERT_EQ(SaveFileSystem::TakeRecoveryNotices().size(), 1u);
}

TEST_F(SavesTest, AFileDamagedAgainAndAgainKeepsOnlyTheNewestCopies) {
    std::vector<uint8_t> last;
    for (int round = 1; round <= 1000; ++round) {
        // The last two bytes hold the round, low byte first, so each round's content is unique:
        // round 1000 ends in 232 and 3, as 3 * 256 + 232 = 1000.
        last = {'d', 'a', 'm', 'a', 'g', 'e', uint8_t(round % 256), uint8_t(round / 256)};
        put("pldt", last);
        ASSERT_EQ(SaveFileSystem::LoadPlayerData(), PlayerData{}) << "round " << round;
    }
    auto copies = damagedCopies();
    EXPECT_EQ(copies.size(), eng::kKeptDamagedCopies);
    EXPECT_EQ(*eng::readWholeFile(file("pldt.damaged-1000")), last) << "the thousandth did not move aside";
    // Numbers 991 to 1000 remain. Age has to be judged by the number, not the text, since "1000"
    // sorts before "991" as a string and would be dropped as the oldest.
    EXPECT_FALSE(std::filesystem::exists(file("pldt.damaged-990")));
    EXPECT_TRUE(std::filesystem::exists(file("pldt.damaged-991")));
}

// One event's records go to disk together and touch nothing else.
TEST_F(SavesTest, AChangeWritesTheRecordsItNamesAndNoOther) {
    const GameData game = sampleGameData();
    const PlayerData player{500, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const PetsData pets = samplePets();
    const SetsData sets{{{1, 8, true}, {2, 3, false}}};
    const CardsData cards{{{12, 3, DateTime(2024, 7, 14, 21, 5, 9, DateTimeKind::Local)}}};
    struct Case {
        const char* what;
        // Holds pointers to the records, null for those that are not part of the change; the
        // records must live until SaveTogether returns.
        SaveFileSystem::Change change;
        std::vector<std::string> written;
    };
    const Case cases[] = {
        {"a level's end", {.game = &game, .player = &player}, {"gdt", "pldt"}},
        {"a level's end opening a set", {.game = &game, .player = &player, .sets = &sets}, {"gdt", "pldt", "setdt"}},
        {"a chest's cards", {.sets = &sets, .cards = &cards}, {"setdt", "carddt"}},
        {"a set's rewards", {.player = &player, .pets = &pets, .sets = &sets}, {"pldt", "petdt", "setdt"}},
        {"one record", {.cards = &cards}, {"carddt"}},
        {"nothing", {}, {}},
    };
    const std::map<std::string, std::vector<uint8_t>> saved = {
        {"gdt", SaveFormat::Write(game)},   {"pldt", SaveFormat::Write(player)}, {"petdt", SaveFormat::Write(pets)},
        {"setdt", SaveFormat::Write(sets)}, {"carddt", SaveFormat::Write(cards)}};
    const std::vector<uint8_t> old = {'o', 'l', 'd'};
    for (const Case& c : cases) {
        // Every file is reset to the same old bytes, so a file the change does not name must still
        // hold exactly these, while a named one must hold its record's full new bytes.
        for (const auto& [name, record] : saved) put(name, old);
        SaveFileSystem::SaveTogether(c.change);
        for (const auto& [name, record] : saved) {
            bool named = std::find(c.written.begin(), c.written.end(), name) != c.written.end();
            EXPECT_EQ(bytes(name), named ? record : old) << c.what << ": " << name;
        }
        // The journal may exist only while a change is under way. One left behind would stand for
        // a change not yet finished.
        EXPECT_FALSE(std::filesystem::exists(file("pldt+petdt.journal"))) << c.what;
    }
    EXPECT_TRUE(errors.empty());
}

// Records the disk refused as one change are written as one change later,
// with what other saves refused in between.
TEST_F(SavesTest, AChangeTheDiskRefusesIsWrittenWholeByTheNextSave) {
    put("blocker", {1});
    const auto blocker = file("blocker");
    SaveFileSystem::SetDataPath(blocker);
    const GameData game = sampleGameData();
    const PlayerData player{77};
    const SetsData sets{{{3, 1, false}}};
    SaveFileSystem::SaveTogether({.game = &game, .player = &player, .sets = &sets});
    SaveFileSystem::SaveCardData(CardsData{{{5, 1, DateTime(2024, 1, 2, 3, 4, 5, DateTimeKind::Utc)}}});
    // Three records refused together and one refused alone give four notices, one per file.
    EXPECT_EQ(SaveFileSystem::TakeRecoveryNotices().size(), 4u);

    std::filesystem::remove(blocker);
    std::filesystem::create_directories(blocker);
    // The pets are the fifth record: this one save has to write them and the four held back, and
    // remove the journal when done.
    SaveFileSystem::SavePetsData(samplePets());
    EXPECT_EQ(SaveFormat::ReadGameData(*eng::readWholeFile(blocker / "gdt")), game);
    EXPECT_EQ(SaveFormat::ReadPlayerData(*eng::readWholeFile(blocker / "pldt")), player);
    EXPECT_EQ(SaveFormat::ReadSetsData(*eng::readWholeFile(blocker / "setdt")), sets);
    EXPECT_EQ(SaveFormat::ReadCardsData(*eng::readWholeFile(blocker / "carddt")).cards.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(blocker / "pldt+petdt.journal"));
    // Writing the held records late is no event for the player, so it adds no notice.
    EXPECT_FALSE(SaveFileSystem::HasRecoveryNotices());
    std::filesystem::remove_all(blocker);
}
