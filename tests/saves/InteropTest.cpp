// Our save files against .NET's own BinaryFormatter (Mono): it must read what
// we write, and we must read what it writes.
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <sstream>

#include "SavesFixture.hpp"
#include "engine/core/DateTime.hpp"
#include "game/core/SaveFormat.hpp"

namespace {

using eng::DateTime;
using eng::DateTimeKind;

// The same text the C# side prints for a record.
std::string bits(float f) {
    // The float is printed as the integer with the same bits, 1.0f as 1065353216, so equal text
    // means equal bits and neither side's rounding of decimals plays a part.
    int32_t i;
    std::memcpy(&i, &f, 4);
    return std::to_string(i);
}
// The kind is printed as well because comparing two DateTime values ignores it; a date that came
// back with another kind would otherwise go unnoticed.
std::string date(const DateTime& d) { return std::to_string(d.Ticks()) + "/" + std::to_string(int(d.Kind())); }
const char* b(bool v) { return v ? "1" : "0"; }

// Gives one "name=value" line per field, lists led by their count. The tests compare the whole
// text with what the C# side prints, so labels, order and line ends must stay the same on both
// sides; a field added here has to be added there too.
std::string dump(const GameData& g) {
    std::ostringstream s;
    s << "levels.count=" << g.levels.size() << "\n";
    for (size_t i = 0; i < g.levels.size(); ++i) {
        auto& l = g.levels[i];
        std::string p = "levels[" + std::to_string(i) + "].";
        s << p << "level=" << l.level << "\n" << p << "stars=" << l.stars << "\n" << p << "numPlayed=" << l.numPlayed
          << "\n" << p << "numFailed=" << l.numFailed << "\n" << p << "numPassed=" << l.numPassed << "\n"
          << p << "totalTimePlayed=" << bits(l.totalTimePlayed) << "\n";
        // Five digits in the order chest, hiddenBlock, shield, balloon, petXP: a level with
        // nothing but its chest taken prints 10000.
        auto& c = l.collectables;
        s << p << "collectables=" << b(c.chest) << b(c.hiddenBlock) << b(c.shield) << b(c.balloon) << b(c.petXP) << "\n";
    }
    s << "bonusLevels.count=" << g.bonusLevels.size() << "\n";
    for (size_t i = 0; i < g.bonusLevels.size(); ++i) s << "bonusLevels[" << i << "].level=" << g.bonusLevels[i].level << "\n";
    return s.str();
}
// The labels repeat the field names letter for letter, as the C# side must print them too.
std::string dump(const PlayerData& p) {
    std::ostringstream s;
    s << "coins=" << p.coins << "\nnumPowerUpBaloon=" << p.numPowerUpBaloon
      << "\nnumPowerUpHiddenBlock=" << p.numPowerUpHiddenBlock << "\nnumPowerUpShield=" << p.numPowerUpShield
      << "\nbubbleSpeedLevel=" << p.bubbleSpeedLevel << "\nbubbleDistanceLevel=" << p.bubbleDistanceLevel
      << "\nbubblePowerLevel=" << p.bubblePowerLevel << "\nshiledTimeLevel=" << p.shiledTimeLevel
      << "\nbadMushroomTimeLevel=" << p.badMushroomTimeLevel << "\nfreezeTimeLevel=" << p.freezeTimeLevel << "\n";
    return s.str();
}
// Both dates go through date(), so ticks and kind are compared for the last free one and for each
// pet's last meal.
std::string dump(const PetsData& p) {
    std::ostringstream s;
    s << "selectedPetId=" << p.selectedPetId << "\ntimeDateLastFree=" << date(p.timeDateLastFree)
      << "\ntotalUnusedXP=" << p.totalUnusedXP << "\ntotalFullMeals=" << p.totalFullMeals << "\npet.count=" << p.pet.size()
      << "\n";
    for (size_t i = 0; i < p.pet.size(); ++i) {
        auto& e = p.pet[i];
        std::string k = "pet[" + std::to_string(i) + "].";
        s << k << "petID=" << e.petID << "\n" << k << "hatched=" << b(e.hatched) << "\n" << k << "currentLevel="
          << e.currentLevel << "\n" << k << "currentLevelXP=" << e.currentLevelXP << "\n" << k
          << "lastMealsDuratioMin=" << e.lastMealsDuratioMin << "\n" << k << "lastMealDateTime=" << date(e.lastMealDateTime)
          << "\n";
    }
    return s.str();
}
// One line per set: {1, 8, true} as the first element prints "sets[0]=1,8,1".
std::string dump(const SetsData& d) {
    std::ostringstream s;
    s << "sets.count=" << d.sets.size() << "\n";
    for (size_t i = 0; i < d.sets.size(); ++i)
        s << "sets[" << i << "]=" << d.sets[i].setID << "," << d.sets[i].totalColectedCards << ","
          << b(d.sets[i].isRewardedForComplete) << "\n";
    return s.str();
}
std::string dump(const CardsData& d) {
    std::ostringstream s;
    s << "cards.count=" << d.cards.size() << "\n";
    for (size_t i = 0; i < d.cards.size(); ++i)
        s << "cards[" << i << "]=" << d.cards[i].cardID << "," << d.cards[i].numCards << "," << date(d.cards[i].cardOpenDate)
          << "\n";
    return s.str();
}

// The shell's own lookup answers with its exit status, and its output is thrown away. The name
// goes into the command unquoted, so pass a plain tool name.
bool onPath(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Output and exit status of a shell command.
std::pair<std::string, int> run(const std::string& cmd) {
    // Error output is merged into the text, so a warning from mono would make a comparison of the
    // output fail. The pipe is read to its end before pclose waits; waiting first could block for
    // good on a child whose pipe is full.
    std::string out;
    FILE* p = ::popen((cmd + " 2>&1").c_str(), "r");
    if (!p) return {"popen failed", -1};
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int status = ::pclose(p);
    // An exit status exists just for a child that ended by itself; one killed by a signal yields
    // -1, the same as a failed popen.
    return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// Compiles the C# counterpart into the test's own directory before each test. Without mono or its
// compiler the tests are skipped, not failed.
class InteropTest : public SavesTest {
protected:
    void SetUp() override {
        if (!onPath("mcs") || !onPath("mono"))
            GTEST_SKIP() << "mono and mcs are not installed (Debian package mono-devel); the interop test needs them";
        SavesTest::SetUp();
        exe = dir / "NrbfInterop.exe";
        auto [out, rc] = run("mcs -nologo -out:" + exe.string() + " " TAMBERLO_TEST_DIR "/../tools/nrbf-interop/Interop.cs");
        // A fatal failure in SetUp keeps the test body from running, so no test starts without the
        // program.
        ASSERT_EQ(rc, 0) << out;
    }
    std::filesystem::path exe;
};

}  // namespace

TEST_F(InteropTest, BinaryFormatterReadsWhatWeWrite) {
    // One date for each kind. The unspecified one also carries 1,234,567 ticks, about 0.12 s,
    // which a format that keeps whole seconds would lose.
    const DateTime local(2024, 7, 14, 21, 5, 9, DateTimeKind::Local);
    const DateTime utc(2023, 12, 7, 10, 0, 0, DateTimeKind::Utc);
    const DateTime unspecified = DateTime(2020, 2, 29, 23, 59, 59).AddTicks(1234567);

    GameData g;
    // Each level has a different collectable set, so two flags written in swapped order would
    // show; the stars run 1, 2, 3, 0, 1. Most multiples of 0.1f have no short binary form, which
    // puts the bit-exact times to use.
    for (int i = 1; i <= 5; ++i)
        g.levels.push_back({i, i % 4, i * 3, i, i * 2, 0.1f * float(i), {i == 1, i == 2, i == 3, i == 4, i == 5}});
    g.bonusLevels = {{2}, {2}, {5}};
    PetsData pets = SaveFileSystem::DefaultPetsData();
    pets.selectedPetId = 3;
    pets.timeDateLastFree = DateTime();
    pets.pet[0].lastMealDateTime = local;
    pets.pet[1].lastMealDateTime = utc;
    pets.pet[2].lastMealDateTime = unspecified;
    // The largest tick count together with a kind bit uses the packed value close to its upper
    // end.
    pets.pet[3].lastMealDateTime = DateTime(DateTime::MaxTicks, DateTimeKind::Local);
    pets.pet[3].hatched = true;
    pets.pet[3].lastMealsDuratioMin = 240;

    struct Case {
        const char* kind;
        std::vector<uint8_t> bytes;
        std::string expected;
    };
    // The expected text is dumped from the values in memory, while the C# side prints what it
    // decoded from the bytes. Beside ordinary records the rows hold empty lists, a negative count
    // and the largest int32.
    std::vector<Case> cases = {
        {"gdt", SaveFormat::Write(g), dump(g)},
        {"gdt", SaveFormat::Write(GameData{}), dump(GameData{})},
        {"pldt", SaveFormat::Write(PlayerData{1, -2, 3, 4, 5, 6, 7, 8, 9, 2147483647}),
         dump(PlayerData{1, -2, 3, 4, 5, 6, 7, 8, 9, 2147483647})},
        {"petdt", SaveFormat::Write(pets), dump(pets)},
        {"setdt", SaveFormat::Write(SetsData{{{1, 8, true}, {6, 0, false}}}), dump(SetsData{{{1, 8, true}, {6, 0, false}}})},
        {"carddt", SaveFormat::Write(CardsData{{{3, 1, local}, {4, 9, utc}, {5, 2, unspecified}}}),
         dump(CardsData{{{3, 1, local}, {4, 9, utc}, {5, 2, unspecified}}})},
    };
    for (auto& c : cases) {
        put("ours", c.bytes);
        auto [out, rc] = run("mono " + exe.string() + " read " + c.kind + " " + file("ours").string());
        ASSERT_EQ(rc, 0) << c.kind << ": " << out;
        EXPECT_EQ(out, c.expected) << c.kind;
    }
}

TEST_F(InteropTest, WeReadWhatBinaryFormatterWrites) {
    // Beside each record the program leaves a ".expected" file with its own dump of the values it
    // wrote.
    auto [out, rc] = run("mono " + exe.string() + " write " + dir.string());
    ASSERT_EQ(rc, 0) << out;
    auto expected = [&](const std::string& name) {
        auto b = bytes(name + ".expected");
        return std::string(b.begin(), b.end());
    };
    EXPECT_EQ(dump(SaveFormat::ReadGameData(bytes("gdt"))), expected("gdt"));
    // GameData has no null lists: a missing one is read as empty and dumped with a count of 0, so
    // the expected text must say 0 as well.
    EXPECT_EQ(dump(SaveFormat::ReadGameData(bytes("gdt-null-list"))), expected("gdt-null-list"));
    EXPECT_EQ(dump(SaveFormat::ReadPlayerData(bytes("pldt"))), expected("pldt"));
    EXPECT_EQ(dump(SaveFormat::ReadPetsData(bytes("petdt"))), expected("petdt"));
    EXPECT_EQ(dump(SaveFormat::ReadSetsData(bytes("setdt"))), expected("setdt"));
    EXPECT_EQ(dump(SaveFormat::ReadCardsData(bytes("carddt"))), expected("carddt"));

    // The files hold what the test claims: another library and spare list room.
    auto gdt = bytes("gdt");
    // Library names stand in the stream as plain text, so a search through the raw bytes finds
    // them.
    std::string text(gdt.begin(), gdt.end());
    EXPECT_EQ(text.find("Assembly-CSharp"), std::string::npos);
    EXPECT_NE(text.find("NrbfInterop"), std::string::npos);

    // And the game's own loads take them without any recovery.
    PetsData pets = SaveFileSystem::LoadPetData();
    EXPECT_EQ(dump(pets), expected("petdt"));
    // Checked on top of the dump, to show that the file really holds all three kinds.
    EXPECT_EQ(pets.pet[0].lastMealDateTime.Kind(), DateTimeKind::Local);
    EXPECT_EQ(pets.pet[1].lastMealDateTime.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(pets.pet[2].lastMealDateTime.Kind(), DateTimeKind::Unspecified);
    EXPECT_EQ(SaveFileSystem::LoadGameData().levels.size(), 3u);
    // A load that had fallen back to defaults would have left a notice.
    EXPECT_FALSE(SaveFileSystem::HasRecoveryNotices());
}
