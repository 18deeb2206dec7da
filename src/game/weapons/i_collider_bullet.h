#pragma once
// What a shot can hurt: a monster's body part or a destructible building.

#include "engine/core/math.h"

namespace ZorSpace {

class IColliderBullet {
public:
    virtual ~IColliderBullet() = default;
    /// This object was hit by a shot of `damage` at world `point`.
    virtual void BulletFadeBack(int damage, const engine::Vec3& point) = 0;
};

}  // namespace ZorSpace
