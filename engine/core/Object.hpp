#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace eng {

class Object;

// The slots handles point through, one table per scene (so per engine). A
// slot's generation grows when its object goes, so older handles read absent.
class HandleTable {
public:
    HandleTable() = default;
    HandleTable(const HandleTable&) = delete;
    HandleTable& operator=(const HandleTable&) = delete;

    Object* resolve(uint32_t slot, uint32_t generation) const {
        if (slot >= slots_.size()) return nullptr;
        const Slot& s = slots_[slot];
        return s.generation == generation ? s.object : nullptr;
    }
    size_t liveCount() const { return live_; }

private:
    friend class Object;
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 0;
    };
    uint32_t add(Object* o);
    void remove(uint32_t slot);

    std::vector<Slot> slots_;
    std::vector<uint32_t> freeList_;
    size_t live_ = 0;
};

// Base of everything a handle can point at (game objects and components).
// An object gets its slot when it joins a scene; a handle keeps the table,
// the slot and its generation, so it reads as absent once the object is gone.
class Object {
public:
    Object() = default;
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const HandleTable* handleTable() const { return table_; }
    uint32_t handleSlot() const { return slot_; }
    uint32_t handleGeneration() const { return generation_; }

    // Takes a slot in the scene's table (once; done by the scene as the object joins it).
    void bindHandle(HandleTable& table);
    // Makes every handle to this object read as absent now, before its memory
    // goes (an object taken by a scene load while its own code still runs).
    void releaseHandle();

private:
    HandleTable* table_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
    bool released_ = false;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {  // NOLINT: implicit on purpose, like assigning a reference
        if (p && p->handleTable()) {
            table_ = p->handleTable();
            slot_ = p->handleSlot();
            gen_ = p->handleGeneration();
            cached_ = p;
        }
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& o) : Ref(o.get()) {}

    T* get() const {
        if (!table_) return nullptr;
        return table_->resolve(slot_, gen_) ? cached_ : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    void reset() {
        table_ = nullptr;
        cached_ = nullptr;
    }

private:
    const HandleTable* table_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
    T* cached_ = nullptr;
};

}  // namespace eng
