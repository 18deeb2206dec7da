#pragma once
// Position, rotation and scale of a game object, local to its parent, with the world pose derived
// on demand. Children keep their order; that order is the order of every search.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class GameObject;

/// Which axes a Translate or Rotate is given along.
enum class Space { Self, World };

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return math::EulerAngles(localRotation_); }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(math::Euler(degrees)); }
    void SetLocalScale(const Vec3& s);

    Vec3 position() const {
        RefreshPose();
        return worldPosition_;
    }
    Quat rotation() const {
        RefreshPose();
        return worldRotation_;
    }
    Vec3 eulerAngles() const { return math::EulerAngles(rotation()); }
    /// World scale as the product of the chain's scales (no skew).
    Vec3 lossyScale() const {
        RefreshPose();
        return worldScale_;
    }
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    void SetEulerAngles(const Vec3& degrees) { SetRotation(math::Euler(degrees)); }
    void SetPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 forward() const { return rotation() * math::kForward; }
    Vec3 up() const { return rotation() * math::kUp; }
    Vec3 right() const { return rotation() * math::kRight; }

    Vec3 TransformPoint(const Vec3& local) const;
    /// The world point of the local origin: TransformPoint(Vec3(0)) to the bit but for the sign of a
    /// zero, worked out without this transform's own matrix when that is stale.
    Vec3 origin() const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }
    /// Local-to-world matrix.
    const Mat4& localToWorldMatrix() const {
        Refresh();
        return worldMatrix_;
    }

    /// Moves by `delta`, given along this transform's own axes (Space::Self) or the world's.
    void Translate(const Vec3& delta, Space relativeTo = Space::Self);
    /// Turns by Euler angles in degrees (z, then x, then y) about this transform's own axes
    /// (Space::Self) or the world's axes through its position.
    void Rotate(const Vec3& eulerDegrees, Space relativeTo = Space::Self);
    /// Turns by `degrees` about `axis`, given in this transform's own space or the world's.
    void Rotate(const Vec3& axis, float degrees, Space relativeTo = Space::Self);
    /// Rotates to look from here at `target`.
    void LookAt(const Vec3& target, const Vec3& up = math::kUp);

    Transform* parent() const { return parent_; }
    /// Moves this under `parent` (nullptr: to the scene root), appended after its siblings. With
    /// `worldPositionStays` the world pose is kept; otherwise the local values are. Under a parent the
    /// object joins the parent's scene; taken to the root from under a persistent parent it joins the
    /// active scene.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    /// Makes room for `more` children beyond those it has (a loader that knows how many are coming).
    void ReserveChildren(std::size_t more) { children_.reserve(children_.size() + more); }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    Transform* root();
    bool IsChildOf(const Transform& other) const {
        for (const Transform* t = this; t; t = t->parent_) {
            if (t == &other)
                return true;
        }
        return false;
    }

    /// A child by name or a slash-separated path of names ("Arm/Hand"), direct children only per step.
    Transform* Find(std::string_view path) const;
    /// Descendant search: a direct child of that name first, otherwise the first match found by
    /// searching each child's subtree in child order.
    Transform* FindDeep(std::string_view name) const;

    /// Goes up every time the world pose of this transform changes (its own or an ancestor's local
    /// pose is set, or it moves to another parent), and stays put otherwise.
    std::uint32_t version() const {
        // A clean transform took its chain's newest tick in when it was last made.
        return static_cast<std::uint32_t>(dirty_ ? PoseStamp() : poseStamp_);
    }

private:
    friend class GameObject;
    friend class World;
    void MarkDirty();
    void MarkSubtreeDirty();
    // The checks are inline: most reads find the world pose current.
    void Refresh() const {
        if (dirty_)
            Rebuild();
    }
    void RefreshPose() const {
        if (poseDirty_)
            RebuildPose();
    }
    void Rebuild() const;
    void RebuildPose() const;
    std::uint64_t PoseStamp() const;
    void DetachFromParent();

    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};

    // Dirty: the world matrix is stale; pose dirty: the world position, rotation and scale are. They
    // are made on demand apart, since most reads want the matrix alone (points into the world) or the
    // pose alone, and a child's matrix or pose needs only its parent's (a pose needs the parent's
    // matrix too). Making either makes the parent's first, so every descendant of a transform with
    // both stale has both stale as well, and dirtying stops at the first child that has.
    mutable bool dirty_ = true;
    mutable bool poseDirty_ = true;
    mutable Vec3 worldPosition_{0.0f};
    mutable Quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable Vec3 worldScale_{1.0f};
    mutable Mat4 worldMatrix_{1.0f};
    // Versions are read lazily rather than pushed down the subtree: each local change takes the next
    // tick of one clock, and a world pose's version is the newest tick along its chain of parents.
    static inline std::uint64_t poseClock_ = 0;
    std::uint64_t stamp_ = 0;              // tick of this transform's last local change
    mutable std::uint64_t poseStamp_ = 0;  // newest tick along the chain when last refreshed
};

}  // namespace engine
