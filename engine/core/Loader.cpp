/*
 * Turns JSON descriptions into live objects in a scene. Both build and buildScene go through
 * buildObject, which creates an object, applies its keys, adds its components and calls itself for
 * children and nested templates. References between objects may name something that is not built
 * yet, so they are queued in fixups_, and finish resolves them before it wakes the built trees; it
 * therefore has to run after the build calls. LoadContext travels along with the current file,
 * place, root object and owning document. Code after a ctx.fail call relies on that call not
 * returning.
 */
#include "engine/core/Loader.hpp"

#include <cmath>
#include <cstdint>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Layers.hpp"

namespace eng {

// An empty base yields the key alone, so a top-level place reads "name" and not ".name";
// "objects[2]" and "position" give "objects[2].position".
static std::string joinPlace(const std::string& base, const std::string& key) {
    return base.empty() ? key : base + "." + key;
}

// --- values ------------------------------------------------------------------

static const char* kindOf(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a boolean";
        case Json::value_t::string: return "a text";
        case Json::value_t::array: return "a list";
        case Json::value_t::object: return "an object";
        // The JSON library keeps signed, unsigned and floating numbers as separate types, and all
        // three end up here.
        default: return "a number";
    }
}

// Designer numbers are finite and of a size the game can use: a damaged or
// hand-edited file fails to load instead of feeding infinities to the physics.
constexpr double kLargestNumber = 1e7;
// Measured in ancestors of the new object, including parents that were in the scene before the
// build.
constexpr int kDeepestObject = 64;
// The limit itself is accepted. Because values stay within 1e7, the callers' narrowing to float
// cannot overflow, and whole numbers stay exact since float holds them up to 16777216.
static double finiteNumber(const Json& j, LoadContext& ctx) {
    if (!j.is_number()) ctx.fail(std::string("expected a number, found ") + kindOf(j));
    double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > kLargestNumber) ctx.fail("expected a finite number no larger than 1e7");
    return d;
}

// Also takes a floating number with a whole value: 4.0 reads as 4, while 4.5 fails. The size test
// comes before the cast because casting a double outside the range of int is undefined.
void readField(const Json& j, int& v, LoadContext& ctx) {
    if (j.is_number_integer()) {
        auto i = j.get<int64_t>();
        if (i < INT32_MIN || i > INT32_MAX) ctx.fail("the whole number does not fit in 32 bits");
        v = int(i);
    } else if (j.is_number_float() && std::fabs(j.get<double>()) < 2147483647.0 &&
               j.get<double>() == double(int(j.get<double>()))) {
        v = int(j.get<double>());
    } else {
        ctx.fail(std::string("expected a whole number, found ") + kindOf(j));
    }
}
void readField(const Json& j, float& v, LoadContext& ctx) { v = float(finiteNumber(j, ctx)); }
void readField(const Json& j, double& v, LoadContext& ctx) { v = finiteNumber(j, ctx); }
void readField(const Json& j, bool& v, LoadContext& ctx) {
    if (!j.is_boolean()) ctx.fail(std::string("expected true or false, found ") + kindOf(j));
    v = j.get<bool>();
}
void readField(const Json& j, std::string& v, LoadContext& ctx) {
    if (!j.is_string()) ctx.fail(std::string("expected a text, found ") + kindOf(j));
    v = j.get<std::string>();
}
static float number(const Json& j, LoadContext& ctx) { return float(finiteNumber(j, ctx)); }
// Takes a list of exactly two numbers or an object with x and y; other keys in the object are
// ignored.
void readField(const Json& j, Vec2& v, LoadContext& ctx) {
    if (j.is_array() && j.size() == 2) v = {number(j[0], ctx), number(j[1], ctx)};
    else if (j.is_object() && j.contains("x") && j.contains("y")) v = {number(j["x"], ctx), number(j["y"], ctx)};
    else ctx.fail("expected [x, y]");
}
// A missing z becomes 0, so [3, 4] reads as {3, 4, 0}. Scale needs a different default and handles
// its short forms in readPlacement.
void readField(const Json& j, Vec3& v, LoadContext& ctx) {
    if (j.is_array() && (j.size() == 2 || j.size() == 3))
        v = {number(j[0], ctx), number(j[1], ctx), j.size() == 3 ? number(j[2], ctx) : 0.0f};
    else if (j.is_object() && j.contains("x") && j.contains("y"))
        v = {number(j["x"], ctx), number(j["y"], ctx), j.contains("z") ? number(j["z"], ctx) : 0.0f};
    else ctx.fail("expected [x, y, z]");
}
// List channels are stored as given, on the scale where 1 is full, and a list of three gets alpha
// 1: [1, 0, 0] is opaque red. The text form goes through Color::FromHex, which divides its bytes
// by 255 to reach the same scale.
void readField(const Json& j, Color& v, LoadContext& ctx) {
    if (j.is_string()) {
        if (!Color::FromHex(j.get<std::string>().c_str(), v)) ctx.fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    } else if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        v = {number(j[0], ctx), number(j[1], ctx), number(j[2], ctx), j.size() == 4 ? number(j[3], ctx) : 1.0f};
    } else {
        ctx.fail("expected a colour \"#RRGGBB\" or [r, g, b, a]");
    }
}
// Null clears the reference. The path is checked with exists before the template is requested, so
// a wrong path is reported at the place in the file that names it.
void readField(const Json& j, PrefabRef& v, LoadContext& ctx) {
    if (j.is_null()) {
        v = {};
        return;
    }
    if (!j.is_string()) ctx.fail("expected the path of a template");
    std::string path = j.get<std::string>();
    if (!ctx.assets) ctx.fail("templates cannot be referenced here");
    if (!ctx.assets->exists(path)) ctx.fail("no template \"" + path + "\"");
    v.asset = ctx.assets->prefab(path);
}
// Null is stored at once; a path is only queued, as its target may come later in the file. The
// queued entry keeps the current place for the error text and the current root as the base for
// relative paths, since both change as the build goes on. The lambda holds v by reference, so the
// field must stay at the same address until finish has run.
void readField(const Json& j, Ref<GameObject>& v, LoadContext& ctx) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    if (!j.is_string()) ctx.fail("expected an object path");
    if (!ctx.fixups) ctx.fail("references are not allowed here");
    ctx.fixups->push_back({j.get<std::string>(), ctx.where(), ctx.root,
                           [&v](GameObject& target) {
                               v = &target;
                               return true;
                           },
                           "object"});
}

