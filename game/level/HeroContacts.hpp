#pragma once
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/physics/Collider2D.hpp"


namespace game {

// Which of the hero's colliders touch a zone. The hero has more than one
// collider, so the first one leaving does not mean he has left.
class HeroContacts {
public:
    // True when this made the hero touch (none of his colliders did before).
    bool Enter(eng::Collider2D& c) {
        Prune();
        for (auto& r : inside_)
            if (r.get() == &c) return false;
        inside_.push_back(eng::Ref<eng::Collider2D>(&c));
        return inside_.size() == 1;
    }
    // True when this was the last of his colliders to leave.
    bool Exit(eng::Collider2D& c) {
        Prune();
        bool was = !inside_.empty();
        std::erase_if(inside_, [&c](const eng::Ref<eng::Collider2D>& r) { return r.get() == &c; });
        return was && inside_.empty();
    }
    bool Any() {
        Prune();
        return !inside_.empty();
    }
    void Clear() { inside_.clear(); }

private:
    void Prune() {
        std::erase_if(inside_, [](const eng::Ref<eng::Collider2D>& r) { return !r; });
    }
    std::vector<eng::Ref<eng::Collider2D>> inside_;
};

}  // namespace game
