#include "engine/core/transform.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace engine {

void Transform::MarkDirty() {
    stamp_ = ++poseClock_;
    MarkSubtreeDirty();
}

void Transform::MarkSubtreeDirty() {
    if (dirty_ && poseDirty_)
        return;
    dirty_ = true;
    poseDirty_ = true;
    for (Transform* c : children_)
        c->MarkSubtreeDirty();
}

std::uint64_t Transform::PoseStamp() const {
    // A clean transform's ancestors are all clean, and its refresh already took their ticks in.
    std::uint64_t newest = 0;
    const Transform* t = this;
    for (; t && t->dirty_; t = t->parent_)
        newest = std::max(newest, t->stamp_);
    return t ? std::max(newest, t->poseStamp_) : newest;
}

void Transform::Rebuild() const {
    if (parent_) {
        parent_->Refresh();
        poseStamp_ = std::max(stamp_, parent_->poseStamp_);
        worldMatrix_ = parent_->worldMatrix_ * math::Compose(localPosition_, localRotation_, localScale_);
    } else {
        poseStamp_ = stamp_;
        worldMatrix_ = math::Compose(localPosition_, localRotation_, localScale_);
    }
    dirty_ = false;
}

void Transform::RebuildPose() const {
    // Of the matrices only the parent's is wanted (for the position): a part whose pose alone is read
    // (the physics reads the colliders' so) never builds its own.
    if (parent_) {
        parent_->Refresh();
        parent_->RefreshPose();
        worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
        worldScale_ = parent_->worldScale_ * localScale_;
        worldPosition_ = Vec3(parent_->worldMatrix_ * Vec4(localPosition_, 1.0f));
    } else {
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
        worldPosition_ = localPosition_;
    }
    poseDirty_ = false;
}

void Transform::SetLocalPosition(const Vec3& p) {
    // The same place to the last bit is no move: the subtree is not marked moved for nothing.
    if (p == localPosition_)
        return;
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    MarkDirty();
}

void Transform::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    MarkDirty();
}

void Transform::SetPosition(const Vec3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quat& q) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    // Both are worked out from the parent alone, so one change marks the subtree once.
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    MarkDirty();
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return Vec3(localToWorldMatrix() * Vec4(local, 1.0f));
}

Vec3 Transform::origin() const {
    if (!dirty_)
        return Vec3(worldMatrix_[3]);
    if (!parent_)
        return localPosition_;
    // The last column of the matrix Rebuild would make, summed in the same order.
    parent_->Refresh();
    const Mat4& m = parent_->worldMatrix_;
    const Vec3& p = localPosition_;
    return Vec3(m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3] * 1.0f);
}

namespace {

// The inverses of the last few world matrices inverted. Objects set in place one after another mostly
// share a parent that stays put (a group's root, a moving root's children), so its matrix comes again
// and again; the inverse depends on the matrix alone, so a bit-equal matrix gets the very same one.
class InverseCache {
public:
    const Mat4& Of(const Mat4& m) {
        for (std::size_t i = 0; i < filled_; ++i) {
            if (std::memcmp(&entries_[i].matrix, &m, sizeof(Mat4)) == 0)
                return entries_[i].inverse;
        }
        Entry& e = entries_[next_];
        next_ = (next_ + 1) % kEntries;
        filled_ = std::max(filled_, next_ == 0 ? kEntries : next_);
        e.matrix = m;
        e.inverse = glm::inverse(m);
        return e.inverse;
    }

private:
    static constexpr std::size_t kEntries = 4;
    struct Entry {
        Mat4 matrix;
        Mat4 inverse;
    };
    std::array<Entry, kEntries> entries_;
    std::size_t next_ = 0;
    std::size_t filled_ = 0;
};

}  // namespace

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    thread_local InverseCache cache;
    return Vec3(cache.Of(localToWorldMatrix()) * Vec4(world, 1.0f));
}

void Transform::Translate(const Vec3& delta, Space relativeTo) {
    SetPosition(position() + (relativeTo == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(const Vec3& eulerDegrees, Space relativeTo) {
    Quat turn = math::Euler(eulerDegrees);
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * turn);
    else
        SetRotation(turn * rotation());
}

void Transform::Rotate(const Vec3& axis, float degrees, Space relativeTo) {
    Quat turn = math::AngleAxis(degrees, axis);
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * turn);
    else
        SetRotation(turn * rotation());
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
    Vec3 d = target - position();
    if (glm::length(d) > 1e-6f)
        SetRotation(math::LookRotation(d, up));
}

void Transform::DetachFromParent() {
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
        parent_ = nullptr;
    } else {
        owner_.scene()->RemoveRoot(&owner_);
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) {
        return;
    }
    if (parent && (parent == this || parent->IsChildOf(*this))) {
        throw std::logic_error("SetParent: '" + owner_.name() +
                               "' cannot become a child of its own descendant");
    }
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    bool wasActive = owner_.activeInHierarchy();

    DetachFromParent();
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
        if (parent->owner_.scene() != owner_.scene())
            owner_.MoveToScene(parent->owner_.scene());
    } else {
        // Only DontDestroyOnLoad keeps an object for good: one taken out from under a persistent parent
        // goes to the active scene (the level being played) and unloads with it.
        Scene& active = owner_.world().activeScene();
        if (owner_.scene()->persistent() && !active.persistent())
            owner_.MoveToScene(&active);
        owner_.scene()->AddRoot(&owner_);
    }

    if (worldPositionStays) {
        if (parent) {
            localPosition_ = parent->InverseTransformPoint(wp);
            localRotation_ = glm::normalize(glm::inverse(parent->rotation()) * wr);
            Vec3 ps = parent->lossyScale();
            localScale_ =
                Vec3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0);
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    MarkDirty();
    owner_.HierarchyActiveChanged(wasActive);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        throw std::out_of_range("GetChild: index " + std::to_string(index) + " is out of range for '" +
                                owner_.name() + "'");
    }
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : owner_.scene()->RootTransforms();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        owner_.scene()->MoveRoot(&owner_, index);
        return;
    }
    auto& list = parent_->children_;
    list.erase(std::find(list.begin(), list.end(), this));
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        Transform* next = nullptr;
        for (Transform* c : at->children_) {
            if (c->owner_.name() == step) {
                next = c;
                break;
            }
        }
        if (!next)
            return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at == this ? nullptr : const_cast<Transform*>(at);
}

Transform* Transform::FindDeep(std::string_view name) const {
    for (Transform* c : children_) {
        if (c->owner_.name() == name)
            return c;
    }
    for (Transform* c : children_) {
        if (Transform* found = c->FindDeep(name))
            return found;
    }
    return nullptr;
}

}  // namespace engine
