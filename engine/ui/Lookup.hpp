#pragma once
#include "engine/core/GameObject.hpp"
#include "engine/core/Registry.hpp"

namespace eng {

// Component lookups for the layout and draw passes, which ask every object
// every frame: comparing registered types is far cheaper than dynamic_cast.
// Exact registered types only; anything unregistered falls back to GetComponent.
template <class T>
const ComponentType* registeredType() {
    static const ComponentType* t = ComponentRegistry::instance().findByType(typeid(T));
    return t;
}

template <class T>
T* uiGet(const GameObject& o) {
    const ComponentType* t = registeredType<T>();
    if (!t) return o.GetComponent<T>();
    for (auto& c : o.components())
        if (c->type() == t && !c->isDestroying()) return static_cast<T*>(c.get());
    return nullptr;
}

// The first component of any of the listed registered types, as their base B.
template <class B, class... Ts>
B* uiGetAny(const GameObject& o) {
    if (((registeredType<Ts>() == nullptr) || ...)) return o.GetComponent<B>();
    for (auto& c : o.components()) {
        if (c->isDestroying()) continue;
        B* found = nullptr;
        ((found == nullptr && c->type() == registeredType<Ts>() ? (found = static_cast<Ts*>(c.get()), 0) : 0), ...);
        if (found) return found;
    }
    return nullptr;
}

}  // namespace eng
