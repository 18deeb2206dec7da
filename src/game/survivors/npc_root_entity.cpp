#include "game/survivors/npc_root_entity.h"

#include "game/flow/game.h"

namespace ZorSpace {

void NpcRootEntity::OnShow(const framework::UserDataPtr& userData) {
    Entity::OnShow(userData);
    m_Fear = false;
    Game::Instance()->NpcRoot = engine::Ref<NpcRootEntity>(this);
}

float NpcRootEntity::EvacuationTotalTime() const {
    return 3.0f;
}

void NpcRootEntity::NpcFear() {
    m_Fear = true;
}

}  // namespace ZorSpace
