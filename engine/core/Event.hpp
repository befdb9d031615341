#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

// A class-wide event. Handlers added during a raise are not called by that
// raise; handlers removed during a raise are not called after their removal.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Id = uint64_t;

    Id Subscribe(Handler fn, const void* owner = nullptr) {
        auto e = std::make_shared<Entry>(Entry{++nextId_, owner, std::move(fn), false});
        entries_.push_back(e);
        return e->id;
    }
    void Unsubscribe(Id id) {
        remove([id](const Entry& e) { return e.id == id; });
    }
    // Removes every handler subscribed with this owner.
    void Unsubscribe(const void* owner) {
        if (!owner) return;
        remove([owner](const Entry& e) { return e.owner == owner; });
    }
    void Raise(Args... args) {
        if (entries_.empty()) return;
        auto snapshot = entries_;
        for (auto& e : snapshot)
            if (!e->removed) e->fn(args...);
    }
    size_t subscriberCount() const { return entries_.size(); }
    void Clear() {
        for (auto& e : entries_) e->removed = true;
        entries_.clear();
    }

private:
    struct Entry {
        Id id;
        const void* owner;
        Handler fn;
        bool removed;
    };
    template <class Pred>
    void remove(Pred pred) {
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (pred(**it)) {
                (*it)->removed = true;
                it = entries_.erase(it);
            } else {
                ++it;
            }
        }
    }
    std::vector<std::shared_ptr<Entry>> entries_;
    Id nextId_ = 0;
};

}  // namespace eng
