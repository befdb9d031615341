#pragma once
// A record type's schema, writer and reader, all made from its one
// description (engine/serialization/StoredFields.hpp). A member is stored by
// its type: a StoredValue (Int32, Single, Boolean, DateTime, or one a caller
// specialises), another described record (a reference to its object, null
// reading as the default record) or a std::vector of them (a List<T>).
//
// At compile time each description is checked to name every data member of
// its record once, under distinct stored names, with storable types.
#include <array>
#include <concepts>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/serialization/NrbfSchema.hpp"
#include "engine/serialization/StoredFields.hpp"

namespace eng::nrbf {

// How a member type is stored as a primitive. Specialise it for a value
// type of your own: `kind`, `write(value)` and `read(view, memberName)`.
template <class T>
struct StoredValue;

template <>
struct StoredValue<int32_t> {
    static constexpr SchemaField::Kind kind = SchemaField::Kind::Int32;
    static Value write(int32_t v) { return Value::int32(v); }
    static int32_t read(const RecordView& r, std::string_view name) { return r.Int32(name); }
};
template <>
struct StoredValue<float> {
    static constexpr SchemaField::Kind kind = SchemaField::Kind::Single;
    static Value write(float v) { return Value::single(v); }
    static float read(const RecordView& r, std::string_view name) { return r.Single(name); }
};
template <>
struct StoredValue<bool> {
    static constexpr SchemaField::Kind kind = SchemaField::Kind::Boolean;
    static Value write(bool v) { return Value::boolean(v); }
    static bool read(const RecordView& r, std::string_view name) { return r.Boolean(name); }
};
template <>
struct StoredValue<DateTime> {
    static constexpr SchemaField::Kind kind = SchemaField::Kind::DateTime;
    static Value write(DateTime v) { return Value::dateTime(v); }
    static DateTime read(const RecordView& r, std::string_view name) { return r.Date(name); }
};

template <class T>
concept StoredPrimitive = requires { StoredValue<T>::kind; };

template <class T>
concept StoredRecord = requires {
    { T::storedName } -> std::convertible_to<std::string_view>;
    T::storedFields();
};

namespace record_detail {

template <class T>
struct ListOf : std::false_type {};
template <StoredRecord T>
struct ListOf<std::vector<T>> : std::true_type {
    using Element = T;
};

template <class T>
inline constexpr bool storable = StoredPrimitive<T> || StoredRecord<T> || ListOf<T>::value;

// Stands for any member in an aggregate initialisation, to count members.
struct AnyMember {
    template <class T>
    operator T() const;
};

template <class T, class... Given>
constexpr size_t memberCount() {
    if constexpr (requires { T{Given{}..., AnyMember{}}; }) return memberCount<T, Given..., AnyMember>();
    else return sizeof...(Given);
}

template <class A, class B>
constexpr bool samePointer(const A& a, const B& b) {
    if constexpr (std::is_same_v<A, B>) return a.member == b.member;
    else return false;
}

template <class T>
consteval bool describesEveryMemberOnce() {
    constexpr auto fields = T::storedFields();
    bool ok = true;
    std::apply(
        [&](const auto&... a) {
            auto against = [&](const auto& x) {
                std::apply([&](const auto&... b) { ((ok = ok && (&x == static_cast<const void*>(&b) ||
                                                                 (x.name != b.name && !samePointer(x, b)))),
                                                    ...); },
                           fields);
            };
            (against(a), ...);
        },
        fields);
    return ok;
}

template <class T>
consteval bool describedForItself() {
    return std::apply([](const auto&... f) { return (std::is_same_v<typename std::decay_t<decltype(f)>::RecordType, T> && ...); },
                      T::storedFields());
}

template <class T>
consteval bool membersStorable() {
    return std::apply([](const auto&... f) { return (storable<typename std::decay_t<decltype(f)>::MemberType> && ...); },
                      T::storedFields());
}

template <class T>
consteval bool describesEveryMember() {
    return std::tuple_size_v<decltype(T::storedFields())> == memberCount<T>();
}

template <StoredRecord T>
constexpr bool checked() {
    static_assert(describedForItself<T>(), "a stored record's fields must be members of that record");
    static_assert(membersStorable<T>(),
                  "each stored member must be a StoredValue type, a stored record or a std::vector of stored records");
    static_assert(describesEveryMember<T>(), "a stored record must describe each of its data members");
    static_assert(describesEveryMemberOnce<T>(), "a stored record names each member once, under its own stored name");
    return true;
}

template <class M>
constexpr SchemaField::Kind kindOf() {
    if constexpr (StoredPrimitive<M>) return StoredValue<M>::kind;
    else if constexpr (StoredRecord<M>) return SchemaField::Kind::Object;
    else return SchemaField::Kind::List;
}

template <class M>
std::string targetOf() {
    if constexpr (StoredRecord<M>) return std::string(M::storedName);
    else if constexpr (ListOf<M>::value) return std::string(ListOf<M>::Element::storedName);
    else return {};
}

// One address per record type, to find its class without comparing names.
template <class T>
inline constexpr char typeTag = 0;

struct Collected {
    std::vector<SchemaClass> classes;
    std::vector<const void*> tags;  // the record type of each class
};

template <class M>
void collectMember(Collected& out);

template <StoredRecord T>
void collect(Collected& out) {
    static_assert(checked<T>());
    for (size_t i = 0; i < out.classes.size(); ++i)
        if (out.classes[i].name == T::storedName) {
            if (out.tags[i] != &typeTag<T>)
                throw std::logic_error("two stored records share the class name \"" + std::string(T::storedName) + "\"");
            return;
        }
    SchemaClass cls{std::string(T::storedName), {}};
    std::apply(
        [&](const auto&... f) {
            (cls.fields.push_back({std::string(f.name), kindOf<typename std::decay_t<decltype(f)>::MemberType>(),
                                   targetOf<typename std::decay_t<decltype(f)>::MemberType>()}),
             ...);
        },
        T::storedFields());
    out.classes.push_back(std::move(cls));
    out.tags.push_back(&typeTag<T>);
    // Nested classes after their first user, as the schema has always listed them.
    std::apply([&](const auto&... f) { (collectMember<typename std::decay_t<decltype(f)>::MemberType>(out), ...); },
               T::storedFields());
}

template <class M>
void collectMember(Collected& out) {
    if constexpr (StoredRecord<M>) collect<M>(out);
    else if constexpr (ListOf<M>::value) collect<typename ListOf<M>::Element>(out);
}

}  // namespace record_detail

// What the compiler checks of every record a RecordFormat stores: its
// description names each data member once, under a stored name of its own.
template <StoredRecord T>
consteval bool describedExactly() {
    return record_detail::describedForItself<T>() && record_detail::describesEveryMember<T>() &&
           record_detail::describesEveryMemberOnce<T>();
}

template <StoredRecord Root>
class RecordFormat {
public:
    // `library` is the library name written for the record classes.
    explicit RecordFormat(std::string library) : RecordFormat(std::move(library), classes()) {}

