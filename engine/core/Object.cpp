/*
 * Hands out and recycles the slots that handles resolve through, and gives an object at most one
 * slot in its lifetime.
 */
#include "engine/core/Object.hpp"

namespace eng {

uint32_t HandleTable::add(Object* o) {
    uint32_t slot;
    if (!freeList_.empty()) {
        slot = freeList_.back();
        freeList_.pop_back();
    } else {
        slot = uint32_t(slots_.size());
        slots_.push_back({});
    }
    slots_[slot].object = o;
    ++live_;
    return slot;
}

void HandleTable::remove(uint32_t slot) {
    slots_[slot].object = nullptr;
    ++slots_[slot].generation;
    freeList_.push_back(slot);
    --live_;
}

Object::~Object() { releaseHandle(); }

void Object::bindHandle(HandleTable& table) {
    if (table_ || released_) return;
    table_ = &table;
    slot_ = table.add(this);
    generation_ = table.slots_[slot_].generation;
}

void Object::releaseHandle() {
    if (released_) return;
    // Set even when no table was bound; the destructor's later call then returns early instead of
    // freeing the slot twice.
    released_ = true;
    if (table_) table_->remove(slot_);
}

}  // namespace eng
