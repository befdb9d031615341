/*
 * Builds record streams in .NET's binary format, well-formed, foreign and broken, and checks what
 * the reader makes of them. A Graph collects objects, arrays and strings under ids, write() turns
 * it into bytes, and read() gives a Graph back. RecordReader and RecordWriter do the same under a
 * Schema that fixes the classes and members allowed, and SaveFormat is tried here for the game's
 * own records. The last tests read several streams in a row, since class layouts and tables are
 * reused between reads.
 */
#include <gtest/gtest.h>

#include "engine/serialization/Nrbf.hpp"
#include "engine/serialization/NrbfSchema.hpp"
#include "game/core/SaveFormat.hpp"

using namespace eng::nrbf;

namespace {

// The reader asks this filter about a class by its name and library; saying yes to all lets the
// tests read classes that no game record has.
ReadOptions acceptAll() {
    ReadOptions o;
    o.acceptClass = [](std::string_view, std::string_view) { return true; };
    return o;
}

const char* kOther = "Other.Game, Version=2.1.0.0, Culture=neutral, PublicKeyToken=null";

// GameData as another build would write it: lists with spare room, nulls in
// runs, changed _version, one Collectables shared by two levels.
Graph foreignGameData(int32_t size, int32_t capacity, Value nullOrRef) {
    // The list claims `size` levels in an array of `capacity` slots, as a .NET list with room to
    // grow does. `capacity` must not be below `size`, or the resize further down would cut off
    // real levels. `nullOrRef` goes into the first spare slot.
    Graph g;
    // Members in another order than ours (from the first member on, and from
    // the third): they are matched by name.
    auto collectables = std::make_shared<ClassInfo>(ClassInfo{
        "GameData+Collectables", kOther,
        {{"chest", TypeInfo::ofPrimitive(PrimitiveType::Boolean)},
         {"hiddenBlock", TypeInfo::ofPrimitive(PrimitiveType::Boolean)},
         {"balloon", TypeInfo::ofPrimitive(PrimitiveType::Boolean)},
         {"shield", TypeInfo::ofPrimitive(PrimitiveType::Boolean)},
         {"petXP", TypeInfo::ofPrimitive(PrimitiveType::Boolean)}},
        true});
    auto level = std::make_shared<ClassInfo>(ClassInfo{
        "GameData+Level", kOther,
        {{"collectables", TypeInfo::ofClass("GameData+Collectables", kOther)},
         {"level", TypeInfo::ofPrimitive(PrimitiveType::Int32)},
         {"stars", TypeInfo::ofPrimitive(PrimitiveType::Int32)},
         {"numPlayed", TypeInfo::ofPrimitive(PrimitiveType::Int32)},
         {"numFailed", TypeInfo::ofPrimitive(PrimitiveType::Int32)},
         {"numPassed", TypeInfo::ofPrimitive(PrimitiveType::Int32)},
         {"totalTimePlayed", TypeInfo::ofPrimitive(PrimitiveType::Single)}},
        true});
    // .NET writes a generic list as an ordinary object of three members: the backing array, the
    // count in use and a change counter. The list belongs to the system library, hence the empty
    // library name, while its element type is named with the foreign one.
    auto listOf = [&](const std::string& elem) {
        return std::make_shared<ClassInfo>(ClassInfo{
            genericListClassName(elem, kOther), "",
            {{"_items", TypeInfo::ofClass(elem + "[]", kOther)},
             {"_size", TypeInfo::ofPrimitive(PrimitiveType::Int32)},
             {"_version", TypeInfo::ofPrimitive(PrimitiveType::Int32)}},
            true});
    };
    // Added before the levels because they need its id. The values follow the order of the layout
    // above, where balloon comes before shield.
    int32_t shared = g.addObject(collectables, {Value::boolean(true), Value::boolean(false), Value::boolean(false),
                                                Value::boolean(true), Value::boolean(true)});
    std::vector<Value> items;
    // Each level refers to the same collectables object and differs from the others in its number
    // alone.
    for (int32_t i = 0; i < size; ++i)
        items.push_back(Value::reference(g.addObject(
            level, {Value::reference(shared), Value::int32(i + 1), Value::int32(2), Value::int32(5), Value::int32(1),
                    Value::int32(4), Value::single(3.5f)})));
    // The new slots are null: with 3 levels in 300 slots, 297 of them.
    items.resize(size_t(capacity));
    if (capacity > size) items[size_t(size)] = nullOrRef;
    int32_t arr = g.addArray(ArrayKind::Binary, TypeInfo::ofClass("GameData+Level", kOther), items);
    // The 17 is the change counter, which carries no game data; a reader must accept any number
    // there.
    int32_t levels = g.addObject(listOf("GameData+Level"), {Value::reference(arr), Value::int32(size), Value::int32(17)});
    auto root = std::make_shared<ClassInfo>(ClassInfo{
        "GameData", kOther,
        {{"levels", TypeInfo::ofSystemClass(genericListClassName("GameData+Level", kOther))},
         {"bonusLevels", TypeInfo::ofSystemClass(genericListClassName("GameData+BonusLevel", kOther))}},
        true});
    // Objects are added from the inside out, since each reference needs an id that exists. The
    // root therefore comes last and has to be named in rootId.
    g.rootId = g.addObject(root, {Value::reference(levels), Value::null()});
    return g;
}

// Returns the reader's message, or an empty text when the stream was accepted. An exception of
// another type passes through and fails the test.
std::string readError(const std::vector<uint8_t>& bytes) {
    try {
        SaveFormat::ReadGameData(bytes);
    } catch (const NrbfError& e) {
        return e.what();
    }
    return "";
}

// Builds the 17 bytes that open a stream: the record type 0, then the root id, the header id and
// the major and minor version, each as four bytes with the lowest first. The cast to unsigned
// makes -1 come out as four 0xFF bytes.
std::vector<uint8_t> header(int32_t root = 1) {
    std::vector<uint8_t> b = {0};
    for (int32_t v : {root, -1, 1, 0})
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(uint32_t(v) >> (8 * i)));
    return b;
}

}  // namespace

