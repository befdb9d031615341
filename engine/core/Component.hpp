#pragma once
#include <cstdint>
#include <string_view>

#include "engine/core/GameObject.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"

namespace eng {

class Collider2D;
struct Collision2D;
struct ComponentType;
class FieldSet;

// A behaviour attached to a game object. The engine calls, in this order:
// Awake when created (or first activated), OnEnable, Start before the first
// frame, then FixedUpdate per physics step, Update, LateUpdate every frame;
// OnDisable and OnDestroy at the end.
class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const { return owner_->transform; }
    Scene& scene() const { return owner_->scene(); }
    const Time& time() const;  // frame and game time of the engine running this

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy() && awoken_ && !destroying_; }
    bool isDestroying() const { return destroying_; }

    template <class T>
    T* GetComponent() const { return owner_->GetComponent<T>(); }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return owner_->GetComponentInChildren<T>(includeInactive);
    }

    // Starts a routine; it runs at once up to its first wait.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    // The type as the engine lists it, or nullptr for a class no component module lists.
    const ComponentType* type() const { return type_; }
    // Calls a method the type declared by name (animation events, button handlers).
    bool invokeMethod(std::string_view method, const void* argument = nullptr);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() { callbacks_ &= ~kFixedUpdate; }
    virtual void Update() { callbacks_ &= ~kUpdate; }
    virtual void LateUpdate() { callbacks_ &= ~kLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter2D(Collider2D&) {}
    virtual void OnTriggerStay2D(Collider2D&) {}
    virtual void OnTriggerExit2D(Collider2D&) {}
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionStay2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    // After designer data has set fields (when built and after each override),
    // before the object wakes: for components that derive state from fields.
    virtual void OnValidate() {}

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Scene;
    static constexpr uint8_t kUpdate = 1, kLateUpdate = 2, kFixedUpdate = 4;

    GameObject* owner_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroying_ = false;
    uint8_t callbacks_ = kUpdate | kLateUpdate | kFixedUpdate;
};

}  // namespace eng