    const Schema& schema() const { return schema_; }

    std::vector<uint8_t> write(const Root& record) const {
        RecordWriter w(schema_, objectCount(record));
        return w.finish(writeObject(w, record));
    }

    // Throws NrbfError for anything that is not exactly such a record.
    Root read(std::span<const uint8_t> bytes) const {
        RecordReader r(bytes, schema_);
        return readObject<Root>(r.root(Root::storedName));
    }

private:
    static record_detail::Collected classes() {
        record_detail::Collected c;
        record_detail::collect<Root>(c);
        return c;
    }
    RecordFormat(std::string library, const record_detail::Collected& c) : schema_(std::move(library), c.classes) {
        for (size_t i = 0; i < c.tags.size(); ++i) infos_.push_back({c.tags[i], schema_.classInfo(c.classes[i].name)});
    }

    template <class T>
    const std::shared_ptr<const ClassInfo>& info() const {
        for (auto& [tag, cls] : infos_)
            if (tag == &record_detail::typeTag<T>) return cls;
        throw std::logic_error("record class not in this format");
    }

    template <class T>
    static size_t objectCount(const T& obj) {
        size_t n = 1;
        std::apply(
            [&](const auto&... f) {
                auto add = [&](const auto& m) {
                    using M = std::decay_t<decltype(m)>;
                    if constexpr (StoredRecord<M>) n += objectCount(m);
                    else if constexpr (record_detail::ListOf<M>::value) {
                        n += 2;  // the list and its items array
                        for (auto& e : m) n += objectCount(e);
                    }
                };
                (add(obj.*(f.member)), ...);
            },
            T::storedFields());
        return n;
    }

