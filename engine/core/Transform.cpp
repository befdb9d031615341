/*
 * Keeps the tree of transforms and works out world placement by walking up the parents on demand,
 * so no world value is cached. The world setters convert into the parent's space and go through
 * the local setters, which raise the change stamp. SetParent moves the transform between a
 * parent's child list and the scene's root list, and sibling order is the order within that list.
 * A reader that stored worldChangeStamp() can compare it later to learn whether this transform or
 * an ancestor changed.
 */
#include "engine/core/Transform.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"

namespace eng {

// One counter serves every transform, so stamps of different transforms compare and the latest
// change has the largest.
static uint64_t g_stamp = 0;

void Transform::touch() { stamp_ = ++g_stamp; }

uint64_t Transform::worldChangeStamp() const {
    uint64_t s = stamp_;
    for (Transform* p = parent_; p; p = p->parent_) s = std::max(s, p->stamp_);
    return s;
}

Vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    return parent_->TransformPoint(localPosition_);
}

Quat Transform::rotation() const {
    if (!parent_) return localRotation_;
    return parent_->rotation() * localRotation_;
}

Vec3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    return Vec3::Scale(parent_->lossyScale(), localScale_);
}

// Scales, rotates, then offsets, and repeats that in each ancestor. With scale 2, no rotation and
// local position x 5, a point at x 3 lands at 2 * 3 + 5 = 11 in the parent.
Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 p = localRotation_ * Vec3::Scale(localScale_, local) + localPosition_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

// A flattened axis has no inverse; 0 in place of infinity keeps the results finite.
static float safeInv(float v) { return std::fabs(v) < 1e-12f ? 0.0f : 1.0f / v; }

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vec3 r = localRotation_.inverse() * (p - localPosition_);
    return {r.x * safeInv(localScale_.x), r.y * safeInv(localScale_.y), r.z * safeInv(localScale_.z)};
}

void Transform::setPosition(Vec3 p) {
    setLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::setRotation(Quat q) {
    setLocalRotation(parent_ ? parent_->rotation().inverse() * q : q);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // Read before the links change, because world values are computed through parent_.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    Scene& scene = owner_.scene();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::find(sib.begin(), sib.end(), this));
    } else {
        scene.removeRoot(&owner_);
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    else scene.addRoot(&owner_);
    if (worldPositionStays) {
        localPosition_ = parent_ ? parent_->InverseTransformPoint(wp) : wp;
        localRotation_ = parent_ ? parent_->rotation().inverse() * wr : wr;
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
        localScale_ = {ws.x * safeInv(ps.x), ws.y * safeInv(ps.y), ws.z * safeInv(ps.z)};
    }
    touch();
    owner_.hierarchyChanged();
}

// Empty parts and "." are skipped, so "A//B" equals "A/B" and an empty path gives this transform.
// Among children of the same name the first wins.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            cur = cur->parent_;
            if (!cur) return nullptr;
            continue;
        }
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->owner_.name == part) { next = c; break; }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* p = this; p; p = p->parent_)
        if (p == &other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    const auto& sib = parent_ ? parent_->children_ : owner_.scene().rootTransforms();
    auto it = std::find(sib.begin(), sib.end(), this);
    return int(it - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& sib = parent_ ? parent_->children_ : owner_.scene().rootTransformsMutable();
    auto it = std::find(sib.begin(), sib.end(), this);
    if (it == sib.end()) return;
    sib.erase(it);
    // The bound is the size after the removal: among 3 siblings, 1 << 30 becomes 2, the last
    // place.
    index = std::clamp(index, 0, int(sib.size()));
    sib.insert(sib.begin() + index, this);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

}  // namespace eng
