/*
 * Owns a scene's game objects and drives their life: creation, activation, per-frame callbacks,
 * routines and removal. Components pass through Awake, OnEnable and a queued Start, and only
 * started ones get the update phases. Destroy marks or queues its target, and endOfFrame does the
 * removal. Components, routines and roots sit in flat lists of raw pointers, which the destroy
 * functions must clean before the memory goes. Instantiate and Clone build through a Loader, set
 * the placement, and then call finish.
 */
#include "engine/core/Scene.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.hpp"
#include "engine/core/Loader.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"

namespace eng {

Scene::Scene(Engine& engine) : engine_(engine) {}

const Time& Scene::time() const { return engine_.time(); }

Scene::~Scene() { destroyAllNow(); }

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
    auto obj = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject* raw = obj.get();
    objects_.push_back(std::move(obj));
    if (parent) {
        raw->transform.parent_ = parent;
        parent->children_.push_back(&raw->transform);
        raw->activeInHierarchy_ = parent->gameObject().activeInHierarchy();
    } else {
        addRoot(raw);
    }
    return raw;
}

void Scene::removeRoot(GameObject* o) {
    auto it = std::find(roots_.begin(), roots_.end(), &o->transform);
    if (it != roots_.end()) roots_.erase(it);
}

void Scene::componentAttached(Component* c) {
    components_.push_back(c);
    if (batchDepth_ > 0) return;
    if (c->owner_->activeInHierarchy()) {
        // Set before the call, so an Awake that leads back into wakeTree or activate does not run
        // twice.
        c->awoken_ = true;
        c->Awake();
        // Awake may have disabled or destroyed the component or switched its object off, so the
        // state is checked again.
        if (c->enabled_ && !c->destroying_ && c->owner_->activeInHierarchy()) enableComponent(*c);
    }
}

void Scene::enableComponent(Component& c) {
    // enableCalled_ pairs the callbacks: OnEnable and OnDisable alternate, however often either is
    // requested.
    if (c.enableCalled_) return;
    c.enableCalled_ = true;
    c.OnEnable();
    // Start runs once in a component's life, so enabling it again afterwards queues nothing. One
    // that is disabled and enabled before its Start can be queued twice; runStarts skips the
    // second entry through started_.
    if (!c.started_) pendingStarts_.push_back(&c);
}

void Scene::disableComponent(Component& c) {
    if (!c.enableCalled_) return;
    c.enableCalled_ = false;
    c.OnDisable();
}

void Scene::wakeTree(GameObject& o) {
    if (!o.activeInHierarchy_) return;
    // Copy: Awake may add components or children.
    std::vector<Component*> comps;
    for (auto& c : o.components_) comps.push_back(c.get());
    for (Component* c : comps) {
        if (c->destroying_ || c->awoken_) continue;
        c->awoken_ = true;
        c->Awake();
        if (c->enabled_ && !c->destroying_ && o.activeInHierarchy_) enableComponent(*c);
    }
    std::vector<Transform*> kids = o.transform.children_;
    for (Transform* t : kids) wakeTree(t->gameObject());
}

// Switches the object on, then its children. A child with activeSelf_ off stays off together with
// its subtree. If a callback switches o off again, the remaining components and children are
// skipped.
void Scene::activate(GameObject& o) {
    o.activeInHierarchy_ = true;
    if (batchDepth_ == 0) {
        std::vector<Component*> comps;
        for (auto& c : o.components_) comps.push_back(c.get());
        for (Component* c : comps) {
            if (c->destroying_ || !o.activeInHierarchy_) continue;
            if (!c->awoken_) {
                c->awoken_ = true;
                c->Awake();
            }
            if (c->enabled_ && o.activeInHierarchy_) enableComponent(*c);
        }
    }
    std::vector<Transform*> kids = o.transform.children_;
    for (Transform* t : kids) {
        GameObject& k = t->gameObject();
        if (k.activeSelf_ && o.activeInHierarchy_ && !k.activeInHierarchy_) activate(k);
    }
}

