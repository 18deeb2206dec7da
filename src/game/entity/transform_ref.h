#pragma once
// A reference to a transform that reads empty once its object is gone.

#include "engine/core/ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace ZorSpace {

class TransformRef {
public:
    TransformRef() = default;
    TransformRef(engine::Transform* t);
    engine::Transform* Get() const;
    explicit operator bool() const { return Get() != nullptr; }

private:
    engine::Ref<engine::GameObject> object_;
};

}  // namespace ZorSpace
