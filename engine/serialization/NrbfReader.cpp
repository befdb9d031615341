/*
 * Parses a .NET binary object stream into a Graph, and supplies the Graph's own table operations
 * and the list-name helpers. A Reader walks the bytes once with a single cursor: run takes the
 * header, then object records, and nested records recurse through readValueRecord back into
 * readObjectRecord. Value slots are reserved before a record's contents are read, while its node
 * is added only once they are complete, so inline children come before their parent in nodes().
 * References may point forward, so they are checked in one pass at the end. Parsed class layouts
 * are kept per thread and shared with later reads, but the class filter runs for each stream.
 */
#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/core/ThreadSpare.hpp"
#include "engine/serialization/Nrbf.hpp"

namespace eng::nrbf {

// Gives the text used in error messages. The switch has no default, so a compiler that warns about
// unhandled enumerators can point out a new one missing here.
const char* toString(PrimitiveType t) {
    switch (t) {
        case PrimitiveType::None: return "None";
        case PrimitiveType::Boolean: return "Boolean";
        case PrimitiveType::Byte: return "Byte";
        case PrimitiveType::Char: return "Char";
        case PrimitiveType::Decimal: return "Decimal";
        case PrimitiveType::Double: return "Double";
        case PrimitiveType::Int16: return "Int16";
        case PrimitiveType::Int32: return "Int32";
        case PrimitiveType::Int64: return "Int64";
        case PrimitiveType::SByte: return "SByte";
        case PrimitiveType::Single: return "Single";
        case PrimitiveType::TimeSpan: return "TimeSpan";
        case PrimitiveType::DateTime: return "DateTime";
        case PrimitiveType::UInt16: return "UInt16";
        case PrimitiveType::UInt32: return "UInt32";
        case PrimitiveType::UInt64: return "UInt64";
    }
    // Reached for a value cast from a number that has no enumerator, such as 4.
    return "?";
}

// The float's bit pattern is copied, not its numeric value: 1.0f becomes 0x3F800000 in the low
// half of bits, with the upper half zero. asSingle reverses this exactly, so NaN payloads and
// negative zero are kept by the copy.
Value Value::single(float f) {
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return prim(PrimitiveType::Single, b);
}
Value Value::dbl(double d) {
    uint64_t b;
    std::memcpy(&b, &d, 8);
    return prim(PrimitiveType::Double, b);
}
// Reinterprets the low 32 bits without looking at type, so the caller must already know that this
// is a Single. On an Int32 value of 1 it would give a tiny denormal, not 1.0f.
float Value::asSingle() const {
    uint32_t b = uint32_t(bits);
    float f;
    std::memcpy(&f, &b, 4);
    return f;
}
double Value::asDouble() const {
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

// Linear search by exact name. If a layout repeats a name, the first position wins; a name that is
// not found gives -1, so check the result before using it as an index into the values.
int ClassInfo::memberIndex(std::string_view member) const {
    for (size_t i = 0; i < members.size(); ++i)
        if (members[i].name == member) return int(i);
    return -1;
}

// Indices, node pointers and spans taken from the graph earlier are void after this. Layouts and
// element types are released as well, and live on only where someone else holds a shared pointer
// to them.
void Graph::clear() {
    rootId = 0;
    nodes_.clear();
    values_.clear();
    texts_.clear();
    types_.clear();
    classes_.clear();
    dense_.clear();
    sparse_.clear();
    decimals_.clear();
    nextId_ = 1;
}

// Node ids are unique within a graph, and this is where that is enforced. The returned reference
// points into nodes_ and lasts only until another node is added; keep the id instead.
const Node& Graph::add(Node n) {
    if (indexOf(n.id) != npos) throw NrbfError("duplicate object id " + std::to_string(n.id));
    if (n.id > 0 && n.id < denseLimit) {
        // Unused slots are filled with npos, which indexOf reports as absent. Growth at least
        // doubles, so ids arriving in order do not resize each time: with 8 slots, id 8 gives
        // max(9, 16) = 16 slots.
        if (size_t(n.id) >= dense_.size()) dense_.resize(std::max(size_t(n.id) + 1, dense_.size() * 2), npos);
        dense_[size_t(n.id)] = nodes_.size();
    } else {
        sparse_[n.id] = nodes_.size();
    }
    if (n.id >= nextId_) nextId_ = n.id + 1;
    nodes_.push_back(n);
    return nodes_.back();
}
// Layouts are compared by pointer, not by content, so two equal layouts made separately are both
// kept. The returned raw pointer stays good while classes_ grows, because it points at the shared
// object and not into the vector.
const ClassInfo* Graph::keep(const std::shared_ptr<const ClassInfo>& cls) {
    // Graphs use a handful of classes, mostly the latest one again.
    for (auto it = classes_.rbegin(); it != classes_.rend(); ++it)
        if (*it == cls) return it->get();
    classes_.push_back(cls);
    return cls.get();
}
// Nodes hold the returned index rather than a pointer, since a later push may move the strings.
// Equal texts are not merged.
uint32_t Graph::keepText(std::string text) {
    texts_.push_back(std::move(text));
    return uint32_t(texts_.size() - 1);
}
uint32_t Graph::keepType(TypeInfo type) { return keepType(std::make_shared<const TypeInfo>(std::move(type))); }
uint32_t Graph::keepType(std::shared_ptr<const TypeInfo> type) {
    types_.push_back(std::move(type));
    return uint32_t(types_.size() - 1);
}
// New slots are default Values, which are null, so a slot that is never set afterwards reads as
// null. A count of 0 returns the current end, which together with a count of 0 in the node makes
// an empty span.
uint32_t Graph::appendNulls(size_t count) {
    uint32_t first = uint32_t(values_.size());
    values_.resize(values_.size() + count);
    return first;
}
// The span must not view this graph's own values_: vector insert does not allow a source range
// inside the vector itself, and growth would move it. Copy such values out first.
uint32_t Graph::appendValues(std::span<const Value> values) {
    uint32_t first = uint32_t(values_.size());
    values_.insert(values_.end(), values.begin(), values.end());
    return first;
}
// The Value carries only the position of its text in decimals_, so it has meaning only with this
// graph. Copied into another graph it would name a different text or none.
Value Graph::addDecimal(std::string text) {
    decimals_.push_back(std::move(text));
    return Value::prim(PrimitiveType::Decimal, decimals_.size() - 1);
}
// Checks both the type and the index, so a non-decimal, or an index past this graph's texts,
// throws instead of reading out of range.
const std::string& Graph::decimalText(const Value& v) const {
    if (!v.isPrimitive(PrimitiveType::Decimal) || v.bits >= decimals_.size()) throw NrbfError("not a decimal value");
    return decimals_[v.bits];
}
// rootId is a plain field that can be set before its node exists, as the reader does, so the
// lookup can fail and then throws. A graph just cleared has rootId 0.
const Node& Graph::root() const {
    const Node* n = find(rootId);
    if (!n) throw NrbfError("the root object " + std::to_string(rootId) + " is missing");
    return *n;
}
int32_t Graph::addString(std::string text) {
    Node n;
    n.kind = Node::Kind::String;
    n.id = nextId();
    n.aux = keepText(std::move(text));
    return add(n).id;
}
// Values are stored in the order given, which must be the member order of cls, because a node
// finds its members by position alone. The layout is shared with the graph, not copied.
int32_t Graph::addObject(const std::shared_ptr<const ClassInfo>& cls, std::span<const Value> values) {
    Node n;
    n.kind = Node::Kind::Class;
    n.id = nextId();
    n.cls = keep(cls);
    n.first = appendValues(values);
    n.count = uint32_t(values.size());
    return add(n).id;
}
int32_t Graph::addArray(ArrayKind kind, TypeInfo element, std::span<const Value> values) {
    return addArray(kind, std::make_shared<const TypeInfo>(std::move(element)), values);
}
// Taking a shared element type lets many arrays, also in different graphs, use one TypeInfo. The
// overload that takes a TypeInfo by value makes a new shared one per call.
int32_t Graph::addArray(ArrayKind kind, std::shared_ptr<const TypeInfo> element, std::span<const Value> values) {
    Node n;
    n.kind = Node::Kind::Array;
    n.id = nextId();
    n.arrayKind = kind;
    n.aux = keepType(std::move(element));
    n.first = appendValues(values);
    n.count = uint32_t(values.size());
    return add(n).id;
}

// Class Item in library Lib gives a name ending in [[Item, Lib]]. The inner brackets belong to the
// one type argument and the outer ones to the argument list.
std::string genericListClassName(std::string_view elementClass, std::string_view elementLibrary) {
    return "System.Collections.Generic.List`1[[" + std::string(elementClass) + ", " + std::string(elementLibrary) +
           "]]";
}

// The result is a view into the argument, so that string must outlive it. Names that do not have
// the exact prefix and the closing brackets give an empty view.
std::string_view genericListElementClass(std::string_view name) {
    constexpr std::string_view prefix = "System.Collections.Generic.List`1[[";
    if (name.substr(0, prefix.size()) != prefix || name.size() < prefix.size() + 2 ||
        name.substr(name.size() - 2) != "]]")
        return {};
    std::string_view inner = name.substr(prefix.size(), name.size() - prefix.size() - 2);
    // The class name ends at the first comma; what follows is the library. For [[Item, Lib]] this
    // yields Item. With no comma, find returns npos and the whole inner text is taken.
    size_t comma = inner.find(',');
    std::string_view cls = inner.substr(0, comma);
    // An element that is itself generic has its own brackets before the first comma, so the cut
    // would leave a broken name. Such elements, and array elements like Item[], are reported as
    // not found.
    if (cls.empty() || cls.find('[') != std::string_view::npos) return {};
    return cls;
}

namespace {

// Returns the fixed byte count in the stream, or 0 where there is none. Callers that divide by the
// result must rule out 0 first: they treat Char as at least 1 byte and refuse Decimal.
size_t primitiveSize(PrimitiveType t) {
    switch (t) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte: return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16: return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single: return 4;
        case PrimitiveType::Double:
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime: return 8;
        default: return 0;  // Char and Decimal vary; None is not a value
    }
}

// Accepts exactly the enumerators of PrimitiveType except None; 4 is a gap in the numbering.
bool validPrimitive(uint8_t b) {
    return b >= 1 && b <= 16 && b != 4;
}

// Reads one stream, once: the cursor, budget and counters are never reset, so a new Reader is
// needed per stream. It keeps a view of the bytes and references to the options and the graph, all
// of which must outlive it.
class Reader {
public:
    Reader(std::span<const uint8_t> bytes, const ReadOptions& o, Graph& into)
        : b_(bytes), opt_(o), g_(into), ids_(*idsSpare_) {
        g_.clear();
        // A hostile stream may have grown them; do not keep that much around.
        if (ids_.dense.capacity() > 4096) ids_.dense = {};
        if (ids_.sparse.bucket_count() > 1024) ids_.sparse = {};
        // The id table is reused from an earlier read, and its slots hold views into that read's
        // input and pointers to its layouts. They must be gone before the first id is claimed, or
        // old ids would count as duplicates.
        ids_.dense.clear();
        ids_.sparse.clear();
        // Runs of nulls cost a few bytes for any length, so arrays are bounded by
        // a budget for the whole stream rather than by their own bytes.
        elementBudget_ = 2 * bytes.size() + 65536;
        // Estimates only, the tables still grow when they are short: 1000 bytes reserve 45 nodes
        // and 258 values.
        g_.reserve(bytes.size() / 24 + 4, bytes.size() / 4 + 8);
        ids_.dense.reserve(std::min<size_t>(bytes.size() / 24 + 16, denseIds));
    }

    // The header is 17 bytes: the record type and four 32-bit integers. After it, libraries and
    // objects may come in any order until MessageEnd, as long as a library or class layout
    // precedes its first use.
    void run() {
        if (readByte() != uint8_t(RecordType::SerializedStreamHeader)) fail("the stream does not start with a header");
        int32_t rootId = readInt32();
        readInt32();  // header id
        int32_t major = readInt32(), minor = readInt32();
        if (major != 1 || minor != 0)
            fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
        g_.rootId = rootId;
        for (;;) {
            size_t at = pos_;
            auto rt = RecordType(readByte());
            if (rt == RecordType::MessageEnd) break;
            if (rt == RecordType::BinaryLibrary) {
                readLibrary();
                continue;
            }
            // Nulls, references and typed primitives mean something only inside a member or
            // element slot, so they are refused here.
            if (!isObjectRecord(rt)) failAt(at, "unexpected record " + std::to_string(int(rt)) + " at the top level");
            readObjectRecord(rt, at, 0);
        }
        if (pos_ != b_.size()) fail(std::to_string(b_.size() - pos_) + " stray bytes after the end of the message");
        validate();
    }

private:
    [[noreturn]] void failAt(size_t at, const std::string& what) {
        throw NrbfError("NRBF stream, offset " + std::to_string(at) + ": " + what);
    }
    [[noreturn]] void fail(const std::string& what) { failAt(pos_, what); }

    size_t left() const { return b_.size() - pos_; }
    void need(size_t n) {
        // Compares against what is left instead of adding n to the cursor, so a huge n cannot wrap
        // around. pos_ therefore never passes the end, which left() relies on for its subtraction.
        if (n > left()) [[unlikely]] endsEarly(n);
    }
    // Out of line: every read checks, and the message is long to build.
    [[noreturn]] [[gnu::noinline]] void endsEarly(size_t n) {
        fail("the stream ends early (" + std::to_string(n) + " bytes needed, " + std::to_string(left()) + " left)");
    }
    uint8_t readByte() {
        need(1);
        return b_[pos_++];
    }
    // Reads n bytes, at most 8, as an unsigned little-endian number: 2C 01 gives 0x012C = 300.
    // Small signed types stay zero-extended, so an SByte of -1 is held as 255.
    uint64_t readLE(size_t n) {
        need(n);
        uint64_t v = 0;
        if constexpr (std::endian::native == std::endian::little) {
            // Copying n bytes into the zeroed v fills its low end only on a little-endian machine,
            // hence the separate loop for the others.
            std::memcpy(&v, b_.data() + pos_, n);
        } else {
            for (size_t i = 0; i < n; ++i) v |= uint64_t(b_[pos_ + i]) << (8 * i);
        }
        pos_ += n;
        return v;
    }
    int32_t readInt32() { return int32_t(uint32_t(readLE(4))); }

    std::string readString() { return std::string(readStringView()); }
    // A view into the input, which outlives the read.
    std::string_view readStringView() {
        uint32_t len = 0;
        // The length comes in groups of seven bits, lowest first, and the high bit says that
        // another byte follows: AC 02 gives 0x2C + (2 << 7) = 300. The fifth byte may add only
        // three bits, which caps the length at 31 bits.
        for (int i = 0;; ++i) {
            if (i == 5) fail("string length prefix is longer than five bytes");
            uint8_t c = readByte();
            if (i == 4 && (c & 0xF8)) fail("string length out of range");
            len |= uint32_t(c & 0x7F) << (7 * i);
            if (!(c & 0x80)) break;
        }
        need(len);
        std::string_view s(reinterpret_cast<const char*>(b_.data() + pos_), len);
        pos_ += len;
        return s;
    }

    // A count that sizes what follows: non-negative and at most `perItem`
    // bytes each of what is left.
    size_t readCount(const char* what, size_t minBytesEach) {
        size_t at = pos_;
        int32_t n = readInt32();
        if (n < 0) failAt(at, std::string("negative ") + what);
        // Dividing what is left avoids an overflow that multiplying the count could cause. With 10
        // bytes left and at least 1 byte each, a count of 11 fails before anything is sized by it.
        if (minBytesEach && size_t(n) > left() / minBytesEach)
            failAt(at, std::string(what) + " " + std::to_string(n) + " exceeds the bytes left");
        return size_t(n);
    }

    // Objects and libraries share one id space.
    struct IdSlot {
        bool claimed = false;
        bool isLibrary = false;
        std::string_view library;         // its name, for a library
        const ClassInfo* cls = nullptr;   // its class layout, for a class record
    };
    static constexpr size_t denseIds = 1 << 16;
    // Ids are mostly small and dense: a table for those, a map for the rest.
    struct IdTable {
        std::vector<IdSlot> dense;
        std::unordered_map<int32_t, IdSlot> sparse;

        // Creates the slot if needed. The reference is good only until the next call, since
        // growing dense moves its slots. With 16 slots, id 20 grows the table to max(21, 16, 32) =
        // 32.
        IdSlot& at(int32_t id) {
            if (id <= 0 || size_t(id) >= denseIds) return sparse[id];
            if (size_t(id) >= dense.size()) dense.resize(std::max({size_t(id) + 1, size_t(16), dense.size() * 2}));
            return dense[size_t(id)];
        }
        const IdSlot* find(int32_t id) const {
            if (id > 0 && size_t(id) < dense.size()) return &dense[size_t(id)];
            if (id > 0 && size_t(id) < denseIds) return nullptr;
            auto it = sparse.find(id);
            return it == sparse.end() ? nullptr : &it->second;
        }
    };

    // An id is claimed as soon as it is read, before the record's contents, so a nested record
    // using its parent's id is caught although the parent's node does not exist yet.
    IdSlot& claimId(int32_t id, size_t at) {
        if (id == 0) failAt(at, "object id 0");
        IdSlot& s = ids_.at(id);
        if (s.claimed) failAt(at, "duplicate id " + std::to_string(id));
        s.claimed = true;
        return s;
    }

    void readLibrary() {
        size_t at = pos_;
        int32_t id = readInt32();
        IdSlot& s = claimId(id, at);
        s.isLibrary = true;
        // Only a view is stored, which is enough for this read. Layouts that outlive the input
        // copy the name into their own string.
        s.library = readStringView();
    }

    std::string_view libraryName(int32_t id) const {
        const IdSlot* s = ids_.find(id);
        return s && s->isLibrary ? s->library : std::string_view();
    }

    // Also notes the id in usedLibraries_, so that remember can store which names the parsed
    // record depended on. Parsing code has to resolve libraries through here, or a cached layout
    // could match under a different library.
    std::string_view library(int32_t id, size_t at) {
        const IdSlot* s = ids_.find(id);
        if (!s || !s->isLibrary) failAt(at, "unknown library id " + std::to_string(id));
        usedLibraries_.push_back(id);
        return s->library;
    }

    // Class records parsed lately on this thread, by their exact bytes after
    // the object id. Parsing is a function of those bytes and of the names of
    // the libraries they refer to, so a record that matches both parses to the
    // same layout: it is taken as it is, and every check on its content held
    // when it was first parsed. Filters, ids and limits are still applied per
    // stream by the caller.
    // The same holds for the element type of a BinaryArray (rt BinaryArray,
    // the bytes of the type and its additional info).
    struct CachedClass {
        RecordType rt;
        std::vector<uint8_t> bytes;
        std::vector<std::pair<int32_t, std::string>> libraries;
        std::shared_ptr<const ClassInfo> cls;
        std::shared_ptr<const TypeInfo> type;  // BinaryArray
    };
    // Room for the game's five records (16 class records, 5 element types).
    static constexpr size_t classCacheSize = 32, classCacheMaxBytes = 4096;
    struct ClassCache {
        std::vector<CachedClass> entries;
        size_t next = 0;  // the entry to replace
        size_t hint = 0;  // where to look first: the entry after the last hit
    };
    // One cache per thread, so no locking is needed. Entries hold shared pointers, and their
    // layouts survive the graph they were first read for.
    static ClassCache& classCache() {
        thread_local ClassCache cache;
        return cache;
    }

    // Streams of one kind repeat their class records in the same order, so
    // the search starts after the last hit.
    const CachedClass* cached(RecordType rt) {
        auto& c = classCache();
        const size_t n = c.entries.size();
        for (size_t k = 0; k < n; ++k) {
            size_t i = (c.hint + k) % n;
            const CachedClass& e = c.entries[i];
            // Comparing only the entry's length is enough: these records mark their own end, so
            // equal leading bytes parse to the same layout whatever comes after them.
            if (e.rt != rt || e.bytes.size() > left() || std::memcmp(e.bytes.data(), b_.data() + pos_, e.bytes.size()))
                continue;
            bool same = true;
            // The bytes hold library ids, not names. Library 2 may be one library in this stream
            // and another in the stream the entry came from, so each id must stand for the same
            // name now.
            for (auto& [id, name] : e.libraries) {
                const IdSlot* s = ids_.find(id);
                if (!s || !s->isLibrary || s->library != name) {
                    same = false;
                    break;
                }
            }
            if (!same) continue;
            pos_ += e.bytes.size();
            c.hint = (i + 1) % n;
            return &e;
        }
        return nullptr;
    }

    // Stores the bytes from the given offset to the cursor, so call it right after the record's
    // type information is parsed and before any member value is read. The layout is shared from
    // here on and must not be altered.
    void remember(RecordType rt, size_t from, std::shared_ptr<const ClassInfo> cls,
                  std::shared_ptr<const TypeInfo> type = nullptr) {
        if (pos_ - from > classCacheMaxBytes) return;
        CachedClass e;
        e.rt = rt;
        e.bytes.assign(b_.begin() + std::ptrdiff_t(from), b_.begin() + std::ptrdiff_t(pos_));
        // A record may name one library several times, for its members and for itself; one entry
        // per id is enough for the check in cached.
        for (int32_t id : usedLibraries_) {
            bool dup = false;
            for (auto& l : e.libraries) dup = dup || l.first == id;
            if (!dup) e.libraries.emplace_back(id, libraryName(id));
        }
        e.cls = std::move(cls);
        e.type = std::move(type);
        auto& c = classCache();
        // The cache fills to 32 entries, then next goes round from 0 and replaces the oldest entry
        // first, regardless of how often it was hit.
        if (c.entries.size() < classCacheSize) {
            c.entries.push_back(std::move(e));
        } else {
            c.entries[c.next] = std::move(e);
            c.next = (c.next + 1) % classCacheSize;
        }
    }

    static bool isObjectRecord(RecordType rt) {
        switch (rt) {
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
            case RecordType::BinaryObjectString:
            case RecordType::BinaryArray:
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString: return true;
            default: return false;
        }
    }

    Value readPrimitive(PrimitiveType t) {
        size_t at = pos_;
        Value v;
        v.kind = Value::Kind::Primitive;
        v.type = t;
        switch (t) {
            case PrimitiveType::Char: v.bits = readUtf8Char(); break;
            case PrimitiveType::Decimal: {
                std::string text = readString();
                if (text.size() > 64) failAt(at, "decimal text too long");
                return g_.addDecimal(std::move(text));
            }
            case PrimitiveType::DateTime:
                v.bits = readLE(8);
                // The mask leaves the top two bits, which hold the kind of the date-time in .NET's
                // format, out of the range check. The stored value keeps all 64 bits.
                if ((v.bits & 0x3FFF'FFFF'FFFF'FFFFull) > uint64_t(DateTime::MaxTicks))
                    failAt(at, "date-time ticks out of range");
                break;
            case PrimitiveType::Boolean:
                v.bits = readByte();
                if (v.bits > 1) failAt(at, "boolean value " + std::to_string(v.bits));
                break;
            default: {
                size_t n = primitiveSize(t);
                if (!n) failAt(at, std::string("not a primitive value type: ") + toString(t));
                v.bits = readLE(n);
            }
        }
        return v;
    }

    uint32_t readUtf8Char() {
        size_t at = pos_;
        uint8_t c = readByte();
        if (c < 0x80) return c;
        // The number of leading one bits gives the count of bytes to follow. For E2 82 AC, extra
        // is 2 and the lead byte leaves 2; then (2 << 6) | 2 = 130 and (130 << 6) | 0x2C = 0x20AC.
        int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        if (extra < 0) failAt(at, "invalid UTF-8 lead byte in a char");
        uint32_t cp = c & (0x3F >> extra);
        for (int i = 0; i < extra; ++i) {
            uint8_t k = readByte();
            if ((k & 0xC0) != 0x80) failAt(at, "invalid UTF-8 sequence in a char");
            cp = (cp << 6) | (k & 0x3F);
        }
        return cp;
    }

    PrimitiveType readPrimitiveType() {
        size_t at = pos_;
        uint8_t p = readByte();
        if (!validPrimitive(p)) failAt(at, "invalid primitive type " + std::to_string(p));
        return PrimitiveType(p);
    }

    // Reads what follows a type byte: a primitive type, a class name, a class name with a library
    // id, or nothing. The offset passed in serves only the error message for an unknown type.
    TypeInfo readAdditionalInfo(BinaryType bt, size_t at) {
        TypeInfo t;
        t.type = bt;
        switch (bt) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: t.primitive = readPrimitiveType(); break;
            case BinaryType::SystemClass: t.className = readString(); break;
            case BinaryType::Class: {
                t.className = readString();
                size_t libAt = pos_;
                t.library = std::string(library(readInt32(), libAt));
                break;
            }
            case BinaryType::String:
            case BinaryType::Object:
            case BinaryType::ObjectArray:
            case BinaryType::StringArray: break;
            default: failAt(at, "invalid binary type " + std::to_string(int(bt)));
        }
        return t;
    }

    std::shared_ptr<ClassInfo> readClassInfo() {
        auto cls = std::make_shared<ClassInfo>();
        cls->name = readString();
        // Each member name takes at least its one-byte length prefix, so the count cannot exceed
        // the bytes left and the resize below stays in proportion to the stream.
        size_t n = readCount("member count", 1);
        cls->members.resize(n);
        for (auto& m : cls->members) m.name = readString();
        return cls;
    }

    void readMemberTypes(ClassInfo& cls) {
        // The stream lists the type bytes of all members first and their additional information
        // afterwards, so the types must be held until the second loop.
        std::vector<BinaryType> types(cls.members.size());
        for (auto& t : types) {
            size_t at = pos_;
            uint8_t v = readByte();
            if (v > 7) failAt(at, "invalid binary type " + std::to_string(v));
            t = BinaryType(v);
        }
        for (size_t i = 0; i < types.size(); ++i) cls.members[i].type = readAdditionalInfo(types[i], pos_);
    }

    // Fails when no filter is set as well as when the filter says no. It runs for cached layouts
    // too, since different callers may accept different classes.
    void accept(const ClassInfo& cls, size_t at) {
        if (!opt_.acceptClass || !opt_.acceptClass(cls.name, cls.library))
            failAt(at, "unexpected class \"" + cls.name + "\"" +
                           (cls.library.empty() ? std::string() : " in library \"" + cls.library + "\""));
    }

    const Node& addNode(const Node& n, size_t at) {
        if (g_.size() >= opt_.maxNodes) failAt(at, "too many objects");
        return g_.add(n);
    }

    // Reads an object record whose type byte was just consumed; returns its id.
    int32_t readObjectRecord(RecordType rt, size_t at, size_t depth) {
        // Top-level records have depth 0 and each inline record adds one, so with the default
        // limit depth 64 is still read and 65 fails. This bounds the recursion.
        if (depth > opt_.maxDepth) failAt(at, "records nested too deeply");
        switch (rt) {
            case RecordType::ClassWithId: {
                int32_t id = readInt32();
                claimId(id, at);
                size_t metaAt = pos_;
                int32_t meta = readInt32();
                // Only records that declare a layout in full set cls in their slot. A metadata id
                // naming a string, a library or another ClassWithId record is therefore refused.
                const IdSlot* slot = ids_.find(meta);
                const ClassInfo* cls = slot ? slot->cls : nullptr;
                if (!cls) failAt(metaAt, "class metadata " + std::to_string(meta) + " not seen before");
                return readClassValues(id, cls, at, depth);
            }
            case RecordType::ClassWithMembersAndTypes:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembers: {
                int32_t id = readInt32();
                claimId(id, at);
                const CachedClass* hit = cached(rt);
                std::shared_ptr<const ClassInfo> cls = hit ? hit->cls : nullptr;
                if (!cls) {
                    size_t from = pos_;
                    usedLibraries_.clear();
                    auto parsed = readClassInfo();
                    bool typed = rt == RecordType::ClassWithMembersAndTypes || rt == RecordType::SystemClassWithMembersAndTypes;
                    // Without types in the record, members keep the default Object type and
                    // readClassValues expects a full record for each value.
                    parsed->typed = typed;
                    if (typed) readMemberTypes(*parsed);
                    if (rt == RecordType::ClassWithMembersAndTypes || rt == RecordType::ClassWithMembers) {
                        size_t libAt = pos_;
                        parsed->library = std::string(library(readInt32(), libAt));
                    }
                    // Remembered before the filter is asked, so the cache may hold layouts that
                    // this caller refuses; they still have to pass accept on each later use.
                    remember(rt, from, parsed);
                    cls = std::move(parsed);
                }
                accept(*cls, at);
                if (classRecords_ >= opt_.maxClassRecords) failAt(at, "too many class records");
                ++classRecords_;
                const ClassInfo* kept = g_.keep(cls);
                // Set before the values are read, because an object's own members may hold further
                // objects of the same class, written as ClassWithId with this id, as in a linked
                // list.
                ids_.at(id).cls = kept;
                return readClassValues(id, kept, at, depth);
            }
            case RecordType::BinaryObjectString: {
                Node n;
                n.kind = Node::Kind::String;
                n.id = readInt32();
                claimId(n.id, at);
                n.aux = g_.keepText(readString());
                return addNode(n, at).id;
            }
            case RecordType::ArraySinglePrimitive: {
                size_t len;
                Node n = arrayHeader(at, ArrayKind::SinglePrimitive, len);
                // The array length was the last thing read, so it starts four bytes back. This has
                // to be taken before the element type moves the cursor.
                size_t lenAt = pos_ - 4;
                PrimitiveType p = readPrimitiveType();
                if (p == PrimitiveType::Decimal) failAt(at, "decimal arrays are not supported");
                size_t each = p == PrimitiveType::Char ? 1 : primitiveSize(p);
                // The divisor is never 0: readPrimitiveType lets no None through, Decimal has just
                // been refused, and Char counts as its shortest form of one byte.
                if (len > left() / each) failAt(lenAt, "array length exceeds the bytes left");
                n.aux = g_.keepType(TypeInfo::ofPrimitive(p));
                open(n, len);
                for (size_t i = 0; i < len; ++i) g_.setValue(n.first + i, readPrimitive(p));
                return addNode(n, at).id;
            }
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString: {
                size_t len;
                Node n = arrayHeader(at, rt == RecordType::ArraySingleObject ? ArrayKind::SingleObject
                                                                             : ArrayKind::SingleString, len);
                n.aux = g_.keepType(rt == RecordType::ArraySingleObject ? TypeInfo::ofObject() : TypeInfo::ofString());
                open(n, len);
                readElements(n, depth);
                return addNode(n, at).id;
            }
            case RecordType::BinaryArray: return readBinaryArray(at, depth);
            default: failAt(at, "record " + std::to_string(int(rt)) + " is not an object");
        }
    }

    Node arrayHeader(size_t at, ArrayKind kind, size_t& len) {
        Node n;
        n.kind = Node::Kind::Array;
        n.arrayKind = kind;
        n.id = readInt32();
        claimId(n.id, at);
        len = reserveElements(at);
        return n;
    }

    // Gives the node its values, null until read. Taken before any nested
    // record is read, so a record's values stay together.
    void open(Node& n, size_t count) {
        // If an array of 3 opens at slot 10 it owns slots 10 to 12, and the values of an object
        // nested in it start at 13. Nodes need this, as they store only a first index and a count.
        n.first = g_.appendNulls(count);
        n.count = uint32_t(count);
    }

    size_t reserveElements(size_t at) {
        int32_t len = readInt32();
        if (len < 0) failAt(at, "negative array length");
        if (size_t(len) > elementBudget_) failAt(at, "array length " + std::to_string(len) + " is out of proportion to the stream");
        // Taken off even when the elements turn out to be real records and not nulls, so the order
        // and kind of arrays make no difference to the total.
        elementBudget_ -= size_t(len);
        return size_t(len);
    }

    int32_t readBinaryArray(size_t at, size_t depth) {
        Node n;
        n.kind = Node::Kind::Array;
        n.arrayKind = ArrayKind::Binary;
        n.id = readInt32();
        claimId(n.id, at);
        uint8_t shape = readByte();
        int32_t rank = readInt32();
        if (shape > 5) failAt(at, "invalid binary array type " + std::to_string(shape));
        // Shape 1 is a jagged array, whose elements are arrays themselves; with rank 1 its
        // elements are read like those of shape 0.
        if (rank != 1 || (shape != 0 && shape != 1))
            failAt(at, "only single-dimensional arrays without lower bounds are supported");
        // The length comes before the element type in this record, so the check against the bytes
        // left must wait until the element size is known.
        size_t len = reserveElements(at);
        std::shared_ptr<const TypeInfo> element = readElementType();
        if (element->type == BinaryType::Primitive) {
            PrimitiveType p = element->primitive;
            if (p == PrimitiveType::Decimal) failAt(at, "decimal arrays are not supported");
            size_t each = p == PrimitiveType::Char ? 1 : primitiveSize(p);
            if (len > left() / each) failAt(at, "array length exceeds the bytes left");
            open(n, len);
            for (size_t i = 0; i < len; ++i) g_.setValue(n.first + i, readPrimitive(p));
        } else {
            open(n, len);
            readElements(n, depth);
        }
        n.aux = g_.keepType(std::move(element));
        return addNode(n, at).id;
    }

    // A BinaryArray's element type; class types are remembered, as their
    // names are long and lists of them frequent.
    std::shared_ptr<const TypeInfo> readElementType() {
        if (const CachedClass* hit = cached(RecordType::BinaryArray)) return hit->type;
        size_t typeAt = pos_;
        uint8_t bt = readByte();
        if (bt > 7) failAt(typeAt, "invalid binary type " + std::to_string(bt));
        usedLibraries_.clear();
        auto t = std::make_shared<const TypeInfo>(readAdditionalInfo(BinaryType(bt), typeAt));
        // Other element types are only a byte or two long, and parsing them again costs less than
        // a cache entry.
        if (t->type == BinaryType::Class || t->type == BinaryType::SystemClass)
            remember(RecordType::BinaryArray, typeAt, nullptr, t);
        return t;
    }

    // Reads the elements of an opened array node; runs of nulls leave their
    // slots as they are.
    void readElements(const Node& n, size_t depth) {
        const size_t len = n.count;
        for (size_t have = 0; have < len;) {
            size_t at = pos_;
            auto rt = RecordType(readByte());
            if (rt == RecordType::ObjectNullMultiple || rt == RecordType::ObjectNullMultiple256) {
                // The long form has a four-byte count, the short form one byte. A negative count
                // turns into a large unsigned one, -1 into 4294967295, and fails the fit check
                // below.
                size_t count = rt == RecordType::ObjectNullMultiple ? size_t(uint32_t(readInt32())) : readByte();
                if (count == 0 || count > len - have)
                    failAt(at, "null run of " + std::to_string(count) + " does not fit the array");
                // With 5 elements and 2 already read, a run of 3 ends the array, while a run of 4
                // would have failed.
                have += count;
                continue;
            }
            Value v = readValueRecord(rt, at, depth);
            // The slot is addressed by index after the value is complete, since reading a nested
            // record may grow the value table and move it.
            g_.setValue(n.first + have++, v);
        }
    }

    int32_t readClassValues(int32_t id, const ClassInfo* cls, size_t at, size_t depth) {
        Node n;
        n.kind = Node::Kind::Class;
        n.id = id;
        n.cls = cls;
        open(n, cls->members.size());
        for (size_t i = 0; i < cls->members.size(); ++i) {
            const MemberInfo& m = cls->members[i];
            // Members declared as primitives are stored bare, without a record byte. Treating such
            // a member as a record would take its first data byte for a record type and lose the
            // place in the stream.
            if (cls->typed && m.type.type == BinaryType::Primitive) {
                g_.setValue(n.first + i, readPrimitive(m.type.primitive));
            } else {
                size_t vat = pos_;
                Value v = readValueRecord(RecordType(readByte()), vat, depth);
                g_.setValue(n.first + i, v);
            }
        }
        // The node is added after its members, so the object limit counts finished objects; those
        // still open are bounded by the depth limit.
        return addNode(n, at).id;
    }

    // A member or element given as a record (type byte already read).
    Value readValueRecord(RecordType rt, size_t at, size_t depth) {
        // Libraries may be declared right before the value that needs them. They fill no slot
        // themselves, and the offset moves along so that errors name the actual value record.
        while (rt == RecordType::BinaryLibrary) {
            readLibrary();
            at = pos_;
            rt = RecordType(readByte());
        }
        switch (rt) {
            case RecordType::ObjectNull: return Value::null();
            case RecordType::MemberReference: {
                int32_t id = readInt32();
                if (id == 0) failAt(at, "reference to id 0");
                // The target need not exist yet, as .NET writes many objects after their referrer.
                // validate checks it at the end.
                return Value::reference(id);
            }
            // A primitive in a slot declared as object carries its own type byte, unlike one in a
            // slot declared as primitive.
            case RecordType::MemberPrimitiveTyped: return readPrimitive(readPrimitiveType());
            default:
                // Null runs also end here. They are handled in readElements before this call, so a
                // run in place of a class member is an error.
                if (!isObjectRecord(rt)) failAt(at, "unexpected record " + std::to_string(int(rt)) + " as a value");
                return Value::reference(readObjectRecord(rt, at, depth + 1));
        }
    }

    // The lookup covers nodes only, so a reference to a library's id fails even though objects and
    // libraries share their ids.
    void validate() {
        for (auto& n : g_.nodes())
            for (auto& v : g_.values(n))
                if (v.kind == Value::Kind::Reference && !g_.find(v.ref))
                    throw NrbfError("NRBF stream: object " + std::to_string(n.id) + " refers to missing object " +
                                    std::to_string(v.ref));
        if (!g_.find(g_.rootId)) throw NrbfError("NRBF stream: the root object " + std::to_string(g_.rootId) + " is missing");
    }

    std::span<const uint8_t> b_;
    const ReadOptions& opt_;
    size_t pos_ = 0;
    size_t elementBudget_ = 0;
    Graph& g_;
    // Kept on the thread for the next read.
    ThreadSpare<IdTable> idsSpare_;
    // Bound to the table inside idsSpare_, so it has to stay declared after it: members are
    // initialised in declaration order.
    IdTable& ids_;
    size_t classRecords_ = 0;
    std::vector<int32_t> usedLibraries_;  // by the class record being parsed
};

}  // namespace

// The graph is filled in place. If the read throws, it holds whatever was read up to then and has
// to be cleared or read into again before use.
void read(std::span<const uint8_t> bytes, const ReadOptions& options, Graph& into) {
    Reader(bytes, options, into).run();
}

Graph read(std::span<const uint8_t> bytes, const ReadOptions& options) {
    Graph g;
    read(bytes, options, g);
    return g;
}

}  // namespace eng::nrbf
