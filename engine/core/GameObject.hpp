/*
 * Ties a name, a transform and a list of owned components into one object of a scene. Components
 * join through attach, and the lookups find them by dynamic_cast, so they can be asked for by base
 * class or interface as well. Searches up and down the tree follow the transform's links and
 * repeat the single-object lookup at each stop.
 */
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"

namespace eng {

class Component;
class Scene;
struct ComponentType;

class GameObject final : public Object {
public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    // Declared before components_, so it is destroyed after them and a component's destructor can
    // still reach it.
    Transform transform;

    ~GameObject() override;

    Scene& scene() const { return scene_; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    // True once Destroy has been asked for (the object goes at the end of the frame).
    bool isDestroying() const { return destroying_; }
    // Kept when another scene is loaded (only for objects at the root).
    bool persistent() const { return persistent_; }

    // The object owns the component; the pointer returned is only for use. It has been attached,
    // and the scene told, by the time the caller gets it.
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    Component* AddComponent(const ComponentType& type);

    // Gives the earliest attached match, passing over components already marked for destruction;
    // null when none is left.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !isGone(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !isGone(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, starting with this object. An inactive object ends the search of its whole
    // branch unless includeInactive is set.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* c : transform.children())
            if (auto* t = c->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    // Starts at this object, not at its parent, and does not look at whether objects are active.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform; t; t = t->parent())
            if (auto* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    // Unlike the lookups, this list still holds components marked for destruction.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // The data this object was built from, for cloning (nullptr for objects made in code).
    const void* sourceData() const { return source_.get(); }

private:
    friend class Scene;
    friend class Transform;
    friend class Component;
    friend class Loader;
    GameObject(Scene& scene, std::string name);

    void attach(std::unique_ptr<Component> c);
    void hierarchyChanged();
    void updateActiveInHierarchy(bool parentActive);
    static bool isGone(const Component* c);
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (Transform* c : transform.children()) c->gameObject().collectInChildren<T>(out, includeInactive);
    }

    Scene& scene_;
    std::vector<std::unique_ptr<Component>> components_;
    // Shares ownership of the data, so it stays alive as long as the object does.
    std::shared_ptr<const void> source_;
    // The object's own switch; activeInHierarchy_ also needs each ancestor to be on.
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    bool persistent_ = false;
};

}  // namespace eng
