#include "engine/serialization/NrbfSchema.hpp"

namespace eng::nrbf {
namespace {

PrimitiveType primitiveOf(FieldSpec::Kind k) {
    switch (k) {
        case FieldSpec::Kind::Int32: return PrimitiveType::Int32;
        case FieldSpec::Kind::Single: return PrimitiveType::Single;
        case FieldSpec::Kind::Boolean: return PrimitiveType::Boolean;
        case FieldSpec::Kind::DateTime: return PrimitiveType::DateTime;
        default: return PrimitiveType::None;
    }
}

[[noreturn]] void bad(const std::string& what) { throw NrbfError(what); }

}  // namespace

Schema::Schema(std::string library, std::vector<ClassSpec> classes)
    : library_(std::move(library)), classes_(std::move(classes)) {
    for (auto& c : classes_) {
        auto info = std::make_shared<ClassInfo>();
        info->name = c.name;
        info->library = library_;
        for (auto& f : c.fields) {
            MemberInfo m{f.name, {}};
            switch (f.kind) {
                case FieldSpec::Kind::Object: m.type = TypeInfo::ofClass(f.className, library_); break;
                case FieldSpec::Kind::List:
                    m.type = TypeInfo::ofSystemClass(genericListClassName(f.className, library_));
                    if (!lists_.count(f.className)) {
                        auto list = std::make_shared<ClassInfo>();
                        list->name = m.type.className;
                        list->members = {{"_items", TypeInfo::ofClass(f.className + "[]", library_)},
                                         {"_size", TypeInfo::ofPrimitive(PrimitiveType::Int32)},
                                         {"_version", TypeInfo::ofPrimitive(PrimitiveType::Int32)}};
                        lists_[f.className] = list;
                    }
                    break;
                default: m.type = TypeInfo::ofPrimitive(primitiveOf(f.kind)); break;
            }
            info->members.push_back(std::move(m));
        }
        infos_[c.name] = info;
    }
}

const ClassSpec* Schema::find(std::string_view className) const {
    for (auto& c : classes_)
        if (c.name == className) return &c;
    return nullptr;
}

ReadOptions Schema::readOptions() const {
    ReadOptions o;
    o.acceptClass = [this](std::string_view name, std::string_view lib) {
        if (!lib.empty()) return find(name) != nullptr;
        std::string elem = genericListElementClass(name);
        return !elem.empty() && find(elem) != nullptr;
    };
    return o;
}

std::shared_ptr<const ClassInfo> Schema::classInfo(std::string_view className) const {
    auto it = infos_.find(std::string(className));
    if (it == infos_.end()) bad("class \"" + std::string(className) + "\" is not part of the schema");
    return it->second;
}

std::shared_ptr<const ClassInfo> Schema::listInfo(std::string_view elementClass) const {
    auto it = lists_.find(std::string(elementClass));
    if (it == lists_.end()) bad("no list of \"" + std::string(elementClass) + "\" in the schema");
    return it->second;
}

// --- reading ---

RecordReader::RecordReader(std::span<const uint8_t> bytes, const Schema& schema)
    : schema_(schema), graph_(read(bytes, schema.readOptions())) {
    size_t values = 0;
    for (auto& n : graph_.nodes()) values += n.values.size();
    visitBudget_ = 4 * (values + graph_.size()) + 64;
}

void RecordReader::visit() {
    if (visitBudget_ == 0) bad("the object graph shares objects out of proportion to its size");
    --visitBudget_;
}

RecordView RecordReader::root(std::string_view className) {
    const Node& n = graph_.root();
    const ClassSpec* spec = schema_.find(className);
    if (!spec) bad("class \"" + std::string(className) + "\" is not part of the schema");
    if (n.kind != Node::Kind::Class || n.cls->name != className)
        bad("the file holds " + (n.kind == Node::Kind::Class ? "a \"" + n.cls->name + "\"" : std::string("no object")) +
            ", not a \"" + std::string(className) + "\"");
    RecordView v;
    v.reader_ = this;
    v.node_ = &n;
    v.spec_ = spec;
    v.path_[0] = n.id;
    v.depth_ = 1;
    v.check();
    return v;
}

void RecordView::check() const {
    const ClassInfo& cls = *node_->cls;
    const std::string where = "\"" + spec_->name + "\"";
    if (cls.members.size() != spec_->fields.size())
        bad(where + " has " + std::to_string(cls.members.size()) + " members, expected " +
            std::to_string(spec_->fields.size()));
    for (auto& f : spec_->fields) {
        int i = cls.memberIndex(f.name);
        if (i < 0) bad(where + " lacks the member \"" + f.name + "\"");
        const Value& v = node_->values[size_t(i)];
        const TypeInfo& t = cls.members[size_t(i)].type;
        PrimitiveType p = primitiveOf(f.kind);
        bool ok;
        if (p != PrimitiveType::None) {
            ok = v.isPrimitive(p) && (!cls.typed || (t.type == BinaryType::Primitive && t.primitive == p));
        } else if (f.kind == FieldSpec::Kind::Object) {
            ok = v.kind != Value::Kind::Primitive && (!cls.typed || (t.type == BinaryType::Class && t.className == f.className));
        } else {
            ok = v.kind != Value::Kind::Primitive &&
                 (!cls.typed || (t.type == BinaryType::SystemClass && genericListElementClass(t.className) == f.className));
        }
        if (!ok) bad(where + ": the member \"" + f.name + "\" has another type");
    }
}

const Value& RecordView::member(std::string_view name, FieldSpec::Kind kind) const {
    for (auto& f : spec_->fields)
        if (f.name == name) {
            if (f.kind != kind) bad("\"" + spec_->name + "." + std::string(name) + "\" is read as another type");
            return node_->values[size_t(node_->cls->memberIndex(name))];
        }
    bad("\"" + spec_->name + "\" has no member \"" + std::string(name) + "\" in the schema");
}

int32_t RecordView::Int32(std::string_view m) const { return member(m, FieldSpec::Kind::Int32).asInt32(); }
float RecordView::Single(std::string_view m) const { return member(m, FieldSpec::Kind::Single).asSingle(); }
bool RecordView::Boolean(std::string_view m) const { return member(m, FieldSpec::Kind::Boolean).asBool(); }
DateTime RecordView::Date(std::string_view m) const { return member(m, FieldSpec::Kind::DateTime).asDateTime(); }

RecordView RecordView::child(int32_t id, const std::string& className) const {
    reader_->visit();
    for (size_t i = 0; i < depth_; ++i)
        if (path_[i] == id) bad("\"" + className + "\" object " + std::to_string(id) + " contains itself");
    if (depth_ == MaxDepth) bad("records nested too deeply");
    const Node* n = reader_->graph_.find(id);
    if (!n || n->kind != Node::Kind::Class || n->cls->name != className)
        bad("object " + std::to_string(id) + " is not a \"" + className + "\"");
    RecordView v = *this;
    v.node_ = n;
    v.spec_ = reader_->schema_.find(className);
    if (!v.spec_) bad("class \"" + className + "\" is not part of the schema");
    v.path_[depth_] = id;
    v.depth_ = depth_ + 1;
    v.check();
    return v;
}

bool RecordView::Object(std::string_view name, RecordView& out) const {
    const Value& v = member(name, FieldSpec::Kind::Object);
    if (v.isNull()) return false;
    for (auto& f : spec_->fields)
        if (f.name == name) out = child(v.ref, f.className);
    return true;
}

std::vector<RecordView> RecordView::List(std::string_view name) const {
    const Value& v = member(name, FieldSpec::Kind::List);
    std::vector<RecordView> out;
    if (v.isNull()) return out;
    const FieldSpec* f = nullptr;
    for (auto& x : spec_->fields)
        if (x.name == name) f = &x;
    const std::string& elem = f->className;
    const std::string where = "\"" + spec_->name + "." + std::string(name) + "\"";

    reader_->visit();
    const Node* list = reader_->graph_.find(v.ref);
    if (!list || list->kind != Node::Kind::Class || !list->cls->library.empty() ||
        genericListElementClass(list->cls->name) != elem)
        bad(where + " is not a list of \"" + elem + "\"");
    const ClassInfo& lc = *list->cls;
    int items = lc.memberIndex("_items"), size = lc.memberIndex("_size"), version = lc.memberIndex("_version");
    if (lc.members.size() != 3 || items < 0 || size < 0 || version < 0)
        bad(where + ": the list does not have the members _items, _size and _version");
    const Value& sizeV = list->values[size_t(size)];
    if (!sizeV.isPrimitive(PrimitiveType::Int32) || !list->values[size_t(version)].isPrimitive(PrimitiveType::Int32))
        bad(where + ": _size and _version must be Int32");
    if (lc.typed && (lc.members[size_t(items)].type.type != BinaryType::Class ||
                     lc.members[size_t(items)].type.className != elem + "[]"))
        bad(where + ": _items is not an array of \"" + elem + "\"");
    int32_t count = sizeV.asInt32();
    const Value& itemsV = list->values[size_t(items)];
    if (itemsV.isNull()) {
        if (count != 0) bad(where + ": _size " + std::to_string(count) + " without _items");
        return out;
    }
    if (itemsV.kind != Value::Kind::Reference) bad(where + ": _items is not an array");
    const Node* arr = reader_->graph_.find(itemsV.ref);
    if (!arr || arr->kind != Node::Kind::Array || arr->arrayKind != ArrayKind::Binary ||
        arr->element.type != BinaryType::Class || arr->element.className != elem)
        bad(where + ": _items is not an array of \"" + elem + "\"");
    if (count < 0 || size_t(count) > arr->values.size())
        bad(where + ": _size " + std::to_string(count) + " outside the array of " + std::to_string(arr->values.size()));
    out.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        const Value& e = arr->values[size_t(i)];
        if (e.kind != Value::Kind::Reference) bad(where + ": element " + std::to_string(i) + " is empty");
        out.push_back(child(e.ref, elem));
    }
    return out;
}

// --- writing ---

int32_t RecordWriter::object(std::string_view className, std::vector<Value> values) {
    return graph_.addObject(schema_.classInfo(className), std::move(values));
}

int32_t RecordWriter::list(std::string_view elementClass, const std::vector<int32_t>& elements, int32_t version) {
    std::vector<Value> refs;
    refs.reserve(elements.size());
    for (int32_t id : elements) refs.push_back(Value::reference(id));
    int32_t items = graph_.addArray(ArrayKind::Binary, TypeInfo::ofClass(std::string(elementClass), schema_.library()),
                                    std::move(refs));
    return graph_.addObject(schema_.listInfo(elementClass),
                            {Value::reference(items), Value::int32(int32_t(elements.size())), Value::int32(version)});
}

std::vector<uint8_t> RecordWriter::finish(int32_t rootId) {
    graph_.rootId = rootId;
    return write(graph_);
}

}  // namespace eng::nrbf
