#pragma once
// A rade module: a weapon upgrade mounted along the gun's body at its "RadePoint", one per weapon box
// placed on the helicopter's desk.

#include "game/entity/entity.h"

namespace ZorSpace {

class RadeEntityData;

class RadeEntity : public Entity {
public:
    /// Hides the module unless the entity manager no longer has it.
    void HideSelf();

protected:
    void OnShow(const framework::UserDataPtr& userData) override;

    std::shared_ptr<RadeEntityData> m_Data;
};

}  // namespace ZorSpace
