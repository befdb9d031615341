#pragma once
// One T per thread, lent to one holder at a time and handed to the next, so
// work done often on small data keeps the room its tables grew to. A second
// holder on the same thread at once gets a T of its own. The holder clears
// what it takes; nothing is shared between threads.
#include <memory>

namespace eng {

template <class T>
class ThreadSpare {
public:
    ThreadSpare() {
        T*& spare = slot();
        if (spare) {
            p_ = spare;
            spare = nullptr;
        } else {
            own_ = std::make_unique<T>();
            p_ = own_.get();
        }
    }
    ~ThreadSpare() {
        if (!own_) slot() = p_;
    }
    ThreadSpare(const ThreadSpare&) = delete;
    ThreadSpare& operator=(const ThreadSpare&) = delete;

    T& operator*() const { return *p_; }
    T* operator->() const { return p_; }

private:
    static T*& slot() {
        static thread_local T kept;
        static thread_local T* spare = &kept;
        return spare;
    }
    T* p_;
    std::unique_ptr<T> own_;
};

}  // namespace eng
