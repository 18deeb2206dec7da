#pragma once
// A dead survivor's body: it falls flat, settles level and vanishes after a second.

#include <memory>

#include "game/entity/death_npc_entity_data.h"
#include "game/entity/entity.h"

namespace ZorSpace {

class DeathNpcEntity : public Entity {
public:
    float KeepTime = 1.0f;

protected:
    void OnShow(const framework::UserDataPtr& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    std::shared_ptr<DeathNpcEntityData> m_Data;
};

}  // namespace ZorSpace