TEST(Nrbf, ReadsListsWithSpareRoomSharedObjectsAndAnotherLibrary) {
    auto bytes = write(foreignGameData(3, 300, Value::null()));  // 297 nulls: ObjectNullMultiple
    GameData d = SaveFormat::ReadGameData(bytes);
    ASSERT_EQ(d.levels.size(), 3u);
    EXPECT_EQ(d.levels[2].level, 3);
    EXPECT_EQ(d.levels[1].totalTimePlayed, 3.5f);
    // Members are matched by name: the stream holds balloon false before shield true, and the
    // struct, which has shield first, still gets true for shield and false for balloon.
    EXPECT_EQ(d.levels[0].collectables, (GameData::Collectables{true, false, true, false, true}));
    EXPECT_TRUE(d.bonusLevels.empty());  // a null list reads as empty
}

TEST(Nrbf, RejectsMalformedRecordGraphs) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* error;
    };
    // Appends hand-written record bytes to a header, for streams that write() would not produce.
    auto withTail = [](std::vector<uint8_t> b, std::initializer_list<uint8_t> tail) {
        b.insert(b.end(), tail);
        return b;
    };
    std::vector<Case> cases = {
        {"an empty element inside the list", [] {
             // Slot 1 lies below the _size of 2, so this null is a missing level and not spare
             // room.
             Graph g = foreignGameData(2, 4, Value::null());
             for (auto& n : g.nodes())
                 if (n.kind == Node::Kind::Array) g.values(n)[1] = Value::null();
             return write(g);
         }(), "element 1 is empty"},
        {"_size beyond the array", [] {
             // The second value of the list object is _size; 3 does not fit the two slots of its
             // array.
             Graph g = foreignGameData(2, 2, Value::null());
             for (auto& n : g.nodes())
                 if (n.kind == Node::Kind::Class && n.cls->name.find("List`1") != std::string::npos)
                     g.values(n)[1] = Value::int32(3);
             return write(g);
         }(), "_size 3 outside the array"},
        {"an unexpected class", SaveFormat::Write(PlayerData{}), "unexpected class \"PlayerData\""},
        {"an array longer than the stream", withTail(header(), {15, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 8}),
         "out of proportion to the stream"},
        {"a member count beyond the stream",
         withTail(header(), {12, 2, 0, 0, 0, 1, 'L', 5, 1, 0, 0, 0, 8, 'G', 'a', 'm', 'e', 'D', 'a', 't', 'a', 0xFF, 0xFF,
                             0xFF, 0x0F}),
         "member count"},
        {"metadata never declared", withTail(header(), {1, 1, 0, 0, 0, 9, 0, 0, 0}), "not seen before"},
        {"no message end", [] {
             // The last byte is the end record by itself, so all the records before it are still
             // whole.
             auto b = SaveFormat::Write(GameData{});
             b.pop_back();
             return b;
         }(), "ends early"},
        {"a length prefix of six bytes", withTail(header(), {6, 1, 0, 0, 0, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01}),
         "string length"},
        {"thousands of class layouts", [] {
             // The member name changes with i, from level0 to level1999, so each object needs a
             // full class record of its own. The expected message shows that the reader gives up
             // on their number before it looks at what the root is.
             Graph g;
             std::vector<Value> refs;
             for (int i = 0; i < 2000; ++i) {  // each layout different, so none is reused by id
                 auto cls = std::make_shared<ClassInfo>(ClassInfo{
                     "GameData+BonusLevel", "L", {{"level" + std::to_string(i), TypeInfo::ofPrimitive(PrimitiveType::Int32)}},
                     true});
                 refs.push_back(Value::reference(g.addObject(cls, {Value::int32(i)})));
             }
             g.rootId = g.addArray(ArrayKind::SingleObject, TypeInfo::ofObject(), refs);
             return write(g);
         }(), "too many class records"},
        {"version 2 of the format", [] {
             // The major version starts at offset 9, after the record type and two four-byte ids;
             // its lowest byte goes from 1 to 2.
             auto b = header();
             b[9] = 2;
             return b;
         }(), "unsupported format version"},
    };
    // Refusal alone is not enough: the message must name the expected reason, or a case could pass
    // because some other check stopped it first.
    for (auto& c : cases) {
        std::string e = readError(c.bytes);
        EXPECT_NE(e, "") << "accepted " << c.name;
        EXPECT_NE(e.find(c.error), std::string::npos) << c.name << ": " << e;
    }
    // A reference to an object the stream never holds.
    auto b = write(foreignGameData(1, 1, Value::null()));
    // Looks for the reference tag followed by the low bytes of id 1 and changes the id to 119. The
    // graph has just five objects (collectables, level, array, list and root), so nothing answers
    // to it.
    for (size_t i = 0; i + 4 < b.size(); ++i)
        if (b[i] == 9 && b[i + 1] == 1 && b[i + 2] == 0) {  // MemberReference to the first object
            b[i + 1] = 0x77;
            break;
        }
    EXPECT_NE(readError(b), "");
}

