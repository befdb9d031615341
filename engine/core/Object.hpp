#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace eng {

// Base of everything a handle can point at (game objects and components).
// Each live object owns a slot in a table; a handle keeps the slot and its
// generation, so it reads as absent once the object is gone.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t handleSlot() const { return slot_; }
    uint32_t handleGeneration() const { return generation_; }

    static Object* resolve(uint32_t slot, uint32_t generation);
    static size_t liveCount();
    // Makes every handle to this object read as absent now, before its memory
    // goes (an object taken by a scene load while its own code still runs).
    void releaseHandle();

private:
    uint32_t slot_;
    uint32_t generation_;
    bool released_ = false;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {  // NOLINT: implicit on purpose, like assigning a reference
        if (p) {
            slot_ = p->handleSlot();
            gen_ = p->handleGeneration();
            cached_ = p;
        }
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& o) : Ref(o.get()) {}

    T* get() const {
        if (slot_ == kNone) return nullptr;
        return Object::resolve(slot_, gen_) ? cached_ : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    void reset() { slot_ = kNone; cached_ = nullptr; }

private:
    static constexpr uint32_t kNone = 0xffffffffu;
    uint32_t slot_ = kNone;
    uint32_t gen_ = 0;
    T* cached_ = nullptr;
};

}  // namespace eng
