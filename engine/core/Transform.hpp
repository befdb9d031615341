#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"

namespace eng {

class GameObject;

// Position, rotation and scale relative to the parent. World values are
// computed from the chain of parents when asked.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; touch(); }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) { localRotation_ = q; touch(); }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 e) { setLocalRotation(Quat::Euler(e)); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; touch(); }

    Vec3 position() const;
    void setPosition(Vec3 p);
    Quat rotation() const;
    void setRotation(Quat q);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 e) { setRotation(Quat::Euler(e)); }
    Vec3 lossyScale() const;

    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
    void Translate(Vec3 delta) { setPosition(position() + delta); }  // in world space
    void Rotate(Vec3 eulerDegrees) { setLocalRotation(localRotation_ * Quat::Euler(eulerDegrees)); }

    Transform* parent() const { return parent_; }
    // With worldPositionStays the world placement is kept; else the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return int(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(size_t(index)); }
    const std::vector<Transform*>& children() const { return children_; }
    // "A/B/C" below this transform; nullptr when absent. Inactive children count.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    Transform& root();

    // Raised by every change of this transform; the world pose of a child also
    // changes when an ancestor's stamp changes.
    uint64_t changeStamp() const { return stamp_; }
    uint64_t worldChangeStamp() const;  // largest stamp along the parent chain

private:
    friend class Scene;
    friend class GameObject;
    void touch();
    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    uint64_t stamp_ = 0;
};

}  // namespace eng