TEST(Nrbf, RefusesRecordsThatContainThemselves) {
    Schema schema("Lib", {{"Chain", {{"next", SchemaField::Kind::Object, "Chain"}, {"n", SchemaField::Kind::Int32, {}}}}});
    RecordWriter w(schema);
    Graph g;
    const ClassInfo* cls = g.keep(schema.classInfo("Chain"));
    // The ids are fixed by hand because each object must name the other: object 1 points to 2 and
    // object 2 back to 1. addObject could not do this, as it gives out an id after the values are
    // known.
    Value av[] = {Value::reference(2), Value::int32(1)}, bv[] = {Value::reference(1), Value::int32(2)};
    Node a;
    a.id = 1;
    a.cls = cls;
    a.count = 2;
    Node b = a;
    b.id = 2;
    // A node does not hold its values itself; it records where they start in the graph's common
    // store, and `count` says how many follow.
    a.first = g.appendValues(av);
    b.first = g.appendValues(bv);
    g.add(a);
    g.add(b);
    g.rootId = 1;
    auto bytes = write(g);
    RecordReader r(bytes, schema);
    RecordView v = r.root("Chain");
    RecordView next;
    // The first step, from object 1 to object 2, is no cycle yet and must succeed. The second step
    // leads back to object 1, which is still being read, and is the one that throws.
    ASSERT_TRUE(v.Object("next", next));
    EXPECT_EQ(next.Int32("n"), 2);
    try {
        RecordView again;
        next.Object("next", again);
        FAIL() << "a cycle was accepted";
    } catch (const NrbfError& e) {
        EXPECT_NE(std::string(e.what()).find("contains itself"), std::string::npos) << e.what();
    }
}