// The flag drops first, so OnDisable already sees the object as inactive. Routines are stopped,
// not paused: switching the object on again does not bring them back.
void Scene::deactivate(GameObject& o) {
    o.activeInHierarchy_ = false;
    std::vector<Component*> comps;
    for (auto& c : o.components_) comps.push_back(c.get());
    for (Component* c : comps) {
        stopRoutines(*c);
        disableComponent(*c);
    }
    std::vector<Transform*> kids = o.transform.children_;
    for (Transform* t : kids)
        if (t->gameObject().activeInHierarchy_) deactivate(t->gameObject());
}

// --- frame phases ----------------------------------------------------------

void Scene::runStarts() {
    while (!pendingStarts_.empty()) {
        // Moved out because Start can add or enable components, which push to pendingStarts_; the
        // outer loop then starts them in the same call.
        auto batch = std::move(pendingStarts_);
        pendingStarts_.clear();
        for (auto& r : batch) {
            Component* c = r.get();
            if (!c || c->started_ || c->destroying_) continue;
            if (!c->isActiveAndEnabled()) {
                pendingStarts_.push_back(c);  // starts once it is enabled again
                continue;
            }
            c->started_ = true;
            c->Start();
        }
        // Components whose Start is still waiting for activation stay queued
        // without looping forever.
        bool anyReady = false;
        for (auto& r : pendingStarts_)
            if (Component* c = r.get(); c && !c->started_ && c->isActiveAndEnabled()) anyReady = true;
        if (!anyReady) break;
    }
}

void Scene::runFixedUpdate() {
    // The size is taken up front, so components attached by a FixedUpdate are not visited in this
    // pass.
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if ((c->callbacks_ & Component::kFixedUpdate) && c->started_ && c->isActiveAndEnabled()) c->FixedUpdate();
    }
}

void Scene::runUpdate() {
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if ((c->callbacks_ & Component::kUpdate) && c->started_ && c->isActiveAndEnabled()) c->Update();
    }
}

void Scene::runLateUpdate() {
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if ((c->callbacks_ & Component::kLateUpdate) && c->started_ && c->isActiveAndEnabled()) c->LateUpdate();
    }
}

// --- routines ----------------------------------------------------------------

RoutineId Scene::startRoutine(Component& owner, Routine routine) {
    if (!owner.owner_->activeInHierarchy() || owner.destroying_) {
        log::error("Coroutine couldn't be started because the game object '" + owner.owner_->name + "' is inactive");
        return 0;
    }
    Routine::Handle h = routine.release();
    if (!h) return 0;
    // A new routine is its own innermost frame; nesting moves leaf later. The clock must be in
    // place before resumeEntry, as the first wait may read it.
    h.promise().leaf = h;
    h.promise().clock = &time();
    RoutineId id = ++nextRoutineId_;
    routines_.push_back({&owner, h, id});
    // Runs the routine to its first wait before returning, so it may already have finished when
    // the caller gets the id.
    resumeEntry(routines_.size() - 1);
    return id;
}

// Resumes the innermost coroutine, not the root, and frees the chain once the root has finished.
// While running is set, stopRoutine and stopRoutines only mark the entry, because destroying a
// coroutine that is executing is undefined behaviour; the cancelled check below then does the
// freeing.
void Scene::resumeEntry(size_t index) {
    routines_[index].running = true;
    Routine::Handle leaf = routines_[index].handle.promise().leaf;
    leaf.resume();
    RoutineEntry& e = routines_[index];  // the vector may have grown
    e.running = false;
    if (e.handle.promise().finished || e.cancelled) {
        e.handle.destroy();
        // The emptied entry keeps its place, so the indexes used by runRoutines don't shift until
        // the sweep.
        e.handle = {};
        garbage_ = true;
    }
}

