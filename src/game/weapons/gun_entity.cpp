#include "game/weapons/gun_entity.h"

#include "engine/core/transform.h"
#include "framework/event_pool.h"
#include "game/flow/game_events.h"
#include "game/game_entry.h"

namespace ZorSpace {

void GunEntity::OnShow(const framework::UserDataPtr& userData) {
    Entity::OnShow(userData);
    m_ArmPoint = transform().FindDeep("ArmPoint");
    if (!m_ArmPoint)
        m_ArmPoint = &transform();
}

void GunEntity::ShowArmPoint(bool fire) {
    if (GameEntry::Event)
        GameEntry::Event->Fire(this, std::make_unique<GameArmEvenet>(fire, m_ArmPoint));
}

}  // namespace ZorSpace
