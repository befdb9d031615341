/*
 * Turns class descriptions into the class infos that records are written with, and checks parsed
 * streams against the same descriptions. When reading, RecordReader parses the bytes into a graph
 * and root() gives a view of its top object. Object() and List() then open nested objects through
 * child(), which matches the class to a Layout, checks the values and guards against cycles. When
 * writing, RecordWriter adds objects and lists to a graph, and finish() serialises it from the
 * given root. Views point back into their reader's graph and layouts, so the reader must outlive
 * them.
 */
#include "engine/serialization/NrbfSchema.hpp"

#include <atomic>
#include <stdexcept>

namespace eng::nrbf {
namespace {

// None marks the two kinds that are stored by reference, Object and List; layout() and check()
// branch on it to tell them from primitives.
PrimitiveType primitiveOf(SchemaField::Kind k) {
    switch (k) {
        case SchemaField::Kind::Int32: return PrimitiveType::Int32;
        case SchemaField::Kind::Single: return PrimitiveType::Single;
        case SchemaField::Kind::Boolean: return PrimitiveType::Boolean;
        case SchemaField::Kind::DateTime: return PrimitiveType::DateTime;
        default: return PrimitiveType::None;
    }
}

// Being noreturn lets the lookups below end in a call to it without a return value.
[[noreturn]] void bad(const std::string& what) { throw NrbfError(what); }

}  // namespace

// Builds one ClassInfo per class and one list class per distinct element class, then links the
// fields to their classes. The targets are set last and point into classes_, so that vector must
// not grow or reallocate afterwards.
Schema::Schema(std::string library, std::vector<SchemaClass> classes)
    : library_(std::move(library)), classes_(std::move(classes)) {
    static std::atomic<uint64_t> serials{1};
    // The atomic increment gives each constructed schema a number of its own, even when several
    // threads build schemas at once. Counting starts at 1, so 0 is not handed out first.
    serial_ = serials.fetch_add(1);
    if (classes_.size() >= 0xFFFF) throw std::invalid_argument("a schema holds fewer classes");
    for (auto& c : classes_) {
        auto info = std::make_shared<ClassInfo>();
        info->name = c.name;
        info->library = library_;
        for (auto& f : c.fields) {
            MemberInfo m{f.name, {}};
            switch (f.kind) {
                case SchemaField::Kind::Object: m.type = TypeInfo::ofClass(f.className, library_); break;
                case SchemaField::Kind::List: {
                    m.type = TypeInfo::ofSystemClass(genericListClassName(f.className, library_));
                    bool known = false;
                    // Two list fields with the same element class share one entry: a second list
                    // of "Item" finds l.element == "Item" and adds nothing.
                    for (auto& l : lists_) known = known || l.element == f.className;
                    if (!known) {
                        auto list = std::make_shared<ClassInfo>();
                        list->name = m.type.className;
                        // RecordWriter::list() passes its values in exactly this order, so a
                        // change here needs the same change there.
                        list->members = {{"_items", TypeInfo::ofClass(f.className + "[]", library_)},
                                         {"_size", TypeInfo::ofPrimitive(PrimitiveType::Int32)},
                                         {"_version", TypeInfo::ofPrimitive(PrimitiveType::Int32)}};
                        // Two types are kept apart: the _items member is typed as the array,
                        // "Item[]", while the array itself is written with the bare element type,
                        // "Item".
                        lists_.push_back({f.className, list,
                                          std::make_shared<const TypeInfo>(TypeInfo::ofClass(f.className, library_))});
                    }
                    break;
                }
                default: m.type = TypeInfo::ofPrimitive(primitiveOf(f.kind)); break;
            }
            info->members.push_back(std::move(m));
        }
        infos_.emplace_back(c.name, info);
    }
    // A className that is not in the schema leaves target null here without an error; Object() and
    // List() report it when such a field is followed.
    for (auto& c : classes_)
        for (auto& f : c.fields)
            if (f.kind == SchemaField::Kind::Object || f.kind == SchemaField::Kind::List) f.target = find(f.className);
}

const SchemaClass* Schema::find(std::string_view className) const {
    for (auto& c : classes_)
        if (c.name == className) return &c;
    return nullptr;
}

// The callback keeps a pointer to this schema, so the options must not be used after the schema is
// gone. A class that comes with a library must be named in the schema; one without a library
// passes only as a generic list whose element class is in the schema.
ReadOptions Schema::readOptions() const {
    ReadOptions o;
    o.acceptClass = [this](std::string_view name, std::string_view lib) {
        if (!lib.empty()) return find(name) != nullptr;
        std::string_view elem = genericListElementClass(name);
        return !elem.empty() && find(elem) != nullptr;
    };
    return o;
}

std::shared_ptr<const ClassInfo> Schema::classInfo(std::string_view className) const {
    for (auto& [name, info] : infos_)
        if (name == className) return info;
    bad("class \"" + std::string(className) + "\" is not part of the schema");
}

// Looked up by the element's class name, not by the list's own generic name. Only element classes
// that some list field in the schema uses have an entry.
std::shared_ptr<const ClassInfo> Schema::listInfo(std::string_view elementClass) const {
    for (auto& l : lists_)
        if (l.element == elementClass) return l.info;
    bad("no list of \"" + std::string(elementClass) + "\" in the schema");
}

std::shared_ptr<const TypeInfo> Schema::listElementType(std::string_view elementClass) const {
    for (auto& l : lists_)
        if (l.element == elementClass) return l.items;
    bad("no list of \"" + std::string(elementClass) + "\" in the schema");
}

// --- reading ---

// A stream class matched to a schema class: where each field sits among the
// stream's members (which may come in another order).
struct RecordView::Layout {
    // Compared by address, so a layout is valid only as long as the graph that holds the class.
    const ClassInfo* cls;
    const SchemaClass* expected;   // null for a list
    // Where the fields sit: in the schema's order (as we and .NET write them),
    // or from memberOf_[firstMember] on.
    bool inOrder = true;
    // Start of this class's run in memberOf_, one entry per schema field; read only when inOrder
    // is false.
    uint32_t firstMember = 0;
    // List classes: positions of _items, _size, _version and the element class.
    bool isList = false;
    uint32_t items = 0, size = 0, version = 0;
    std::string_view element;  // in cls->name
};

// Working storage of a reader. A reader clears the layouts and positions when it starts, while the
// graph is emptied by release() when it ends.
struct RecordReader::Tables {
    Graph graph;
    std::vector<RecordView::Layout> layouts;
    std::vector<uint32_t> memberOf;
};

namespace {
// Emptied for the next holder; a graph far larger than saves are gives its room back.
void release(Graph& g) {
    // Above 65536 values the graph is replaced, which drops its memory; at or below that, clear()
    // alone empties it.
    if (g.valueCount() > (1u << 16)) g = Graph();
    g.clear();
}
}  // namespace

// A destructor does not run for a constructor that throws, so a failed parse has to release the
// graph here before the error goes on.
RecordReader::RecordReader(std::span<const uint8_t> bytes, const Schema& schema)
    : schema_(schema), graph_(tables_->graph), layouts_(tables_->layouts), memberOf_(tables_->memberOf) {
    layouts_.clear();
    memberOf_.clear();
    try {
        read(bytes, schema.readOptions(), graph_);
    } catch (...) {
        release(graph_);
        throw;
    }
    // Allows several visits per stored value or object, so moderate sharing passes while repeated
    // expansion of shared objects stops. With 10 values and 5 objects the budget is 4 * 15 + 64 =
    // 124 visits.
    visitBudget_ = 4 * (graph_.valueCount() + graph_.size()) + 64;
    layouts_.reserve(graph_.classCount());
}

RecordReader::~RecordReader() { release(graph_); }

// Translates a field's index in the schema to its index among the stream's members.
size_t RecordReader::memberOf(uint32_t layout, size_t field) const {
    const RecordView::Layout& l = layouts_[layout];
    return l.inOrder ? field : memberOf_[l.firstMember + field];
}

// Charged once for each child object and each list opened, including repeated visits to the same
// one. Cycles are caught separately in child(); this bounds acyclic graphs whose sharing would
// multiply the work.
void RecordReader::visit() {
    if (visitBudget_ == 0) bad("the object graph shares objects out of proportion to its size");
    --visitBudget_;
}

// Finds or builds the layout for a stream class read as the expected class. The returned index
// stays valid while layouts_ grows, whereas a reference into it may not.
uint32_t RecordReader::layout(const ClassInfo& cls, const SchemaClass& expected) {
    for (size_t i = layouts_.size(); i-- > 0;)
        if (layouts_[i].cls == &cls && layouts_[i].expected == &expected) return uint32_t(i);
    RecordView::Layout l;
    l.cls = &cls;
    l.expected = &expected;
    l.firstMember = uint32_t(memberOf_.size());
    const uint64_t key = schema_.checkKey(expected);
    // A class already carrying this key has passed the checks below with its members in schema
    // order, so the default inOrder layout is right without looking at the names again.
    if (cls.checkedAgainst == key) {
        layouts_.push_back(l);
        return uint32_t(layouts_.size() - 1);
    }
    if (cls.name != expected.name) bad("an object is a \"" + cls.name + "\", not a \"" + expected.name + "\"");
    const std::string& where = expected.name;
    // With equal counts and distinct field names, finding every schema field below also proves
    // that the stream has no extra member.
    if (cls.members.size() != expected.fields.size())
        bad("\"" + where + "\" has " + std::to_string(cls.members.size()) + " members, expected " +
            std::to_string(expected.fields.size()));
    for (size_t k = 0; k < expected.fields.size(); ++k) {
        const SchemaField& f = expected.fields[k];
        // Streams mostly keep our order: try the same position first.
        int i = cls.members[k].name == f.name ? int(k) : cls.memberIndex(f.name);
        if (i < 0) bad("\"" + where + "\" lacks the member \"" + f.name + "\"");
        // A class without member types is not judged here; check() tests the values of each object
        // instead.
        if (cls.typed) {
            const TypeInfo& t = cls.members[size_t(i)].type;
            PrimitiveType p = primitiveOf(f.kind);
            bool ok = p != PrimitiveType::None ? t.type == BinaryType::Primitive && t.primitive == p
                      : f.kind == SchemaField::Kind::Object
                          ? t.type == BinaryType::Class && t.className == f.className
                          : t.type == BinaryType::SystemClass && genericListElementClass(t.className) == f.className;
            if (!ok) bad("\"" + where + "\": the member \"" + f.name + "\" has another type");
        }
        // Positions are recorded only from the first field out of place, after filling in those
        // before it. For schema A, B, C and stream A, C, B, field B is found at 2 when k is 1: 0
        // is added for A, then 2, then 1 for C, giving 0, 2, 1.
        if (l.inOrder && size_t(i) != k) {
            l.inOrder = false;
            for (size_t j = 0; j < k; ++j) memberOf_.push_back(uint32_t(j));
        }
        if (!l.inOrder) memberOf_.push_back(uint32_t(i));
    }
    // Only an in-order match may be remembered on the class, because the shortcut above restores
    // no positions. A reordered class is matched again by the next reader that meets it.
    if (l.inOrder) cls.checkedAgainst = key;
    layouts_.push_back(l);
    return uint32_t(layouts_.size() - 1);
}

// The root's id starts the path that child() searches for cycles, so a descendant that refers back
// to the root is refused.
RecordView RecordReader::root(std::string_view className) {
    const Node& n = graph_.root();
    const SchemaClass* expected = schema_.find(className);
    if (!expected) bad("class \"" + std::string(className) + "\" is not part of the schema");
    if (n.kind != Node::Kind::Class || n.cls->name != className)
        bad("the file holds " + (n.kind == Node::Kind::Class ? "a \"" + n.cls->name + "\"" : std::string("no object")) +
            ", not a \"" + std::string(className) + "\"");
    RecordView v;
    v.reader_ = this;
    v.hint_ = 0;
    v.node_ = &n;
    v.expected_ = expected;
    v.layout_ = layout(*n.cls, *expected);
    v.path_[0] = n.id;
    v.depth_ = 1;
    v.check();
    return v;
}

const Value& RecordView::value(size_t field) const {
    return reader_->graph_.values(*node_)[reader_->memberOf(layout_, field)];
}

// The values of this object agree with the layout's types (streams without
// member types carry them per value).
void RecordView::check() const {
    const auto& fields = expected_->fields;
    auto values = reader_->graph_.values(*node_);
    for (size_t f = 0; f < fields.size(); ++f) {
        const Value& v = values[reader_->memberOf(layout_, f)];
        PrimitiveType p = primitiveOf(fields[f].kind);
        bool ok = p != PrimitiveType::None ? v.isPrimitive(p) : v.kind != Value::Kind::Primitive;
        if (!ok) bad("\"" + expected_->name + "\": the member \"" + fields[f].name + "\" has another type");
    }
}

const Value& RecordView::member(std::string_view name, SchemaField::Kind kind, const SchemaField** field) const {
    const auto& fields = expected_->fields;
    const size_t n = fields.size();
    // The search starts just after the last field found and wraps round, trying each field at most
    // once. Reading in schema order therefore matches on the first comparison; after the last of 3
    // fields hint_ is 3, which restarts at 0.
    size_t f = hint_ < n ? hint_ : 0;
    for (size_t k = 0; k < n; ++k, f = f + 1 < n ? f + 1 : 0) {
        if (fields[f].name == name) {
            hint_ = f + 1;
            if (fields[f].kind != kind) bad("\"" + expected_->name + "." + std::string(name) + "\" is read as another type");
            if (field) *field = &fields[f];
            return value(f);
        }
    }
    bad("\"" + expected_->name + "\" has no member \"" + std::string(name) + "\" in the schema");
}

int32_t RecordView::Int32(std::string_view m) const { return member(m, SchemaField::Kind::Int32).asInt32(); }
float RecordView::Single(std::string_view m) const { return member(m, SchemaField::Kind::Single).asSingle(); }
bool RecordView::Boolean(std::string_view m) const { return member(m, SchemaField::Kind::Boolean).asBool(); }
DateTime RecordView::Date(std::string_view m) const { return member(m, SchemaField::Kind::DateTime).asDateTime(); }

RecordView RecordView::child(int32_t id, const SchemaClass& expected) const {
    reader_->visit();
    // Only the ancestors of this object are compared, so two siblings may share a child. With path
    // 1, 2 a reference to 1 is a cycle and throws, while an object already read under another
    // parent is allowed.
    for (size_t i = 0; i < depth_; ++i)
        if (path_[i] == id) bad("\"" + expected.name + "\" object " + std::to_string(id) + " contains itself");
    // Must come before the write to path_[depth_] below, as it keeps that index under MaxDepth.
    if (depth_ == MaxDepth) bad("records nested too deeply");
    const Node* n = reader_->graph_.find(id);
    if (!n || n->kind != Node::Kind::Class) bad("object " + std::to_string(id) + " is not a \"" + expected.name + "\"");
    // Copying this view carries over the reader and the whole ancestor path; the fields that
    // describe the object itself are then replaced.
    RecordView v = *this;
    v.node_ = n;
    v.expected_ = &expected;
    v.hint_ = 0;
    v.layout_ = reader_->layout(*n->cls, expected);
    v.path_[depth_] = id;
    v.depth_ = depth_ + 1;
    v.check();
    return v;
}

// Returns false and leaves out untouched when the member is null, so the caller can keep its
// default.
bool RecordView::Object(std::string_view name, RecordView& out) const {
    const SchemaField* f = nullptr;
    const Value& v = member(name, SchemaField::Kind::Object, &f);
    if (v.isNull()) return false;
    const SchemaClass* expected = f->target;
    if (!expected) bad("class \"" + f->className + "\" is not part of the schema");
    out = child(v.ref, *expected);
    return true;
}

// Follows the reference to the list object, then its _items reference to the array, and opens the
// first _size elements. A null list gives an empty vector, the same as a list with no elements.
std::vector<RecordView> RecordView::List(std::string_view name) const {
    const SchemaField* f = nullptr;
    const Value& v = member(name, SchemaField::Kind::List, &f);
    std::vector<RecordView> out;
    if (v.isNull()) return out;
    const std::string& elem = f->className;
    auto where = [&] { return "\"" + expected_->name + "." + std::string(name) + "\""; };

    reader_->visit();
    const Node* list = reader_->graph_.find(v.ref);
    // List classes are system classes and carry no library; an object of a record class is turned
    // away here.
    if (!list || list->kind != Node::Kind::Class || !list->cls->library.empty())
        bad(where() + " is not a list of \"" + elem + "\"");
    // A copy: reading the elements adds layouts.
    const RecordView::Layout lay = reader_->layouts_[reader_->listLayout(*list->cls)];
    if (lay.element != elem) bad(where() + " is not a list of \"" + elem + "\"");
    const Graph& g = reader_->graph_;
    auto listValues = g.values(*list);
    const Value& sizeV = listValues[lay.size];
    if (!sizeV.isPrimitive(PrimitiveType::Int32) || !listValues[lay.version].isPrimitive(PrimitiveType::Int32))
        bad(where() + ": _size and _version must be Int32");
    int32_t count = sizeV.asInt32();
    const Value& itemsV = listValues[lay.items];
    // A missing array is accepted only for an empty list.
    if (itemsV.isNull()) {
        if (count != 0) bad(where() + ": _size " + std::to_string(count) + " without _items");
        return out;
    }
    if (itemsV.kind != Value::Kind::Reference) bad(where() + ": _items is not an array");
    const Node* arr = reader_->graph_.find(itemsV.ref);
    if (!arr || arr->kind != Node::Kind::Array || arr->arrayKind != ArrayKind::Binary ||
        g.element(*arr).type != BinaryType::Class || g.element(*arr).className != elem)
        bad(where() + ": _items is not an array of \"" + elem + "\"");
    auto elements = g.values(*arr);
    // The array may be longer than the list, as a List<T> keeps spare capacity: with _size 3 and 4
    // slots, only the first 3 are read and the last may be null. The sign is tested first because
    // a negative count cast to size_t would become huge.
    if (count < 0 || size_t(count) > elements.size())
        bad(where() + ": _size " + std::to_string(count) + " outside the array of " + std::to_string(elements.size()));
    const SchemaClass* expected = f->target;
    if (!expected) bad("class \"" + elem + "\" is not part of the schema");
    out.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        const Value& e = elements[size_t(i)];
        // Null elements within _size are refused rather than read as default records, unlike a
        // null Object member.
        if (e.kind != Value::Kind::Reference) bad(where() + ": element " + std::to_string(i) + " is empty");
        out.push_back(child(e.ref, *expected));
    }
    return out;
}

