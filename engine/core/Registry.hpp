#pragma once
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/Error.hpp"
#include "engine/core/Layers.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"

namespace eng {

using Json = nlohmann::json;
class Assets;

// State of one load: where we are (for messages) and the object references
// that are resolved once the whole template or scene exists.
struct LoadContext {
    std::string file;
    std::string place;  // "objects[2]/components[0](Coin).value"
    Scene* scene = nullptr;
    Assets* assets = nullptr;
    GameObject* root = nullptr;  // relative reference paths start here
    struct Fixup {
        std::string path;
        std::string place;
        GameObject* base;
        std::function<bool(GameObject&)> assign;  // false: the target lacks the component
        std::string wanted;
    };
    std::vector<Fixup>* fixups = nullptr;
    std::shared_ptr<const void> document;  // keeps the descriptions alive for cloning

    std::string cleanPlace() const { return !place.empty() && place[0] == '.' ? place.substr(1) : place; }
    std::string where() const { return file + ": " + cleanPlace(); }
    [[noreturn]] void fail(const std::string& what) const { throw LoadError(file, cleanPlace(), what); }
    // Resolves "Child/Path" from `base`, or "/Root/Child" from the scene roots.
    GameObject* resolvePath(const std::string& path, GameObject* base) const;
};

// --- reading designer values --------------------------------------------
void readField(const Json& j, int& v, LoadContext& ctx);
void readField(const Json& j, float& v, LoadContext& ctx);
void readField(const Json& j, double& v, LoadContext& ctx);
void readField(const Json& j, bool& v, LoadContext& ctx);
void readField(const Json& j, std::string& v, LoadContext& ctx);
void readField(const Json& j, Vec2& v, LoadContext& ctx);
void readField(const Json& j, Vec3& v, LoadContext& ctx);
void readField(const Json& j, Color& v, LoadContext& ctx);
void readField(const Json& j, PrefabRef& v, LoadContext& ctx);
void readField(const Json& j, Ref<GameObject>& v, LoadContext& ctx);
void readField(const Json& j, LayerMask& v, LoadContext& ctx);

// Enumerations are read from their number, or from their name where the
// enumeration offers `std::span<const char* const> enumNames(E)`.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) { { enumNames(e) } -> std::convertible_to<std::span<const char* const>>; };

// The value of an enumeration given by number, or by one of `names` when
// the enumeration has names (`names` null: numbers only).
int readEnumIndex(const Json& j, const std::span<const char* const>* names, LoadContext& ctx);
// The path of an object reference; false for null (no reference).
bool readReferencePath(const Json& j, std::string& path, LoadContext& ctx);
size_t readListSize(const Json& j, LoadContext& ctx);  // fails unless `j` is a list
const Json& listItem(const Json& j, size_t i);

template <class E>
    requires std::is_enum_v<E>
void readField(const Json& j, E& v, LoadContext& ctx) {
    if constexpr (NamedEnum<E>) {
        const std::span<const char* const> names = enumNames(E{});
        v = static_cast<E>(readEnumIndex(j, &names, ctx));
    } else {
        v = static_cast<E>(readEnumIndex(j, nullptr, ctx));
    }
}

template <class T>
    requires std::is_base_of_v<Component, T>
void readField(const Json& j, Ref<T>& v, LoadContext& ctx) {
    std::string path;
    if (!readReferencePath(j, path, ctx)) {
        v = nullptr;
        return;
    }
    ctx.fixups->push_back({std::move(path), ctx.where(), ctx.root,
                           [&v](GameObject& target) {
                               T* c = target.GetComponent<T>();
                               v = c;
                               return c != nullptr;
                           },
                           "component"});
}

template <class T>
void readField(const Json& j, std::vector<T>& v, LoadContext& ctx) {
    const size_t n = readListSize(j, ctx);
    v.clear();
    v.resize(n);
    std::string base = ctx.place;
    for (size_t i = 0; i < n; ++i) {
        ctx.place = base + "[" + std::to_string(i) + "]";
        readField(listItem(j, i), v[i], ctx);
    }
    ctx.place = base;
}

// --- component types ----------------------------------------------------
struct FieldInfo {
    std::string name;
    std::function<void(Component&, const Json&, LoadContext&)> read;
};
struct MethodInfo {
    std::string name;
    std::function<void(Component&, const void* argument)> call;
    // What `argument` must point at (void for a method without one), so data
    // that names a method can be checked before it is called.
    std::type_index argType = typeid(void);
};

struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* findField(std::string_view n) const;
    const MethodInfo* findMethod(std::string_view n) const;
};

// What a component class declares once: its designer-set fields and the
// methods data may call by name. A derived class calls its base's Fields first.
class FieldSet {
public:
    explicit FieldSet(ComponentType& t) : type_(t) {}

    template <class C, class M>
    FieldSet& operator()(const char* name, M C::*member) {
        type_.fields.push_back({name, [member](Component& c, const Json& j, LoadContext& ctx) {
                                    readField(j, static_cast<C&>(c).*member, ctx);
                                }});
        return *this;
    }
    template <class C>
    FieldSet& method(const char* name, void (C::*fn)()) {
        type_.methods.push_back({name, [fn](Component& c, const void*) { (static_cast<C&>(c).*fn)(); }, typeid(void)});
        return *this;
    }
    // A method taking one argument; the caller passes a pointer to a value of type A.
    template <class C, class A>
    FieldSet& method(const char* name, void (C::*fn)(A)) {
        using V = std::remove_cvref_t<A>;
        type_.methods.push_back({name, [fn](Component& c, const void* arg) {
                                     if (arg) (static_cast<C&>(c).*fn)(*static_cast<const V*>(arg));
                                     else (static_cast<C&>(c).*fn)(V{});
                                 },
                                 typeid(V)});
        return *this;
    }

private:
    ComponentType& type_;
};

// The component classes of one engine, by designer name and by C++ type.
// Filled from the engine's component modules; a name or class listed twice
// is a wiring mistake and stops the engine from starting.
class ComponentRegistry {
public:
    template <class T>
        requires std::is_base_of_v<Component, T>
    void add(const char* name) {
        auto t = std::make_unique<ComponentType>();
        t->name = name;
        t->type = typeid(T);
        t->create = [] { return std::unique_ptr<Component>(new T()); };
        if constexpr (requires(FieldSet& f) { T::Fields(f); }) {
            FieldSet fs(*t);
            T::Fields(fs);
        }
        add(std::move(t));
    }
    void add(std::unique_ptr<ComponentType> type);  // throws std::logic_error on a second entry
    const ComponentType* find(std::string_view name) const;
    const ComponentType* findByType(std::type_index t) const;
    std::vector<const ComponentType*> all() const;

private:
    std::unordered_map<std::string, std::unique_ptr<ComponentType>> byName_;
    std::unordered_map<std::type_index, const ComponentType*> byType_;
};

}  // namespace eng