TEST(Nrbf, EveryPrimitiveRoundTrips) {
    auto cls = std::make_shared<ClassInfo>();
    cls->name = "AllTypes";
    cls->library = "Lib";
    std::vector<Value> values;
    // Each value is given as its raw bits, held in the low end of 64. Negative numbers are not
    // sign-extended: 0xFFFE is the Int16 -2 and 0xFFFFFFF6 the Int32 -10. The DateTime carries
    // kind 2 in its top two bits, and the TimeSpan is one hour in ticks.
    std::vector<std::pair<PrimitiveType, uint64_t>> prims = {
        {PrimitiveType::Boolean, 1},           {PrimitiveType::Byte, 200},
        {PrimitiveType::Char, 0x20AC},         {PrimitiveType::Double, 0x400921FB54442D18ull},
        {PrimitiveType::Int16, 0xFFFE},        {PrimitiveType::Int32, 0xFFFFFFF6},
        {PrimitiveType::Int64, ~0ull},         {PrimitiveType::SByte, 0x80},
        {PrimitiveType::Single, 0x3F800000},   {PrimitiveType::TimeSpan, 36000000000ull},
        {PrimitiveType::DateTime, (2ull << 62) | 638375400000000000ull},
        {PrimitiveType::UInt16, 65535},        {PrimitiveType::UInt32, 0xFFFFFFFF},
        {PrimitiveType::UInt64, 1ull << 63},
    };
    for (auto& [t, bits] : prims) {
        cls->members.push_back({std::string("m") + toString(t), TypeInfo::ofPrimitive(t)});
        values.push_back(Value::prim(t, bits));
    }
    Graph g;
    cls->members.push_back({"mDecimal", TypeInfo::ofPrimitive(PrimitiveType::Decimal)});
    // A .NET decimal is wider than 64 bits, so it is kept as text, and the trailing zero of -12.50
    // has to survive.
    values.push_back(g.addDecimal("-12.50"));
    int32_t text = g.addString("h\xC3\xA9llo");
    cls->members.push_back({"text", TypeInfo::ofString()});
    values.push_back(Value::reference(text));
    cls->members.push_back({"again", TypeInfo::ofString()});
    values.push_back(Value::reference(text));
    int32_t ints = g.addArray(ArrayKind::SinglePrimitive, TypeInfo::ofPrimitive(PrimitiveType::Int32),
                              {Value::int32(1), Value::int32(-2)});
    cls->members.push_back({"ints", TypeInfo::ofPrimitiveArray(PrimitiveType::Int32)});
    values.push_back(Value::reference(ints));
    int32_t strs = g.addArray(ArrayKind::SingleString, TypeInfo::ofString(), {Value::reference(text), Value::null()});
    cls->members.push_back({"strs", {BinaryType::StringArray, PrimitiveType::None, {}, {}}});
    values.push_back(Value::reference(strs));
    // Holds a bare int among objects and then two nulls in a row, which the format may join into
    // one record. Reading back three elements shows that such a run is spread out again.
    int32_t objs = g.addArray(ArrayKind::SingleObject, TypeInfo::ofObject(), {Value::int32(5), Value::null(), Value::null()});
    cls->members.push_back({"objs", {BinaryType::ObjectArray, PrimitiveType::None, {}, {}}});
    values.push_back(Value::reference(objs));
    g.rootId = g.addObject(cls, values);

    Graph back = read(write(g), acceptAll());
    const Node& root = back.root();
    ASSERT_EQ(*root.cls, *cls);
    // Values are found by position: the primitives come first in the order of `prims`, then the
    // decimal, and after it the string and its second use.
    for (size_t i = 0; i < prims.size(); ++i) {
        EXPECT_TRUE(back.values(root)[i].isPrimitive(prims[i].first)) << i;
        EXPECT_EQ(back.values(root)[i].bits, prims[i].second) << toString(prims[i].first);
    }
    EXPECT_EQ(back.decimalText(back.values(root)[prims.size()]), "-12.50");
    const Node* s = back.find(back.values(root)[prims.size() + 1].ref);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(back.text(*s), "h\xC3\xA9llo");
    EXPECT_EQ(back.values(root)[prims.size() + 2].ref, s->id);  // the second use is a reference
    const Node* o = back.find(back.values(root).back().ref);
    ASSERT_NE(o, nullptr);
    ASSERT_EQ(back.values(*o).size(), 3u);
    EXPECT_EQ(back.values(*o)[0].asInt32(), 5);
    EXPECT_TRUE(back.values(*o)[2].isNull());
    // Comparing the bytes also covers the int and string arrays, whose contents are not looked at
    // above.
    EXPECT_EQ(write(back), write(g));
}