// A whole number is returned unchanged, and a text gives its position in names: with the names
// "Off" and "On", "On" gives 1. When names is null, only a number is accepted.
int readEnumIndex(const Json& j, const std::span<const char* const>* names, LoadContext& ctx) {
    if (j.is_number_integer()) return j.get<int>();
    if (names && j.is_string()) {
        std::string s = j.get<std::string>();
        for (size_t i = 0; i < names->size(); ++i)
            if (s == (*names)[i]) return int(i);
        ctx.fail("unknown value \"" + s + "\"");
    }
    ctx.fail("expected an enumeration value");
}
// False means the reference is null and path is left untouched. On true the caller has the path
// but nothing has been queued, unlike in the GameObject overload above.
bool readReferencePath(const Json& j, std::string& path, LoadContext& ctx) {
    if (j.is_null()) return false;
    if (!j.is_string()) ctx.fail("expected an object path");
    if (!ctx.fixups) ctx.fail("references are not allowed here");
    path = j.get<std::string>();
    return true;
}
size_t readListSize(const Json& j, LoadContext& ctx) {
    if (!j.is_array()) ctx.fail("expected a list");
    return j.size();
}
// Does no bounds check: i must be below the size that readListSize returned for the same value.
const Json& listItem(const Json& j, size_t i) { return j[i]; }

// A number is the raw bit mask, a name sets the bit of its layer, and a list combines its names:
// layers 0 and 3 give 1 | 8 = 9. An empty list gives an empty mask.
void readField(const Json& j, LayerMask& v, LoadContext& ctx) {
    if (j.is_number_integer()) {
        v = LayerMask(j.get<uint32_t>());
        return;
    }
    auto one = [&ctx](const Json& name) {
        if (!name.is_string()) ctx.fail("expected a layer name");
        int layer = Layers::NameToLayer(name.get<std::string>());
        // Must come before the shift, since shifting by a negative count is undefined.
        if (layer < 0) ctx.fail("unknown layer \"" + name.get<std::string>() + "\"");
        return 1u << layer;
    };
    if (j.is_string()) {
        v = LayerMask(one(j));
        return;
    }
    if (!j.is_array()) ctx.fail("expected a layer mask (a number, a layer name or a list of names)");
    uint32_t m = 0;
    for (const auto& n : j) m |= one(n);
    v = LayerMask(m);
}

