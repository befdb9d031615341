#pragma once
// Typed records over the NRBF graph: a Schema names the classes a file may
// hold and their members; RecordReader walks a graph read against it and
// checks every member it is asked for, RecordWriter builds graphs with the
// exact class layout .NET writes for those classes (generic lists included).
#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/ThreadSpare.hpp"
#include "engine/serialization/Nrbf.hpp"

namespace eng::nrbf {

struct SchemaClass;

struct SchemaField {
    enum class Kind : uint8_t { Int32, Single, Boolean, DateTime, Object, List };
    std::string name;
    Kind kind;
    std::string className;  // Object: the member's class; List: the element class
    // The schema's class of that name, filled in by the Schema (null if it has none).
    const SchemaClass* target = nullptr;
};

struct SchemaClass {
    std::string name;
    std::vector<SchemaField> fields;  // in stored order
};

class Schema {
public:
    // `library` is the library name written for these classes.
    Schema(std::string library, std::vector<SchemaClass> classes);
    // Fields point at the schema's own classes.
    Schema(const Schema&) = delete;
    Schema& operator=(const Schema&) = delete;

    const std::string& library() const { return library_; }
    const SchemaClass* find(std::string_view className) const;
    // Accepts exactly the schema's classes (from any library, so files from
    // another build of the game still load) and List<T> of them.
    ReadOptions readOptions() const;
    std::shared_ptr<const ClassInfo> classInfo(std::string_view className) const;
    // Names one class of this schema among all schemas of the process.
    uint64_t checkKey(const SchemaClass& expected) const { return (serial_ << 16) | uint64_t(&expected - classes_.data() + 1); }
    std::shared_ptr<const ClassInfo> listInfo(std::string_view elementClass) const;
    // The element type of such a list's _items array.
    std::shared_ptr<const TypeInfo> listElementType(std::string_view elementClass) const;

private:
    std::string library_;
    std::vector<SchemaClass> classes_;
    uint64_t serial_;
    // Few classes per schema: plain lists beat hashing here.
    std::vector<std::pair<std::string, std::shared_ptr<const ClassInfo>>> infos_;
    struct ListClass {
        std::string element;
        std::shared_ptr<const ClassInfo> info;
        std::shared_ptr<const TypeInfo> items;
    };
    std::vector<ListClass> lists_;
};

class RecordReader;

// One object of the graph, checked against its class when first looked at:
// the class name, the member set (no member missing, none extra) and each
// member's stored type must agree with the schema.
class RecordView {
public:
    int32_t Int32(std::string_view member) const;
    float Single(std::string_view member) const;
    bool Boolean(std::string_view member) const;
    DateTime Date(std::string_view member) const;
    // Absent (false) when the member holds null.
    bool Object(std::string_view member, RecordView& out) const;
    // The first _size elements of a List<T> member; a null list reads as
    // empty. Null elements inside _size are rejected.
    std::vector<RecordView> List(std::string_view member) const;

    const std::string& className() const { return expected_->name; }
    static constexpr size_t MaxDepth = 16;

    struct Layout;

private:
    friend class RecordReader;
    const Value& member(std::string_view name, SchemaField::Kind kind, const SchemaField** field = nullptr) const;
    RecordView child(int32_t id, const SchemaClass& expected) const;
    void check() const;
    const Value& value(size_t field) const;

    RecordReader* reader_ = nullptr;
    const Node* node_ = nullptr;
    const SchemaClass* expected_ = nullptr;
    uint32_t layout_ = 0;  // in the reader's layouts
    // Ids from the root down to this object, to refuse cycles.
    std::array<int32_t, MaxDepth> path_{};
    size_t depth_ = 0;
    // Members are mostly read in stored order: the next lookup starts here.
    mutable size_t hint_ = 0;
};

class RecordReader {
public:
    // Parses `bytes` with the schema's class filter; throws NrbfError.
    RecordReader(std::span<const uint8_t> bytes, const Schema& schema);
    ~RecordReader();
    // The root object, which must be of `className`.
    RecordView root(std::string_view className);

private:
    friend class RecordView;
    void visit();  // bounds the work shared references can cause
    // The stream's class layout checked against the schema, once per layout;
    // returns its index in layouts_.
    uint32_t layout(const ClassInfo& cls, const SchemaClass& expected);
    uint32_t listLayout(const ClassInfo& cls);
    // The member of the layout's class that holds the field.
    size_t memberOf(uint32_t layout, size_t field) const;
    // The graph and the tables below, kept on the thread for the next reader:
    // saves are small and read often, and allocating these was much of a read.
    struct Tables;
    const Schema& schema_;
    ThreadSpare<Tables> tables_;
    Graph& graph_;
    size_t visitBudget_ = 0;
    // Few per stream, so one flat table each: layouts, and where the fields
    // of layouts not in the schema's order sit among their class's members.
    std::vector<RecordView::Layout>& layouts_;
    std::vector<uint32_t>& memberOf_;
};

// Builds a graph of schema classes. Values are given in the class's stored
// order.
class RecordWriter {
public:
    explicit RecordWriter(const Schema& schema, size_t expectedObjects = 16) : schema_(schema), graph_(spare_->graph) {
        graph_.clear();
        graph_.reserve(expectedObjects, expectedObjects * 6);
        spare_->refs.clear();
    }
    ~RecordWriter();
    int32_t object(std::string_view className, std::initializer_list<Value> values);
    // The same with the class looked up once by the caller (Schema::classInfo).
    int32_t object(const std::shared_ptr<const ClassInfo>& cls, std::initializer_list<Value> values) {
        return graph_.addObject(cls, values);
    }
    int32_t object(const std::shared_ptr<const ClassInfo>& cls, std::span<const Value> values) {
        return graph_.addObject(cls, values);
    }
    // A List<T> of the given element objects, with _items exactly as long as
    // the list and the given change counter.
    int32_t list(std::string_view elementClass, const std::vector<int32_t>& elements, int32_t version);
    std::vector<uint8_t> finish(int32_t rootId);

private:
    // The graph and the list buffer, kept on the thread for the next writer.
    struct Tables {
        Graph graph;
        std::vector<Value> refs;
    };
    const Schema& schema_;
    ThreadSpare<Tables> spare_;
    Graph& graph_;
};

}  // namespace eng::nrbf