void Scene::runRoutines() {
    const double now = time().timeAsDouble();
    const uint64_t frame = time().frameCount();
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& e = routines_[i];
        if (!e.handle || e.cancelled) continue;
        auto& p = e.handle.promise();
        // A routine suspended in this frame, including one started in it, waits at least until the
        // next, whatever it waits for.
        if (p.suspendFrame >= frame) continue;
        bool ready = false;
        switch (p.wait) {
            case Routine::WaitKind::None:
            case Routine::WaitKind::Frame: ready = true; break;
            // The slack absorbs rounding in the clock: a wait of 1.5 begun at 10.0 is due at 11.5
            // and also passes at 11.49999995.
            case Routine::WaitKind::Seconds: ready = now + 1e-7 >= p.wakeTime; break;
            case Routine::WaitKind::Until: ready = p.condition && p.condition(); break;
        }
        if (!ready) continue;
        if (routines_[i].cancelled || !routines_[i].handle) continue;  // the condition may stop it
        p.wait = Routine::WaitKind::None;
        resumeEntry(i);
    }
    if (garbage_) {
        std::erase_if(routines_, [](const RoutineEntry& e) { return !e.handle; });
        garbage_ = false;
    }
}

void Scene::stopRoutine(RoutineId id) {
    for (auto& e : routines_) {
        if (e.id != id || !e.handle) continue;
        e.cancelled = true;
        if (!e.running) {
            e.handle.destroy();
            e.handle = {};
            garbage_ = true;
        }
    }
}

void Scene::stopRoutines(const Component& owner) {
    for (auto& e : routines_) {
        if (e.owner != &owner || !e.handle) continue;
        e.cancelled = true;
        if (!e.running) {
            e.handle.destroy();
            e.handle = {};
            garbage_ = true;
        }
    }
}

// --- destruction -------------------------------------------------------------

void Scene::Destroy(GameObject* object, float delay) {
    if (!object || object->destroying_) return;
    if (delay > 0) {
        // A delayed object is not marked yet: it keeps running, and a later Destroy without a
        // delay still takes effect at the next endOfFrame. The delayed entry then finds its target
        // gone and is dropped.
        pendingDestroy_.push_back({object, time().timeAsDouble() + delay});
        return;
    }
    markDestroying(*object);
    pendingDestroy_.push_back({object, -1});
}

void Scene::Destroy(Component* component, float delay) {
    if (!component || component->destroying_) return;
    if (delay > 0) {
        pendingDestroy_.push_back({component, time().timeAsDouble() + delay});
        return;
    }
    component->destroying_ = true;
    pendingDestroy_.push_back({component, -1});
}

void Scene::markDestroying(GameObject& o) {
    o.destroying_ = true;
    for (Transform* t : o.transform.children_) markDestroying(t->gameObject());
}

void Scene::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // A scene change checks the flag on roots only, so marking a child keeps the whole tree it
    // belongs to.
    GameObject& root = object->transform.root().gameObject();
    root.persistent_ = true;
}

// Removes one component: routines stop first, then OnDisable and OnDestroy run if it ever woke,
// and erasing it from its owner's list comes last because that frees it.
void Scene::destroyComponentNow(Component* c) {
    GameObject* o = c->owner_;
    stopRoutines(*c);
    c->destroying_ = true;
    if (c->awoken_) {
        disableComponent(*c);
        c->OnDestroy();
    }
    auto it = std::find(components_.begin(), components_.end(), c);
    if (it != components_.end()) components_.erase(it);
    auto& list = o->components_;
    for (auto i = list.begin(); i != list.end(); ++i)
        if (i->get() == c) {
            list.erase(i);  // deletes the component
            break;
        }
}

