#pragma once
#include <algorithm>
#include <vector>

namespace eng {

// Every live object of class T, oldest first, for systems that visit all of
// one kind each frame without searching the scene. T derives from
// Instances<T>; the list holds objects of every engine, so callers filter by
// scene and activity as they need.
template <class T>
class Instances {
public:
    static const std::vector<T*>& instances() { return list(); }

protected:
    Instances() { list().push_back(static_cast<T*>(this)); }
    Instances(const Instances&) : Instances() {}
    Instances& operator=(const Instances&) { return *this; }
    ~Instances() {
        auto& l = list();
        // Newest objects go first in practice (a scene's own objects), so search from the back.
        auto it = std::find(l.rbegin(), l.rend(), static_cast<T*>(this));
        if (it != l.rend()) l.erase(std::next(it).base());
    }

private:
    static std::vector<T*>& list() {
        static std::vector<T*> l;
        return l;
    }
};

}  // namespace eng
