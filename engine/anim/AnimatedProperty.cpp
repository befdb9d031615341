/*
 * Lets animation tracks drive game objects by name, through two tables shared by the whole
 * process: one maps a property name to functions that set and read a float, the other holds sinks
 * that may take a sprite frame. Registration and lookup both go through properties(), which adds
 * the built-in entries on first use, so callers need no set-up call. Vectors and colours are
 * stored as one entry per component, and expandAnimatedProperty turns a compound name into those
 * entries. Sprite frames bypass the property table and go to the object's SpriteRenderer or else
 * to the sinks. Neither table is locked, so registration must not overlap with use on another
 * thread.
 */
#include "engine/anim/AnimatedProperty.hpp"

#include <algorithm>
#include <map>

#include "engine/core/GameObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"

namespace eng {

namespace {
// Keyed, so that adding a module's sink again (each engine adds its
// modules) replaces it instead of calling it twice.
std::map<std::string, SpriteFrameSink, std::less<>>& spriteSinks() {
    static std::map<std::string, SpriteFrameSink, std::less<>> sinks;
    return sinks;
}

// Declared early because the two functions need each other: properties() calls addBuiltIns(),
// which registers through properties().
void addBuiltIns();

// The runtime's own properties are in the table from its first use.
std::map<std::string, AnimatedProperty, std::less<>>& properties() {
    static std::map<std::string, AnimatedProperty, std::less<>> p;
    static bool builtIns = false;
    // As the built-ins go in before the first caller gets the table, a module that registers one
    // of their names replaces the built-in, not the other way round.
    if (!builtIns) {
        builtIns = true;  // before adding: adding comes back here
        addBuiltIns();
    }
    return p;
}

// Registers base.x, base.y and base.z. The transform is read and written only as a whole vector,
// so a setter reads it, changes one component and writes it back: driving "localScale.y" to 2 on
// (1, 1, 1) gives (1, 2, 1). Tracks on different axes can therefore run side by side.
template <class Get, class Set>
void vectorProperty(const std::string& base, Get get, Set set) {
    const char* axes[3] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i) {
        registerAnimatedProperty(base + "." + axes[i],
                                 {[=](GameObject& o, float v) {
                                      Vec3 p = get(o.transform);
                                      (i == 0 ? p.x : i == 1 ? p.y : p.z) = v;
                                      set(o.transform, p);
                                  },
                                  [=](GameObject& o) {
                                      Vec3 p = get(o.transform);
                                      return i == 0 ? p.x : i == 1 ? p.y : p.z;
                                  },
                                  false});
    }
}

void colorProperty(const std::string& base) {
    const char* ch[4] = {"r", "g", "b", "a"};
    for (int i = 0; i < 4; ++i) {
        // Returns a reference, so the same function serves to write the channel and to read it.
        auto pick = [i](Color& c) -> float& { return i == 0 ? c.r : i == 1 ? c.g : i == 2 ? c.b : c.a; };
        registerAnimatedProperty(base + "." + ch[i], {[=](GameObject& o, float v) {
                                                          if (auto* sr = o.GetComponent<SpriteRenderer>()) pick(sr->color) = v;
                                                      },
                                                      [=](GameObject& o) {
                                                          auto* sr = o.GetComponent<SpriteRenderer>();
                                                          // Without a SpriteRenderer the channel reads as 0,
                                                          // and the setter above leaves the object alone.
                                                          return sr ? pick(sr->color) : 0.0f;
                                                      },
                                                      false});
    }
}

void addBuiltIns() {
    vectorProperty("localPosition", [](Transform& t) { return t.localPosition(); },
                   [](Transform& t, Vec3 p) { t.setLocalPosition(p); });
    vectorProperty("localScale", [](Transform& t) { return t.localScale(); },
                   [](Transform& t, Vec3 p) { t.setLocalScale(p); });
    // A track on one angle keeps the others as the rotation reads them back.
    vectorProperty("localEulerAngles", [](Transform& t) { return t.localEulerAngles(); },
                   [](Transform& t, Vec3 p) { t.setLocalEulerAngles(p); });
    // Both names drive the same colour, so if tracks use both on one object, the last one set
    // wins.
    colorProperty("color");
    colorProperty("SpriteRenderer.color");
    registerAnimatedProperty("active", {[](GameObject& o, float v) {
                                            // Flags travel as floats, with 0.5 and above meaning
                                            // on. SetActive is called only on a real change, as
                                            // the setter may run every frame with the same value.
                                            bool on = v >= 0.5f;
                                            if (o.activeSelf() != on) o.SetActive(on);
                                        },
                                        [](GameObject& o) { return o.activeSelf() ? 1.0f : 0.0f; }, true});
    registerAnimatedProperty("SpriteRenderer.enabled", {[](GameObject& o, float v) {
                                                            if (auto* sr = o.GetComponent<SpriteRenderer>()) sr->setEnabled(v >= 0.5f);
                                                        },
                                                        [](GameObject& o) {
                                                            auto* sr = o.GetComponent<SpriteRenderer>();
                                                            return sr && sr->enabled() ? 1.0f : 0.0f;
                                                        },
                                                        true});
    // This one has no getter, so code that wants a starting value must test get before calling it.
    registerAnimatedProperty("SpriteRenderer.flipX", {[](GameObject& o, float v) {
                                                          if (auto* sr = o.GetComponent<SpriteRenderer>()) sr->flipX = v >= 0.5f;
                                                      },
                                                      nullptr, true});
    // A level's opening zoom animates the view's size.
    registerAnimatedProperty("Camera.orthographicSize", {[](GameObject& o, float v) {
                                                             if (auto* c = o.GetComponent<Camera>()) c->orthographicSize = v;
                                                         },
                                                         [](GameObject& o) {
                                                             auto* c = o.GetComponent<Camera>();
                                                             return c ? c->orthographicSize : 0.0f;
                                                         },
                                                         false});
}
}  // namespace

