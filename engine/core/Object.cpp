#include "engine/core/Object.hpp"

#include <vector>

namespace eng {
namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 0;
};
struct SlotTable {
    std::vector<Slot> slots;
    std::vector<uint32_t> freeList;
    size_t live = 0;
};
SlotTable& table() {
    static SlotTable t;
    return t;
}
}  // namespace

Object::Object() {
    auto& t = table();
    if (!t.freeList.empty()) {
        slot_ = t.freeList.back();
        t.freeList.pop_back();
    } else {
        slot_ = uint32_t(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[slot_].object = this;
    generation_ = t.slots[slot_].generation;
    ++t.live;
}

Object::~Object() { releaseHandle(); }

void Object::releaseHandle() {
    if (released_) return;
    released_ = true;
    auto& t = table();
    t.slots[slot_].object = nullptr;
    ++t.slots[slot_].generation;
    t.freeList.push_back(slot_);
    --t.live;
}

Object* Object::resolve(uint32_t slot, uint32_t generation) {
    auto& t = table();
    if (slot >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[slot];
    return s.generation == generation ? s.object : nullptr;
}

size_t Object::liveCount() { return table().live; }

}  // namespace eng
