/*
 * Takes ownership of components and works out whether an object is active, given its own flag and
 * its parent's state. The scene is told of both kinds of change, and it carries out the
 * activation.
 */
#include "engine/core/GameObject.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Scene.hpp"

namespace eng {

GameObject::GameObject(Scene& scene, std::string n) : name(std::move(n)), transform(*this), scene_(scene) {
    bindHandle(scene.handles());
}

GameObject::~GameObject() = default;

bool GameObject::isGone(const Component* c) { return c->destroying_; }

// Owner, handle and type are set before the scene hears of the component. The type is looked up by
// its real class only when the caller did not name one.
void GameObject::attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    raw->bindHandle(scene_.handles());
    if (!raw->type_) raw->type_ = scene_.engine().components().findByType(typeid(*raw));
    components_.push_back(std::move(c));
    scene_.componentAttached(raw);
}

Component* GameObject::AddComponent(const ComponentType& type) {
    auto c = type.create();
    c->type_ = &type;
    Component* raw = c.get();
    attach(std::move(c));
    return raw;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    bool parentActive = !transform.parent() || transform.parent()->gameObject().activeInHierarchy();
    updateActiveInHierarchy(parentActive);
}

void GameObject::hierarchyChanged() {
    bool parentActive = !transform.parent() || transform.parent()->gameObject().activeInHierarchy();
    updateActiveInHierarchy(parentActive);
}

// Under an inactive parent, SetActive(true) changes only activeSelf_; the scene is not called.
void GameObject::updateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) return;
    if (now) scene_.activate(*this);
    else scene_.deactivate(*this);
}

}  // namespace eng