// The list counterpart of layout(): finds the three members by name, in any order, and keeps their
// positions. The element name is a view into cls.name, so it lives no longer than the class.
uint32_t RecordReader::listLayout(const ClassInfo& cls) {
    for (size_t i = 0; i < layouts_.size(); ++i)
        if (layouts_[i].cls == &cls && layouts_[i].isList) return uint32_t(i);
    RecordView::Layout l;
    l.cls = &cls;
    l.expected = nullptr;
    l.isList = true;
    l.element = genericListElementClass(cls.name);
    int items = cls.memberIndex("_items"), size = cls.memberIndex("_size"), version = cls.memberIndex("_version");
    if (l.element.empty() || cls.members.size() != 3 || items < 0 || size < 0 || version < 0)
        bad("\"" + cls.name + "\" does not have the members _items, _size and _version of a list");
    if (cls.typed) {
        const TypeInfo& t = cls.members[size_t(items)].type;
        std::string_view name = t.className;  // the element class and "[]"
        // The prefix test comes first so that substr() starts within the name. For element "Item"
        // the name must be "Item[]", leaving "[]" after 4 characters.
        if (t.type != BinaryType::Class || !name.starts_with(l.element) || name.substr(l.element.size()) != "[]")
            bad("\"" + cls.name + "\": _items is not an array of \"" + std::string(l.element) + "\"");
    }
    l.items = uint32_t(items);
    l.size = uint32_t(size);
    l.version = uint32_t(version);
    layouts_.push_back(l);
    return uint32_t(layouts_.size() - 1);
}

// --- writing ---

int32_t RecordWriter::object(std::string_view className, std::initializer_list<Value> values) {
    return graph_.addObject(schema_.classInfo(className), values);
}

// Adds the array before the list object, because the list needs the array's id; this also fixes
// the order of ids in the file. The elements must already have been added, since only their ids
// are taken.
int32_t RecordWriter::list(std::string_view elementClass, const std::vector<int32_t>& elements, int32_t version) {
    auto& refs = spare_->refs;
    // The buffer is reused between calls, so references from the previous list must be dropped
    // first.
    refs.clear();
    for (int32_t id : elements) refs.push_back(Value::reference(id));
    int32_t items = graph_.addArray(ArrayKind::Binary, schema_.listElementType(elementClass), refs);
    return graph_.addObject(schema_.listInfo(elementClass),
                            {Value::reference(items), Value::int32(int32_t(elements.size())), Value::int32(version)});
}

RecordWriter::~RecordWriter() { release(graph_); }

// rootId is an id that object() returned. The graph stays filled until the writer is destroyed.
std::vector<uint8_t> RecordWriter::finish(int32_t rootId) {
    graph_.rootId = rootId;
    return write(graph_);
}

}  // namespace eng::nrbf
