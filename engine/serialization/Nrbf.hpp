#pragma once
// MS-NRBF, the binary object-graph format of .NET's BinaryFormatter.
//
// A stream is read into a Graph: one node per object record (class object,
// string or array) keyed by its object id, member and element values held as
// primitives, nulls or references to nodes. The reader trusts nothing: every
// count and length is checked against the bytes that are left, classes are
// accepted only when the caller's filter says so, and any inconsistency ends
// the read with an NrbfError naming the offset. The writer lays a Graph out as
// .NET does: root first, other objects as references written after their
// referrer, strings inline at first use, class metadata reused by ClassWithId.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/DateTime.hpp"

namespace eng::nrbf {

class NrbfError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class RecordType : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

enum class BinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : uint8_t {
    None = 0,
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

const char* toString(PrimitiveType t);

// A member or element value: null, a primitive, or a reference to a node.
// Small and trivially copyable; a Decimal keeps its text in the graph.
struct Value {
    enum class Kind : uint8_t { Null, Primitive, Reference };
    Kind kind = Kind::Null;
    PrimitiveType type = PrimitiveType::None;
    int32_t ref = 0;       // object id for Reference
    uint64_t bits = 0;     // the primitive's bytes, little-endian, zero-extended;
                           // for Decimal the index of its text in the graph

    static Value null() { return {}; }
    static Value reference(int32_t id) {
        Value v;
        v.kind = Kind::Reference;
        v.ref = id;
        return v;
    }
    static Value boolean(bool b) { return prim(PrimitiveType::Boolean, b ? 1 : 0); }
    static Value int32(int32_t i) { return prim(PrimitiveType::Int32, uint32_t(i)); }
    static Value int64(int64_t i) { return prim(PrimitiveType::Int64, uint64_t(i)); }
    static Value single(float f);
    static Value dbl(double d);
    static Value dateTime(DateTime d) { return prim(PrimitiveType::DateTime, d.ToBinaryRaw()); }
    static Value prim(PrimitiveType t, uint64_t bits) {
        Value v;
        v.kind = Kind::Primitive;
        v.type = t;
        v.bits = bits;
        return v;
    }

    bool isNull() const { return kind == Kind::Null; }
    bool isPrimitive(PrimitiveType t) const { return kind == Kind::Primitive && type == t; }
    bool asBool() const { return bits != 0; }
    int32_t asInt32() const { return int32_t(uint32_t(bits)); }
    int64_t asInt64() const { return int64_t(bits); }
    float asSingle() const;
    double asDouble() const;
    DateTime asDateTime() const { return DateTime::FromBinaryRaw(bits); }
};

// How a member or an array element is typed in the stream.
struct TypeInfo {
    BinaryType type = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::None;  // Primitive and PrimitiveArray
    std::string className;                          // SystemClass and Class
    std::string library;                            // Class: its library's name

    static TypeInfo ofPrimitive(PrimitiveType p) { return {BinaryType::Primitive, p, {}, {}}; }
    static TypeInfo ofString() { return {BinaryType::String, PrimitiveType::None, {}, {}}; }
    static TypeInfo ofObject() { return {BinaryType::Object, PrimitiveType::None, {}, {}}; }
    static TypeInfo ofSystemClass(std::string name) { return {BinaryType::SystemClass, PrimitiveType::None, std::move(name), {}}; }
    static TypeInfo ofClass(std::string name, std::string lib) {
        return {BinaryType::Class, PrimitiveType::None, std::move(name), std::move(lib)};
    }
    static TypeInfo ofPrimitiveArray(PrimitiveType p) { return {BinaryType::PrimitiveArray, p, {}, {}}; }
    bool operator==(const TypeInfo&) const = default;
};

struct MemberInfo {
    std::string name;
    TypeInfo type;
    bool operator==(const MemberInfo&) const = default;
};

// A class layout. An empty library means the platform library (mscorlib);
// such classes are written as SystemClassWithMembersAndTypes.
struct ClassInfo {
    std::string name;
    std::string library;
    std::vector<MemberInfo> members;
    bool typed = true;  // false for ClassWithMembers / SystemClassWithMembers input
    // The schema class this layout was last found to match member for member,
    // in order (Schema::checkKey), so a class record the reader reuses from
    // an earlier stream is not compared again. Only the reading thread that
    // made the layout sees it: the reader's class records are its own.
    mutable uint64_t checkedAgainst = 0;
    bool operator==(const ClassInfo& o) const {
        return name == o.name && library == o.library && members == o.members;
    }
    int memberIndex(std::string_view member) const;
};

enum class ArrayKind : uint8_t {
    SinglePrimitive,  // ArraySinglePrimitive
    SingleObject,     // ArraySingleObject (object[])
    SingleString,     // ArraySingleString (string[])
    Binary,           // BinaryArray, single-dimensional, typed elements
};

// One object of the graph. Small and trivially copyable: the values, texts
// and array element types live in the graph's own tables.
struct Node {
    enum class Kind : uint8_t { Class, String, Array };
    Kind kind = Kind::Class;
    ArrayKind arrayKind = ArrayKind::SingleObject;
    int32_t id = 0;
    const ClassInfo* cls = nullptr;  // Class; kept alive by the graph
    uint32_t first = 0, count = 0;   // member values in layout order, or array elements
    uint32_t aux = 0;                // String: its text; Array: its element type
};

// An object graph. Nodes are owned by the graph; references are object ids,
// so shared objects and cycles are representable without ownership cycles.
class Graph {
public:
    int32_t rootId = 0;

