#pragma once
#include <typeinfo>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

namespace eng {

// Component lookups for the layout and draw passes, which ask every object
// every frame: comparing exact classes is far cheaper than dynamic_cast.
// Exact classes only; a subclass of T is not found.
template <class T>
bool isExactly(const Component& c) {
    return typeid(c) == typeid(T);
}

template <class T>
T* uiGet(const GameObject& o) {
    for (auto& c : o.components())
        if (isExactly<T>(*c) && !c->isDestroying()) return static_cast<T*>(c.get());
    return nullptr;
}

// The first component of any of the listed exact classes, as their base B.
template <class B, class... Ts>
B* uiGetAny(const GameObject& o) {
    for (auto& c : o.components()) {
        if (c->isDestroying()) continue;
        B* found = nullptr;
        ((found == nullptr && isExactly<Ts>(*c) ? (found = static_cast<Ts*>(c.get()), 0) : 0), ...);
        if (found) return found;
    }
    return nullptr;
}

}  // namespace eng