// A leading '/' starts the search at the scene's root objects; any other path is looked up below
// base. "/Level/Door/Handle" looks for a root called "Level" and asks it for "Door/Handle".
// Returns null when nothing matches, or when a relative path has no base.
GameObject* LoadContext::resolvePath(const std::string& path, GameObject* base) const {
    if (!path.empty() && path[0] == '/') {
        std::string_view rest(path);
        rest.remove_prefix(1);
        size_t slash = rest.find('/');
        // Without a second '/', slash is npos and this takes the whole rest, so "/Level" names the
        // root itself.
        std::string_view first = rest.substr(0, slash);
        for (Transform* t : scene->rootTransforms()) {
            if (t->gameObject().name != first || t->gameObject().isDestroying()) continue;
            if (slash == std::string_view::npos) return &t->gameObject();
            // Root names may repeat, so a root that lacks the rest of the path does not end the
            // search; the next one with the same name is tried.
            if (Transform* f = t->Find(rest.substr(slash + 1))) return &f->gameObject();
        }
        return nullptr;
    }
    if (!base) return nullptr;
    Transform* f = base->transform.Find(path);
    return f ? &f->gameObject() : nullptr;
}

// --- registry ------------------------------------------------------------------

const FieldInfo* ComponentType::findField(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}
// The result points at the type's own entry, so it lasts no longer than this ComponentType. Null
// means there is no such name.
const MethodInfo* ComponentType::findMethod(std::string_view n) const {
    for (auto& m : methods)
        if (m.name == n) return &m;
    return nullptr;
}

// Both checks run before either map changes, so a refused type leaves the registry as it was.
// byName_ owns the types, while byType_ only points at them.
void ComponentRegistry::add(std::unique_ptr<ComponentType> t) {
    if (byName_.count(t->name)) throw std::logic_error("component \"" + t->name + "\" is listed twice");
    if (byType_.count(t->type))
        throw std::logic_error("component class of \"" + t->name + "\" is already listed as \"" +
                               byType_[t->type]->name + "\"");
    byType_[t->type] = t.get();
    // Must stay the last use of t, which is empty afterwards. Reading t->name in this line still
    // works because std::move is only a cast; ownership passes in the assignment itself.
    byName_[t->name] = std::move(t);
}
const ComponentType* ComponentRegistry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second.get();
}
const ComponentType* ComponentRegistry::findByType(std::type_index t) const {
    auto it = byType_.find(t);
    return it == byType_.end() ? nullptr : it->second;
}
// The pointers still belong to the registry, and their order is the iteration order of byName_.
std::vector<const ComponentType*> ComponentRegistry::all() const {
    std::vector<const ComponentType*> out;
    for (auto& [k, v] : byName_) out.push_back(v.get());
    return out;
}

// --- building -------------------------------------------------------------------

Loader::Loader(Scene& scene, Assets& assets) : scene_(scene), assets_(assets), batch_(scene) {}

// buildObject refuses any key not listed here, so a new key has to be added to this list as well
// as read there. "comment" is accepted but never read, which leaves it free for notes.
static const std::initializer_list<const char*> kObjectKeys = {
    "name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children", "prefab", "set", "comment"};

// Serves both new components and overrides of existing ones. Fields that desc doesn't name keep
// their value. OnValidate runs after the last field, so it sees the whole set of new values and
// not a half-filled component.
void Loader::applyComponent(Component& c, const Json& desc, LoadContext& ctx) {
    const ComponentType* type = c.type();
    std::string base = ctx.place;
    for (auto it = desc.begin(); it != desc.end(); ++it) {
        // "type" has already chosen the component and "comment" is a note, so neither may reach
        // the field lookup, which would fail on them.
        if (it.key() == "type" || it.key() == "comment") continue;
        ctx.place = joinPlace(base, it.key());
        const FieldInfo* f = type->findField(it.key());
        if (!f) ctx.fail("component " + type->name + " has no field \"" + it.key() + "\"");
        f->read(c, it.value(), ctx);
    }
    ctx.place = base;
    c.OnValidate();
}