    const Node* find(int32_t id) const {
        size_t i = indexOf(id);
        return i == npos ? nullptr : &nodes_[i];
    }
    static constexpr size_t npos = size_t(-1);
    // Position of the node with this id in nodes(), or npos.
    size_t indexOf(int32_t id) const {
        if (id > 0 && size_t(id) < dense_.size()) return dense_[size_t(id)];
        auto it = sparse_.find(id);
        return it == sparse_.end() ? npos : it->second;
    }
    const Node& root() const;
    const std::vector<Node>& nodes() const { return nodes_; }
    size_t size() const { return nodes_.size(); }
    size_t classCount() const { return classes_.size(); }
    // Room for about this many objects and values, so that building or
    // reading a graph of that size allocates once per table.
    void reserve(size_t nodes, size_t values) {
        nodes_.reserve(nodes);
        values_.reserve(values);
        dense_.reserve(std::min<size_t>(nodes + 8, denseLimit));
        classes_.reserve(8);
    }

    std::span<const Value> values(const Node& n) const { return {values_.data() + n.first, n.count}; }
    std::span<Value> values(const Node& n) { return {values_.data() + n.first, n.count}; }
    const std::string& text(const Node& n) const { return texts_[n.aux]; }
    const TypeInfo& element(const Node& n) const { return *types_[n.aux]; }
    size_t valueCount() const { return values_.size(); }

    // Builders; ids are handed out from 1 upward.
    int32_t nextId() { return nextId_++; }
    int32_t addString(std::string text);
    int32_t addObject(const std::shared_ptr<const ClassInfo>& cls, std::span<const Value> values);
    int32_t addObject(const std::shared_ptr<const ClassInfo>& cls, std::initializer_list<Value> values) {
        return addObject(cls, std::span<const Value>(values.begin(), values.size()));
    }
    int32_t addArray(ArrayKind kind, TypeInfo element, std::span<const Value> values);
    // With an element type shared with other graphs.
    int32_t addArray(ArrayKind kind, std::shared_ptr<const TypeInfo> element, std::span<const Value> values);
    int32_t addArray(ArrayKind kind, TypeInfo element, std::initializer_list<Value> values) {
        return addArray(kind, std::move(element), std::span<const Value>(values.begin(), values.size()));
    }
    // Decimal values keep their text here.
    Value addDecimal(std::string text);
    const std::string& decimalText(const Value& v) const;

    // The pieces the builders are made of (the reader uses them directly).
    const ClassInfo* keep(const std::shared_ptr<const ClassInfo>& cls);
    uint32_t keepText(std::string text);
    uint32_t keepType(TypeInfo type);
    uint32_t keepType(std::shared_ptr<const TypeInfo> type);
    uint32_t appendValues(std::span<const Value> values);
    uint32_t appendNulls(size_t count);
    void setValue(size_t index, Value v) { values_[index] = v; }
    // Empty again, keeping the room of its tables.
    void clear();
    const Node& add(Node n);  // throws NrbfError for a duplicate id

private:
    static constexpr int32_t denseLimit = 1 << 16;
    std::vector<Node> nodes_;
    std::vector<Value> values_;
    std::vector<std::string> texts_;
    std::vector<std::shared_ptr<const TypeInfo>> types_;  // array element types
    std::vector<std::shared_ptr<const ClassInfo>> classes_;  // each once
    // Ids are mostly small and dense: a table for those, a map for the rest.
    std::vector<size_t> dense_;
    std::unordered_map<int32_t, size_t> sparse_;
    std::vector<std::string> decimals_;
    int32_t nextId_ = 1;
};

struct ReadOptions {
    // Decides which class records are acceptable, by class name and library
    // name (empty for the platform library). Unset accepts nothing.
    std::function<bool(std::string_view className, std::string_view library)> acceptClass;
    size_t maxNodes = 1u << 20;
    size_t maxClassRecords = 1024;  // class layouts declared in full (saves hold a handful)
    size_t maxDepth = 64;  // nesting of inline records
};

// Parses one serialization stream; throws NrbfError. The stream must end with
// MessageEnd; bytes after it are an error too.
Graph read(std::span<const uint8_t> bytes, const ReadOptions& options);
// The same into a graph whose tables are reused; it is emptied first.
void read(std::span<const uint8_t> bytes, const ReadOptions& options, Graph& into);

// Lays the graph out as a stream. Throws NrbfError when the graph is not
// writable (dangling references, values that disagree with member types).
std::vector<uint8_t> write(const Graph& graph);

// The class name .NET writes for List<T> of a class T in the given library.
std::string genericListClassName(std::string_view elementClass, std::string_view elementLibrary);
// The element class of such a name (a view into it), or empty when the name
// is not a List<T> (List<int> names "System.Int32" and yields that).
std::string_view genericListElementClass(std::string_view listClassName);

}  // namespace eng::nrbf
