// Records described once: what the compiler refuses in a description, and
// how the format made from it reads what the description leaves open.
#include <gtest/gtest.h>

#include "engine/serialization/NrbfRecord.hpp"
#include "game/core/GameData.hpp"
#include "game/core/PetsData.hpp"
#include "game/core/SaveFormat.hpp"

namespace {

using eng::nrbf::field;

// The correct description the others are measured against, also used as the nested record and list
// element in WithNested.
struct Whole {
    int a = 0;
    float b = 0;
    static constexpr std::string_view storedName = "Whole";
    static constexpr auto storedFields() { return std::tuple{field("a", &Whole::a), field("b", &Whole::b)}; }
};
// Two members but one field: a record written from this description would lose b without a word.
struct MemberLeftOut {
    int a = 0;
    int b = 0;
    static constexpr std::string_view storedName = "MemberLeftOut";
    static constexpr auto storedFields() { return std::tuple{field("a", &MemberLeftOut::a)}; }
};
// Both members are described, so only the repeated name is wrong; a reader could not tell which
// "a" belongs to which member.
struct NameTwice {
    int a = 0;
    int b = 0;
    static constexpr std::string_view storedName = "NameTwice";
    static constexpr auto storedFields() { return std::tuple{field("a", &NameTwice::a), field("a", &NameTwice::b)}; }
};
// The names differ and the number of fields matches the number of members, so counting alone would
// accept this. The fault is that a is described twice and b not at all.
struct MemberTwice {
    int a = 0;
    int b = 0;
    static constexpr std::string_view storedName = "MemberTwice";
    static constexpr auto storedFields() { return std::tuple{field("a", &MemberTwice::a), field("b", &MemberTwice::a)}; }
};
// The second field points into Whole, so the description has two fields for a record of one
// member.
struct OneTooMany {
    int a = 0;
    static constexpr std::string_view storedName = "OneTooMany";
    static constexpr auto storedFields() { return std::tuple{field("a", &OneTooMany::a), field("b", &Whole::a)}; }
};
struct WithNested {
    Whole inner;
    std::vector<Whole> list;
    static constexpr std::string_view storedName = "WithNested";
    static constexpr auto storedFields() {
        return std::tuple{field("inner", &WithNested::inner), field("list", &WithNested::list)};
    }
};

}  // namespace

TEST(RecordFormat, DescriptionsMustNameEveryMemberOnce) {
    // exact is filled in by describedExactly while the table is built; the loop then only compares
    // the two flags and names the row that differs.
    struct Case {
        const char* what;
        bool exact;
        bool expected;
    };
    const Case cases[] = {
        {"every member, each once", eng::nrbf::describedExactly<Whole>(), true},
        {"a member left out", eng::nrbf::describedExactly<MemberLeftOut>(), false},
        {"two members under one name", eng::nrbf::describedExactly<NameTwice>(), false},
        {"one member under two names", eng::nrbf::describedExactly<MemberTwice>(), false},
        {"a member of another record", eng::nrbf::describedExactly<OneTooMany>(), false},
        {"nested records and lists count as one member each", eng::nrbf::describedExactly<WithNested>(), true},
        {"the game's level record", eng::nrbf::describedExactly<GameData::Level>(), true},
        {"the game's pets record", eng::nrbf::describedExactly<PetsData>(), true},
    };
    for (const auto& c : cases) EXPECT_EQ(c.exact, c.expected) << c.what;
}

TEST(RecordFormat, SchemaListsEachClassOnceWithMembersInStoredOrder) {
    // WithNested reaches Whole twice, through inner and through list, yet the schema is to hold
    // one entry for it, found by its stored name.
    eng::nrbf::RecordFormat<WithNested> format("Test.Library");
    const auto* outer = format.schema().find("WithNested");
    const auto* inner = format.schema().find("Whole");
    ASSERT_NE(outer, nullptr);
    ASSERT_NE(inner, nullptr);
    using K = eng::nrbf::SchemaField::Kind;
    ASSERT_EQ(outer->fields.size(), 2u);
    EXPECT_EQ(outer->fields[0].kind, K::Object);
    EXPECT_EQ(outer->fields[0].className, "Whole");
    EXPECT_EQ(outer->fields[1].kind, K::List);
    // For a list, className is the class of its elements, not of the list itself.
    EXPECT_EQ(outer->fields[1].className, "Whole");
    ASSERT_EQ(inner->fields.size(), 2u);
    EXPECT_EQ(inner->fields[0].name, "a");
    EXPECT_EQ(inner->fields[0].kind, K::Int32);
    EXPECT_EQ(inner->fields[1].name, "b");
    EXPECT_EQ(inner->fields[1].kind, K::Single);

    WithNested r{{7, 1.5f}, {{1, 2.0f}, {3, 4.0f}}};
    auto back = format.read(format.write(r));
    EXPECT_EQ(back.inner.a, 7);
    EXPECT_EQ(back.inner.b, 1.5f);
    ASSERT_EQ(back.list.size(), 2u);
    EXPECT_EQ(back.list[1].a, 3);
}

TEST(RecordFormat, NullNestedRecordReadsAsItsDefault) {
    // As another build may leave a member record null.
    eng::nrbf::RecordFormat<WithNested> format("Test.Library");
    using eng::nrbf::Value;
    // Built by hand with the writer because WithNested holds its Whole by value, so format.write
    // has no way to put a null there.
    eng::nrbf::RecordWriter w(format.schema());
    // Inner objects are made first, since the list needs the element's id and the outer record
    // needs the list's.
    int32_t element = w.object("Whole", {Value::int32(3), Value::single(0.5f)});
    int32_t list = w.list("Whole", {element}, 1);
    auto bytes = w.finish(w.object("WithNested", {Value::null(), Value::reference(list)}));

    WithNested r = format.read(bytes);
    EXPECT_EQ(r.inner.a, 0);
    EXPECT_EQ(r.inner.b, 0.0f);
    ASSERT_EQ(r.list.size(), 1u);
    // The null before it must not shift or spoil the member that follows: the list still reads its
    // one element.
    EXPECT_EQ(r.list[0].a, 3);
}

TEST(RecordFormat, ALevelWhoseFlagsAreNullHasNoneTaken) {
    // As another build may leave a level's flags null.
    eng::nrbf::RecordFormat<GameData> format(SaveFormat::LIBRARY);
    using eng::nrbf::Value;
    // The format serves only for its schema here. Reading goes through SaveFormat::ReadGameData,
    // the same call the save tests use.
    eng::nrbf::RecordWriter w(format.schema());
    // The values follow the stored order of the members. The first six must come back as written,
    // and the null in seventh place must read as the flags of a fresh level, which is the {} in
    // the comparison below.
    int32_t level = w.object("GameData+Level", {Value::int32(4), Value::int32(2), Value::int32(3), Value::int32(1),
                                                Value::int32(2), Value::single(9.5f), Value::null()});
    int32_t levels = w.list("GameData+Level", {level}, 1);
    int32_t bonus = w.list("GameData+BonusLevel", {}, 0);
    auto bytes = w.finish(w.object("GameData", {Value::reference(levels), Value::reference(bonus)}));

    GameData d = SaveFormat::ReadGameData(bytes);
    ASSERT_EQ(d.levels.size(), 1u);
    EXPECT_EQ(d.levels[0], (GameData::Level{4, 2, 3, 1, 2, 9.5f, {}}));
}