// Touches only the parts that are present. When a nested template is placed, its own position,
// rotation or scale therefore stays wherever the outer description is silent.
static void readPlacement(const Json& desc, GameObject& o, LoadContext& ctx) {
    std::string base = ctx.place;
    if (desc.contains("position")) {
        ctx.place = joinPlace(base, "position");
        Vec3 p;
        readField(desc["position"], p, ctx);
        o.transform.setLocalPosition(p);
    }
    if (desc.contains("rotation")) {
        ctx.place = joinPlace(base, "rotation");
        const Json& r = desc["rotation"];
        Vec3 e;
        // A single number is a turn about z, in degrees: 90 becomes {0, 0, 90}.
        if (r.is_number()) e = {0, 0, number(r, ctx)};
        else readField(r, e, ctx);
        o.transform.setLocalEulerAngles(e);
    }
    if (desc.contains("scale")) {
        ctx.place = joinPlace(base, "scale");
        const Json& s = desc["scale"];
        Vec3 v;
        // Short forms keep z at 1: 2 becomes {2, 2, 1} and [2, 3] becomes {2, 3, 1}. The list of
        // two is caught here because the Vec3 reader would fill z with 0 and flatten the object.
        if (s.is_number()) v = {number(s, ctx), number(s, ctx), 1};
        else if (s.is_array() && s.size() == 2) v = {number(s[0], ctx), number(s[1], ctx), 1};
        else readField(s, v, ctx);
        o.transform.setLocalScale(v);
    }
    ctx.place = base;
}

