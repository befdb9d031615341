/*
 * Passes a component's requests on to the scene of its owner, so owner_ must be set before time,
 * the coroutine calls or a change of the enabled state are used.
 */
#include "engine/core/Component.hpp"

#include "engine/core/Registry.hpp"
#include "engine/core/Scene.hpp"

namespace eng {

Component::~Component() = default;

const Time& Component::time() const { return owner_->scene().time(); }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // The new flag is kept in any case, but the scene is told only about a component that is
    // awake, on an active object and not being destroyed.
    if (!owner_->activeInHierarchy() || !awoken_ || destroying_) return;
    if (on) owner_->scene().enableComponent(*this);
    else owner_->scene().disableComponent(*this);
}

RoutineId Component::StartCoroutine(Routine routine) { return owner_->scene().startRoutine(*this, std::move(routine)); }
void Component::StopCoroutine(RoutineId id) { owner_->scene().stopRoutine(id); }
void Component::StopAllCoroutines() { owner_->scene().stopRoutines(*this); }

bool Component::invokeMethod(std::string_view method, const void* argument) {
    // Only the component's own type is searched; with no type or no such method the result is
    // false.
    for (const ComponentType* t = type_; t; t = nullptr) {
        if (const MethodInfo* m = t->findMethod(method)) {
            m->call(*this, argument);
            return true;
        }
    }
    return false;
}

}  // namespace eng