// Callbacks run while the whole tree is still linked and in memory. Only then is it unhooked from
// its parent or the roots, dropped from components_ and deleted, or moved to taken_ when
// keepMemory_ is set.
void Scene::destroyObjectNow(GameObject* o) {
    // Disable the whole tree first, then tell every component it goes.
    markDestroying(*o);
    if (o->activeInHierarchy_) deactivate(*o);
    std::vector<GameObject*> tree;
    std::vector<GameObject*> stack{o};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        tree.push_back(g);
        for (Transform* t : g->transform.children_) stack.push_back(&t->gameObject());
    }
    for (GameObject* g : tree)
        for (auto& c : g->components_) {
            stopRoutines(*c);
            c->destroying_ = true;
            if (c->awoken_) c->OnDestroy();
        }
    if (o->transform.parent_) {
        auto& sib = o->transform.parent_->children_;
        sib.erase(std::find(sib.begin(), sib.end(), &o->transform));
        o->transform.parent_ = nullptr;
    } else {
        removeRoot(o);
    }
    // The test reads each component and its owner, so this must come before they are deleted.
    std::erase_if(components_, [](Component* c) { return c->destroying_ && c->owner_->destroying_; });
    for (GameObject* g : tree) g->transform.children_.clear();
    auto inTree = [&](const std::unique_ptr<GameObject>& p) {
        return std::find(tree.begin(), tree.end(), p.get()) != tree.end();
    };
    if (keepMemory_) {
        // A scene load can come from a component's own method: handles go now,
        // memory only when that code has surely returned.
        for (GameObject* g : tree) {
            g->releaseHandle();
            for (auto& c : g->components_) c->releaseHandle();
        }
        for (auto& p : objects_)
            if (p && inTree(p)) taken_.push_back(std::move(p));
        std::erase_if(objects_, [](const std::unique_ptr<GameObject>& p) { return !p; });
        return;
    }
    std::erase_if(objects_, inTree);
}

void Scene::endOfFrame() {
    if (pendingDestroy_.empty()) {
        if (garbage_) collectGarbage();
        return;
    }
    double now = time().timeAsDouble();
    std::vector<PendingDestroy> later;
    auto due = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (auto& p : due) {
        Object* target = p.target.get();
        // An earlier entry may have removed this target, as when a child is queued after its
        // parent; its handle then reads as null.
        if (!target) continue;
        // Undelayed requests carry -1 and go at once. With a delay of 2 at time 10, when is 12:
        // the entry is put back at 11.9 and handled at 12.
        if (p.when >= 0 && now + 1e-7 < p.when) {
            later.push_back(p);
            continue;
        }
        if (auto* o = dynamic_cast<GameObject*>(target)) destroyObjectNow(o);
        else if (auto* c = dynamic_cast<Component*>(target)) destroyComponentNow(c);
    }
    // Destruction code may have asked for more.
    for (auto& p : pendingDestroy_) later.push_back(p);
    pendingDestroy_ = std::move(later);
    collectGarbage();
}

void Scene::collectGarbage() {
    if (garbage_) {
        std::erase_if(routines_, [](const RoutineEntry& e) { return !e.handle; });
        garbage_ = false;
    }
}

void Scene::unloadForSceneChange() {
    std::vector<GameObject*> doomed;
    for (Transform* t : roots_)
        if (!t->gameObject().persistent_) doomed.push_back(&t->gameObject());
    keepMemory_ = true;
    for (GameObject* g : doomed) destroyObjectNow(g);
    keepMemory_ = false;
    // Drops requests whose targets went with the old scene; those for persistent objects stay
    // queued.
    std::erase_if(pendingDestroy_, [](const PendingDestroy& p) { return !p.target; });
    collectGarbage();
}

// Unlike a scene change, this also takes the persistent objects, and it frees what earlier loads
// left in taken_.
void Scene::destroyAllNow() {
    std::vector<GameObject*> all;
    for (Transform* t : roots_) all.push_back(&t->gameObject());
    for (GameObject* g : all) destroyObjectNow(g);
    taken_.clear();
    pendingDestroy_.clear();
    pendingStarts_.clear();
    collectGarbage();
}

void Scene::broadcastApplicationPause(bool paused) {
    // Handles instead of pointers, as a callback may remove components further down the list.
    std::vector<Ref<Component>> all(components_.begin(), components_.end());
    for (auto& r : all)
        if (Component* c = r.get(); c && c->isActiveAndEnabled()) c->OnApplicationPause(paused);
}