// depth counts templates inside templates only: a nested template passes depth + 1, whereas
// children pass it on unchanged and are bounded by the ancestor count. On return, ctx.place and
// ctx.root are back to what the caller had.
GameObject* Loader::buildObject(const Json& desc, Transform* parent, LoadContext& ctx, int depth) {
    if (depth > 32) ctx.fail("templates nested too deeply (a template that contains itself?)");
    // Children inside children: bounded, so a damaged file cannot exhaust the stack.
    int nesting = 0;
    for (const Transform* t = parent; t; t = t->parent()) ++nesting;
    // An object with 63 ancestors is still built; one with 64 is refused.
    if (nesting >= kDeepestObject) ctx.fail("objects nested more than 64 deep");
    if (!desc.is_object()) ctx.fail("expected an object description");
    // Checked before anything is created, so a misspelt key fails at once instead of being
    // silently ignored.
    for (auto it = desc.begin(); it != desc.end(); ++it) {
        bool known = false;
        for (const char* k : kObjectKeys)
            if (it.key() == k) known = true;
        if (!known) ctx.fail("unknown key \"" + it.key() + "\"");
    }
    std::string base = ctx.place;
    GameObject* o = nullptr;
    if (desc.contains("prefab")) {
        // A nested template: build it with its own file and root, then adjust.
        ctx.place = joinPlace(base, "prefab");
        if (!desc["prefab"].is_string()) ctx.fail("expected the path of a template");
        std::string path = desc["prefab"].get<std::string>();
        if (!assets_.exists(path)) ctx.fail("no template \"" + path + "\"");
        auto asset = assets_.prefab(path);
        // The template gets its own file name and an empty place for its errors, and no root yet,
        // so its relative references start at its own top object. The fixup list is shared, so one
        // finish call resolves the references of all levels.
        LoadContext inner{path, "", &scene_, &assets_, nullptr, &fixups_, asset};
        // Returns with the template's own keys already applied. The code after this branch then
        // applies the outer keys to the same object, so the outer values win.
        o = buildObject(asset->data(), parent, inner, depth + 1);
        // This shared_ptr points at desc but shares ownership of the whole document, which keeps
        // the JSON alive as long as the object refers to it. It replaces the source that the inner
        // call set, so the object refers to the outer description with its adjustments.
        o->source_ = std::shared_ptr<const void>(ctx.document, &desc);
        ctx.place = base;
    } else {
        // Read ahead of creation so that the object is created under its final name.
        std::string name = "GameObject";
        if (desc.contains("name")) {
            ctx.place = joinPlace(base, "name");
            readField(desc["name"], name, ctx);
        }
        o = scene_.CreateObject(name, parent);
        o->source_ = std::shared_ptr<const void>(ctx.document, &desc);
    }
    built_.push_back(o);
    GameObject* savedRoot = ctx.root;
    // The top object of a description becomes the base for relative references; its children find
    // a root already set and keep it.
    if (!ctx.root) ctx.root = o;
    if (desc.contains("name")) {
        ctx.place = joinPlace(base, "name");
        readField(desc["name"], o->name, ctx);
    }
    if (desc.contains("tag")) {
        ctx.place = joinPlace(base, "tag");
        readField(desc["tag"], o->tag, ctx);
    }
    if (desc.contains("layer")) {
        ctx.place = joinPlace(base, "layer");
        const Json& l = desc["layer"];
        // 31 is the highest layer that has a bit in a 32-bit LayerMask.
        if (l.is_number_integer() && l.get<int>() >= 0 && l.get<int>() < 32) {
            o->layer = l.get<int>();
        } else if (l.is_string()) {
            int idx = Layers::NameToLayer(l.get<std::string>());
            if (idx < 0) ctx.fail("unknown layer \"" + l.get<std::string>() + "\"");
            o->layer = idx;
        } else {
            ctx.fail("expected a layer name");
        }
    }
    ctx.place = base;
    readPlacement(desc, *o, ctx);
    if (desc.contains("active")) {
        ctx.place = joinPlace(base, "active");
        bool a = true;
        readField(desc["active"], a, ctx);
        if (!a) o->SetActive(false);
    }
    if (desc.contains("components")) {
        const Json& comps = desc["components"];
        if (!comps.is_array()) {
            ctx.place = joinPlace(base, "components");
            ctx.fail("expected a list of components");
        }
        for (size_t i = 0; i < comps.size(); ++i) {
            const Json& cd = comps[i];
            ctx.place = joinPlace(base, "components[" + std::to_string(i) + "]");
            if (!cd.is_object() || !cd.contains("type") || !cd["type"].is_string())
                ctx.fail("a component needs a \"type\"");
            std::string typeName = cd["type"].get<std::string>();
            const ComponentType* type = scene_.engine().components().find(typeName);
            if (!type) ctx.fail("unknown component \"" + typeName + "\"");
            // Adds the type to the place, so an error in a field reads like
            // "objects[2].components[0](Coin).value".
            ctx.place += "(" + typeName + ")";
            Component* c = o->AddComponent(*type);
            applyComponent(*c, cd, ctx);
        }
    }
    if (desc.contains("children")) {
        const Json& kids = desc["children"];
        if (!kids.is_array()) {
            ctx.place = joinPlace(base, "children");
            ctx.fail("expected a list of objects");
        }
        for (size_t i = 0; i < kids.size(); ++i) {
            ctx.place = joinPlace(base, "children[" + std::to_string(i) + "]");
            GameObject* savedRoot2 = ctx.root;
            buildObject(kids[i], &o->transform, ctx, depth);
            ctx.root = savedRoot2;
        }
    }
    // Comes last so that overrides can also reach the components and children added above. Their
    // paths start at this object.
    if (desc.contains("set")) {
        ctx.place = joinPlace(base, "set");
        applyOverrides(*o, desc["set"], ctx.file, ctx.place);
    }
    ctx.place = base;
    ctx.root = savedRoot;
    return o;
}

// Uses a context of its own with root as the base, so references among the new values are resolved
// from the top of this tree. They are queued like the others and need a later finish.
void Loader::applyOverrides(GameObject& root, const Overrides& overrides, const std::string& file,
                            const std::string& place) {
    LoadContext ctx{file, place, &scene_, &assets_, &root, &fixups_, nullptr};
    if (!overrides.is_object()) ctx.fail("expected { \"[path:]Type\": { field: value } }");
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        std::string key = it.key();
        ctx.place = place + "." + key;
        std::string path, typeName = key;
        // Splits at the last colon, so a path may itself contain one: "A:B:Coin" is the path "A:B"
        // and the type "Coin". A key without a colon means a component on root itself.
        if (auto colon = key.rfind(':'); colon != std::string::npos) {
            path = key.substr(0, colon);
            typeName = key.substr(colon + 1);
        }
        Transform* t = path.empty() ? &root.transform : root.transform.Find(path);
        if (!t) ctx.fail("no child \"" + path + "\"");
        const ComponentType* type = scene_.engine().components().find(typeName);
        if (!type) ctx.fail("unknown component \"" + typeName + "\"");
        Component* target = nullptr;
        // If the object has several components of this type, the last one in the list is chosen.
        for (auto& c : t->gameObject().components())
            if (c->type() == type) target = c.get();
        if (!target) ctx.fail("the object has no component " + typeName);
        if (!it.value().is_object()) ctx.fail("expected { field: value }");
        applyComponent(*target, it.value(), ctx);
    }
}

