#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Routine.hpp"

namespace eng {

class PrefabAsset;
class Engine;
class Time;

// A template of objects loaded from data/prefabs (or from a scene file).
struct PrefabRef {
    std::shared_ptr<const PrefabAsset> asset;
    explicit operator bool() const { return bool(asset); }
    const std::string& path() const;
};

// Everything that lives in the running game: the objects of the loaded scene
// and those kept across loads. Objects are owned here.
class Scene {
public:
    explicit Scene(Engine& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return engine_; }
    const Time& time() const;  // the engine's
    HandleTable& handles() { return handles_; }
    const std::string& name() const { return name_; }

    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Builds the template's objects. With a parent and !worldPositionStays the
    // template's placement is taken as local to the parent.
    GameObject* Instantiate(const PrefabRef& prefab, Transform* parent = nullptr, bool worldPositionStays = false);
    GameObject* Instantiate(const PrefabRef& prefab, Vec3 position, Quat rotation, Transform* parent = nullptr);
    // A copy of an object built from data (its current placement and activity).
    GameObject* Clone(const GameObject& original, Transform* parent = nullptr, bool worldPositionStays = false);

    // Takes effect at the end of the frame (or after `delay` seconds of game time).
    void Destroy(GameObject* object, float delay = 0);
    void Destroy(Component* component, float delay = 0);
    void DontDestroyOnLoad(GameObject* object);

    // Finders over active objects. T may also be an interface that some
    // components implement.
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    GameObject* Find(std::string_view nameOrPath) const;  // "Name" or "Root/Child"
    template <class T>
    T* FindObjectOfType() const {
        for (auto* c : components_)
            if (auto* t = dynamic_cast<T*>(c); t && c->isActiveAndEnabled()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (auto* c : components_)
            if (auto* t = dynamic_cast<T*>(c); t && c->isActiveAndEnabled()) out.push_back(t);
        return out;
    }

    const std::vector<Transform*>& rootTransforms() const { return roots_; }
    size_t objectCount() const { return objects_.size(); }

    // --- used by the engine's loop ---
    void runStarts();
    void runFixedUpdate();
    void runUpdate();
    void runRoutines();
    void runLateUpdate();
    void endOfFrame();                       // deferred destruction
    void unloadForSceneChange();             // everything not kept
    void setName(std::string name) { name_ = std::move(name); }
    void destroyAllNow();
    // Frees the objects a scene load took; their code may still have been running.
    void freeTakenObjects() { taken_.clear(); }
    void broadcastApplicationPause(bool paused);

    // Loader support: objects built in a batch wake only when the batch ends.
    struct Batch {
        explicit Batch(Scene& s) : scene(s) { ++scene.batchDepth_; }
        ~Batch() { --scene.batchDepth_; }
        Scene& scene;
    };
    void wakeTree(GameObject& root);  // Awake / OnEnable down an active tree

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class Loader;
    struct RoutineEntry {
        Component* owner;
        Routine::Handle handle;
        RoutineId id;
        bool cancelled = false;
        bool running = false;
    };
    struct PendingDestroy {
        Ref<Object> target;
        double when;
    };

    void addRoot(GameObject* o) { roots_.push_back(&o->transform); }
    void removeRoot(GameObject* o);
    std::vector<Transform*>& rootTransformsMutable() { return roots_; }
    void componentAttached(Component* c);
    void activate(GameObject& o);
    void deactivate(GameObject& o);
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    RoutineId startRoutine(Component& owner, Routine routine);
    void stopRoutine(RoutineId id);
    void stopRoutines(const Component& owner);
    void resumeEntry(size_t index);
    void destroyObjectNow(GameObject* o);
    void destroyComponentNow(Component* c);
    void markDestroying(GameObject& o);
    void collectGarbage();

    Engine& engine_;
    HandleTable handles_;  // first in, last out: every object below holds a slot
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<GameObject>> taken_;  // unloaded, memory kept until the next frame
    bool keepMemory_ = false;
    std::vector<Transform*> roots_;
    std::vector<Component*> components_;  // creation order
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<RoutineEntry> routines_;
    std::vector<PendingDestroy> pendingDestroy_;
    RoutineId nextRoutineId_ = 0;
    int batchDepth_ = 0;
    bool garbage_ = false;
};

}  // namespace eng
