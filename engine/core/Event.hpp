#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

// The handle a listener keeps: the handler is called until the handle is
// reset or destroyed, so a subscription cannot outlive the object whose
// `this` its handler captured. An event that dies first leaves the handle
// harmless.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> end) : end_(std::move(end)) {}
    Subscription(Subscription&& other) noexcept : end_(std::exchange(other.end_, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            reset();
            end_ = std::exchange(other.end_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }

    void reset() {
        if (auto end = std::exchange(end_, nullptr)) end();
    }
    bool active() const { return end_ != nullptr; }

private:
    std::function<void()> end_;
};

// The subscriptions of one owner, ended together (on disable, or with the owner).
class Subscriptions {
public:
    Subscriptions& operator+=(Subscription s) {
        list_.push_back(std::move(s));
        return *this;
    }
    void clear() { list_.clear(); }
    bool empty() const { return list_.empty(); }

private:
    std::vector<Subscription> list_;
};

// A class-wide event. Handlers added during a raise are not called by that
// raise; handlers removed during a raise are not called after their removal.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription Listen(Handler fn) {
        auto entry = std::make_shared<Entry>(Entry{std::move(fn), false});
        state_->entries.push_back(entry);
        std::weak_ptr<State> state = state_;
        std::weak_ptr<Entry> weakEntry = entry;
        return Subscription([state, weakEntry] {
            auto s = state.lock();
            auto e = weakEntry.lock();
            if (s && e) s->remove(e.get());
        });
    }
    void Raise(Args... args) {
        if (state_->entries.empty()) return;
        auto snapshot = state_->entries;
        for (auto& e : snapshot)
            if (!e->removed) e->fn(args...);
    }
    size_t subscriberCount() const { return state_->entries.size(); }
    void Clear() {
        for (auto& e : state_->entries) e->removed = true;
        state_->entries.clear();
    }

private:
    struct Entry {
        Handler fn;
        bool removed;
    };
    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
        void remove(Entry* entry) {
            for (auto it = entries.begin(); it != entries.end(); ++it) {
                if (it->get() == entry) {
                    entry->removed = true;
                    entries.erase(it);
                    return;
                }
            }
        }
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace eng
