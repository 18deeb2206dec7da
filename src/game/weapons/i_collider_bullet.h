#pragma once
// What a shot can hurt: a monster's body part or a building. The gun calls the first one it finds on
// the hit object or its ancestors.

#include "engine/core/math.h"

namespace ZorSpace {

class IColliderBullet {
public:
    virtual ~IColliderBullet() = default;
    /// This object was hit by a shot of `damage` at the world point `hitPos`.
    virtual void BulletFadeBack(int damage, const engine::Vec3& hitPos) = 0;
};

}  // namespace ZorSpace