// Objects keep pointers into their description, so it must outlive this call. When document is
// given, desc has to be part of it; otherwise a copy is made and the objects are built from that.
// Overrides are applied once the whole tree exists, so they can name any child. Nothing wakes
// until finish.
GameObject* Loader::build(const Json& desc, const std::string& file, Transform* parent, const Overrides* overrides,
                          std::shared_ptr<const void> document) {
    if (!document) {
        auto copy = std::make_shared<const Json>(desc);
        LoadContext ctx{file, "", &scene_, &assets_, nullptr, &fixups_, copy};
        GameObject* o = buildObject(*copy, parent, ctx, 0);
        if (overrides && !overrides->is_null()) applyOverrides(*o, *overrides, file, "overrides");
        return o;
    }
    LoadContext ctx{file, "", &scene_, &assets_, nullptr, &fixups_, document};
    GameObject* o = buildObject(desc, parent, ctx, 0);
    if (overrides && !overrides->is_null()) applyOverrides(*o, *overrides, file, "overrides");
    return o;
}

void Loader::buildScene(const Json& scene, const std::string& file) {
    auto copy = std::make_shared<const Json>(scene);
    buildScene(copy, file);
}

void Loader::buildScene(std::shared_ptr<const Json> document, const std::string& file) {
    const Json& scene = *document;
    LoadContext ctx{file, "", &scene_, &assets_, nullptr, &fixups_, document};
    if (!scene.is_object()) ctx.fail("a scene must be a JSON object");
    // A scene without "objects" is valid and simply adds nothing.
    if (!scene.contains("objects")) return;
    const Json& objs = scene["objects"];
    if (!objs.is_array()) {
        ctx.place = "objects";
        ctx.fail("expected a list of objects");
    }
    for (size_t i = 0; i < objs.size(); ++i) {
        ctx.place = "objects[" + std::to_string(i) + "]";
        // Each top-level object is the base for its own relative references.
        ctx.root = nullptr;
        buildObject(objs[i], nullptr, ctx, 0);
    }
}

// References are all assigned before anything wakes, so waking code finds them set. A reference
// that cannot be resolved throws before any object of this batch is woken here.
void Loader::finish() {
    for (auto& f : fixups_) {
        LoadContext ctx{"", f.place, &scene_, &assets_, f.base, nullptr, nullptr};
        GameObject* target = ctx.resolvePath(f.path, f.base);
        if (!target) throw LoadError(f.place + ": the reference \"" + f.path + "\" names no object");
        // The assign callback returns false when it cannot take the target; the object reference
        // above accepts every object.
        if (!f.assign(*target))
            throw LoadError(f.place + ": the object \"" + f.path + "\" has no component of the field's type");
    }
    fixups_.clear();
    std::vector<GameObject*> roots;
    // Finds the tops of the built trees: objects whose parent was not built in this batch. If A
    // has the child B, and C was placed under an object already in the scene, the roots are A and
    // C, and B is reached through A.
    for (GameObject* o : built_) {
        Transform* p = o->transform.parent();
        bool builtParent = false;
        for (GameObject* b : built_)
            if (p && &b->transform == p) builtParent = true;
        if (!builtParent) roots.push_back(o);
    }
    built_.clear();
    // Leave the batch before waking so components added by Awake wake at once.
    --scene_.batchDepth_;
    for (GameObject* r : roots)
        if (r->activeInHierarchy()) scene_.wakeTree(*r);
    // Restores the count, because batch_ lives on until the loader is destroyed.
    ++scene_.batchDepth_;
}

}  // namespace eng