// A name that exists already gets the new functions in place, so a pointer handed out earlier by
// findAnimatedProperty stays valid and sees the replacement.
void registerAnimatedProperty(std::string name, AnimatedProperty property) {
    properties()[std::move(name)] = std::move(property);
}

// Returns null for an unknown name. The pointer may be kept: map entries don't move when others
// are added, and nothing here erases one.
const AnimatedProperty* findAnimatedProperty(std::string_view name) {
    auto& p = properties();
    auto it = p.find(name);
    return it == p.end() ? nullptr : &it->second;
}

std::vector<std::string> animatedPropertyNames() {
    std::vector<std::string> out;
    for (auto& [n, p] : properties()) out.push_back(n);
    return out;
}

// A name counts as compound when base.x or, failing that, base.r is registered. The result is cut
// to the shorter of count and the number of components: "localPosition" with 2 values gives x and
// y, "color" with 3 gives r, g and b and leaves alpha alone. For "active" max stays 0, so parts is
// not touched while null.
std::vector<std::string> expandAnimatedProperty(std::string_view name, size_t count) {
    static const char* xyz[] = {"x", "y", "z"};
    static const char* rgba[] = {"r", "g", "b", "a"};
    const char** parts = nullptr;
    size_t max = 0;
    std::string base(name);
    if (findAnimatedProperty(base + ".x")) {
        parts = xyz;
        max = 3;
    } else if (findAnimatedProperty(base + ".r")) {
        parts = rgba;
        max = 4;
    }
    std::vector<std::string> out;
    for (size_t i = 0; i < std::min(count, max); ++i) out.push_back(base + "." + parts[i]);
    return out;
}

void registerSpriteFrameSink(std::string name, SpriteFrameSink sink) { spriteSinks()[std::move(name)] = std::move(sink); }

// The SpriteRenderer has priority, and an object that has one never reaches the sinks. Otherwise
// they are asked in order of name until one returns true; if none does, the frame is dropped
// silently.
void applySpriteFrame(GameObject& target, const Sprite& sprite) {
    if (auto* sr = target.GetComponent<SpriteRenderer>()) {
        sr->sprite = sprite;
        return;
    }
    for (const auto& [name, sink] : spriteSinks())
        if (sink(target, sprite)) return;
}

}  // namespace eng