    template <class T>
    static constexpr size_t listCount() {
        return std::apply(
            [](const auto&... f) {
                return (size_t(0) + ... + size_t(record_detail::ListOf<typename std::decay_t<decltype(f)>::MemberType>::value));
            },
            T::storedFields());
    }
    // Where each list member keeps its element ids while the object is written.
    template <class T, size_t I>
    static constexpr size_t listSlot() {
        size_t slot = 0;
        [&]<size_t... J>(std::index_sequence<J...>) {
            ((slot += J < I && record_detail::ListOf<typename std::tuple_element_t<J, decltype(T::storedFields())>::MemberType>::value), ...);
        }(std::make_index_sequence<I>{});
        return slot;
    }

    // Children are written first, in stored order (a list's elements among
    // them), then the lists themselves, then the object: the order of object
    // ids in the files this game has always written.
    template <class T>
    int32_t writeObject(RecordWriter& w, const T& obj) const {
        static constexpr auto fields = T::storedFields();
        constexpr size_t n = std::tuple_size_v<decltype(fields)>;
        std::array<Value, n> values;
        std::array<std::vector<int32_t>, listCount<T>()> elements;
        [&]<size_t... I>(std::index_sequence<I...>) {
            (writeMember<T, I>(w, obj.*(std::get<I>(fields).member), values[I], elements), ...);
            (finishList<T, I>(w, obj.*(std::get<I>(fields).member), values[I], elements), ...);
        }(std::make_index_sequence<n>{});
        return w.object(info<T>(), std::span<const Value>(values));
    }

    template <class T, size_t I, class M, class Elements>
    void writeMember(RecordWriter& w, const M& m, Value& value, Elements& elements) const {
        if constexpr (StoredPrimitive<M>) {
            value = StoredValue<M>::write(m);
        } else if constexpr (StoredRecord<M>) {
            value = Value::reference(writeObject(w, m));
        } else {
            auto& ids = elements[listSlot<T, I>()];
            ids.reserve(m.size());
            for (auto& e : m) ids.push_back(writeObject(w, e));
        }
    }

    template <class T, size_t I, class M, class Elements>
    void finishList(RecordWriter& w, const M& m, Value& value, const Elements& elements) const {
        if constexpr (record_detail::ListOf<M>::value) {
            using E = typename record_detail::ListOf<M>::Element;
            // A list built by appending has seen one change per element.
            value = Value::reference(w.list(E::storedName, elements[listSlot<T, I>()], int32_t(m.size())));
        }
    }

    template <class T>
    T readObject(const RecordView& v) const {
        T out{};
        std::apply([&](const auto&... f) { (readMember(v, f.name, out.*(f.member)), ...); }, T::storedFields());
        return out;
    }

    template <class M>
    void readMember(const RecordView& v, std::string_view name, M& m) const {
        if constexpr (StoredPrimitive<M>) {
            m = StoredValue<M>::read(v, name);
        } else if constexpr (StoredRecord<M>) {
            // A null member reads as the default record.
            if (RecordView child; v.Object(name, child)) m = readObject<M>(child);
        } else {
            using E = typename record_detail::ListOf<M>::Element;
            auto views = v.List(name);
            m.reserve(views.size());
            for (auto& e : views) m.push_back(readObject<E>(e));
        }
    }

    Schema schema_;
    // The class of each record type, found once.
    std::vector<std::pair<const void*, std::shared_ptr<const ClassInfo>>> infos_;
};

}  // namespace eng::nrbf
