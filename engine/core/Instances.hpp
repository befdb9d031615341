#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

namespace eng {

// Every live object of class T, oldest first, for systems that visit all of
// one kind each frame without searching the scene. T derives from
// Instances<T>; the list holds objects of every engine, so callers filter by
// scene and activity as they need.
template <class T>
class Instances {
    using List = std::vector<Instances*>;

public:
    // The list keeps base pointers: a T is not a T yet while its base is
    // constructed (nor any longer while it is destroyed), so the cast to T
    // happens only when a caller reads a live object.
    class Range {
    public:
        class iterator {
        public:
            explicit iterator(typename List::const_iterator it) : it_(it) {}
            T* operator*() const { return static_cast<T*>(*it_); }
            iterator& operator++() {
                ++it_;
                return *this;
            }
            bool operator==(const iterator& other) const { return it_ == other.it_; }
            bool operator!=(const iterator& other) const { return it_ != other.it_; }

        private:
            typename List::const_iterator it_;
        };
        explicit Range(const List& list) : list_(list) {}
        iterator begin() const { return iterator(list_.begin()); }
        iterator end() const { return iterator(list_.end()); }
        std::size_t size() const { return list_.size(); }
        bool empty() const { return list_.empty(); }

    private:
        const List& list_;
    };

    static Range instances() { return Range(list()); }

protected:
    Instances() { list().push_back(this); }
    Instances(const Instances&) : Instances() {}
    Instances& operator=(const Instances&) { return *this; }
    ~Instances() {
        auto& l = list();
        // Newest objects go first in practice (a scene's own objects), so search from the back.
        auto it = std::find(l.rbegin(), l.rend(), this);
        if (it != l.rend()) l.erase(std::next(it).base());
    }

private:
    static List& list() {
        static List l;
        return l;
    }
};

}  // namespace eng