// --- finders -----------------------------------------------------------------

GameObject* Scene::FindWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o->activeInHierarchy_ && !o->destroying_ && o->tag == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o->activeInHierarchy_ && !o->destroying_ && o->tag == tag) out.push_back(o.get());
    return out;
}

// A path with an inner slash is walked from the roots, so "Canvas/Menu" is the child Menu of a
// root Canvas, while a name alone matches at any depth. One leading slash is dropped first, so
// "/Menu" is searched like "Menu". Inactive objects are not returned.
GameObject* Scene::Find(std::string_view path) const {
    if (!path.empty() && path[0] == '/') path.remove_prefix(1);
    size_t slash = path.find('/');
    if (slash != std::string_view::npos) {
        std::string_view first = path.substr(0, slash);
        for (Transform* t : roots_) {
            if (t->gameObject().name != first) continue;
            if (Transform* f = t->Find(path.substr(slash + 1)); f && f->gameObject().activeInHierarchy_)
                return &f->gameObject();
        }
        return nullptr;
    }
    for (auto& o : objects_)
        if (o->activeInHierarchy_ && !o->destroying_ && o->name == path) return o.get();
    return nullptr;
}

const std::string& PrefabRef::path() const {
    static const std::string none;
    return asset ? asset->path() : none;
}

}  // namespace eng

// --- templates -----------------------------------------------------------------
#include "engine/core/Loader.hpp"

namespace eng {

GameObject* Scene::Instantiate(const PrefabRef& prefab, Transform* parent, bool worldPositionStays) {
    if (!prefab) return nullptr;
    Loader loader(*this, engine_.assets());
    GameObject* o = loader.build(prefab.asset->data(), prefab.asset->path(), parent, nullptr, prefab.asset);
    if (parent && worldPositionStays) {
        // The template's own placement is a world placement.
        Vec3 p = o->transform.localPosition();
        Quat r = o->transform.localRotation();
        // The local values are written back as world values: a template at x = 2 under an
        // unrotated, unscaled parent at x = 10 ends at world x = 2, not 12.
        o->transform.setPosition(p);
        o->transform.setRotation(r);
    }
    loader.finish();
    return o;
}

GameObject* Scene::Instantiate(const PrefabRef& prefab, Vec3 position, Quat rotation, Transform* parent) {
    if (!prefab) return nullptr;
    Loader loader(*this, engine_.assets());
    GameObject* o = loader.build(prefab.asset->data(), prefab.asset->path(), parent, nullptr, prefab.asset);
    o->transform.setPosition(position);
    o->transform.setRotation(rotation);
    loader.finish();
    return o;
}

// Rebuilds from the description the original was made from, then copies its name, placement, scale
// and active state. Other values changed on the original since it was built are not copied here.
GameObject* Scene::Clone(const GameObject& original, Transform* parent, bool worldPositionStays) {
    if (!original.source_) {
        log::error("cannot copy \"" + original.name + "\": it was not built from data");
        return nullptr;
    }
    Loader loader(*this, engine_.assets());
    const auto& desc = *static_cast<const Json*>(original.source_.get());
    GameObject* o = loader.build(desc, "copy of " + original.name, parent, nullptr, original.source_);
    o->name = original.name;
    if (parent && worldPositionStays) {
        // Keeps the original's world placement; the other branch keeps its local offsets, now
        // relative to the new parent.
        o->transform.setPosition(original.transform.position());
        o->transform.setRotation(original.transform.rotation());
    } else {
        o->transform.setLocalPosition(original.transform.localPosition());
        o->transform.setLocalRotation(original.transform.localRotation());
    }
    o->transform.setLocalScale(original.transform.localScale());
    if (o->activeSelf() != original.activeSelf()) o->SetActive(original.activeSelf());
    loader.finish();
    return o;
}

}  // namespace eng