// Class records repeat from file to file and their layouts are reused: what a
// record refers to outside its own bytes (its library's name) and the filter
// must still come from the stream being read.
TEST(Nrbf, RepeatedClassRecordsTakeLibraryAndFilterFromTheirStream) {
    // The streams have the same class name and members and differ in the library, which is named
    // both for the class and for the type of its `next` member.
    auto stream = [](const char* lib, int32_t x) {
        auto cls = std::make_shared<ClassInfo>();
        cls->name = "Thing";
        cls->library = lib;
        cls->members = {{"x", TypeInfo::ofPrimitive(PrimitiveType::Int32)}, {"next", TypeInfo::ofClass("Thing", lib)}};
        Graph g;
        g.rootId = g.addObject(cls, {Value::int32(x), Value::null()});
        return write(g);
    };
    // The first library comes back after the second, so a layout remembered from either earlier
    // read could show up with the wrong name.
    for (const char* lib : {"LibA", "Library B", "LibA"}) {
        Graph g = read(stream(lib, 7), acceptAll());
        const ClassInfo& cls = *g.root().cls;
        EXPECT_EQ(cls.library, lib);
        EXPECT_EQ(cls.members.at(1).type.library, lib);
        EXPECT_EQ(g.values(g.root())[0].asInt32(), 7);
    }
    ReadOptions onlyB;
    // Both streams were accepted in the loop above under another filter; that answer must not
    // carry over to this one.
    onlyB.acceptClass = [](std::string_view, std::string_view lib) { return lib == "Library B"; };
    EXPECT_NO_THROW(read(stream("Library B", 1), onlyB));
    try {
        read(stream("LibA", 1), onlyB);
        FAIL() << "a class from another library was accepted";
    } catch (const NrbfError& e) {
        EXPECT_NE(std::string(e.what()).find("unexpected class"), std::string::npos) << e.what();
    }
}

// Readers on a thread hand their tables on; nothing of one read may show in
// the next, whether it failed half-way, was large, or was another record.
TEST(Nrbf, ReadsInARowShareNothingButRoom) {
    GameData big;
    for (int i = 1; i <= 40; ++i) big.levels.push_back({i, i % 4, i, 0, i, float(i), {}});
    GameData small;
    small.levels.push_back({1, 3, 2, 1, 1, 9.5f, {true, false, false, false, false}});
    const auto bigBytes = SaveFormat::Write(big), smallBytes = SaveFormat::Write(small);
    // Half a stream breaks off after some records have been taken in, so the failed read leaves
    // its tables partly filled.
    auto cut = smallBytes;
    cut.resize(cut.size() / 2);
    const PlayerData player{77, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const auto playerBytes = SaveFormat::Write(player);

    // The order matters: a large read, a failed one, a small one, another record type and the
    // large one again. Levels left over from the first read would give the small one more than its
    // single level.
    EXPECT_EQ(SaveFormat::ReadGameData(bigBytes).levels.size(), 40u);
    EXPECT_NE(readError(cut), "");
    GameData again = SaveFormat::ReadGameData(smallBytes);
    ASSERT_EQ(again.levels.size(), 1u);
    EXPECT_EQ(again.levels[0].stars, 3);
    EXPECT_FLOAT_EQ(again.levels[0].totalTimePlayed, 9.5f);
    EXPECT_EQ(SaveFormat::ReadPlayerData(playerBytes), player);
    EXPECT_EQ(SaveFormat::ReadGameData(bigBytes).levels[39].level, 40);
    // The graph read on its own still owns everything it holds.
    Graph g = read(smallBytes, acceptAll());
    // This read may take over the tables used before. Had `g` pointed into them, its class name
    // below would no longer hold.
    GameData after = SaveFormat::ReadGameData(bigBytes);
    EXPECT_EQ(after.levels.size(), 40u);
    EXPECT_EQ(g.root().cls->name, "GameData");
}

// A class record seen again in a later stream is matched once per schema
// class: another schema that names the class with other members still
// refuses it.
TEST(Nrbf, AReusedClassRecordIsCheckedAgainstEachSchemaOnItsOwn) {
    // Both schemas name the same class and library and differ in the one member, x against y.
    const Schema ints("Game", {{"Thing", {{"x", SchemaField::Kind::Int32, ""}}}});
    const Schema other("Game", {{"Thing", {{"y", SchemaField::Kind::Int32, ""}}}});
    RecordWriter w(ints);
    const auto bytes = w.finish(w.object("Thing", {Value::int32(5)}));
    // The second round meets a class record that has already been matched against this schema.
    for (int i = 0; i < 2; ++i) {
        RecordReader r(bytes, ints);
        EXPECT_EQ(r.root("Thing").Int32("x"), 5);
    }
    // The earlier match against `ints` must not count for this schema, whose member y the record
    // lacks.
    EXPECT_THROW(RecordReader(bytes, other).root("Thing"), NrbfError);
    // The refusal in turn must not spoil the match that `ints` already has.
    RecordReader again(bytes, ints);
    EXPECT_EQ(again.root("Thing").Int32("x"), 5);
}
