#pragma once
// The helicopter's gun as an entity, and the kind the game shows, which takes the player's touches.
// Here it is what the level flow needs: the shown gun announces its aiming-arm point.

#include "game/entity/entity.h"

namespace ZorSpace {

class GunEntity : public Entity {
public:
    /// Fires GameArmEvenet with `fire` and the gun's "ArmPoint" (the gun's own transform without one).
    void ShowArmPoint(bool fire);

protected:
    void OnShow(const framework::UserDataPtr& userData) override;

    engine::Transform* m_ArmPoint = nullptr;
};

class MyPlayerEntity : public GunEntity {};

}  // namespace ZorSpace
