/*
 * Moves its own object between the survivor group and the first monster. Update looks up both
 * poses, and PlaceAnchor does the geometry from its arguments alone.
 */
#include "game/camera/camera_render_component.h"

#include "engine/core/game_object.h"
#include "game/flow/game.h"
#include "game/monsters/monster_root_entity.h"
#include "game/survivors/npc_root_entity.h"

namespace ZorSpace {

void CameraRenderComponent::Start() {
    m_CachedTransform = TransformRef(&transform());
}

void CameraRenderComponent::Update() {
    Game* game = Game::Existing();
    NpcRootEntity* npcs = game ? game->NpcRoot.Get() : nullptr;
    if (!npcs)
        return;
    // Without a monster root the reference from an earlier frame is kept.
    if (MonsterRootEntity* monsters = game->MonsterRoot.Get())
        m_FirstTransform = TransformRef(monsters->GetFirstMonsterTranform());
    PlaceAnchor(transform(), npcs->transform(), m_FirstTransform.Get());
}

void CameraRenderComponent::PlaceAnchor(engine::Transform& anchor, const engine::Transform& group,
                                        const engine::Transform* monster) {
    if (!monster) {
        anchor.SetPositionAndRotation(group.position(), group.rotation());
        return;
    }
    const engine::Vec3 n = group.position();
    const engine::Vec3 d = n - monster->position();
    // With the group at x = 4 and the monster at x = 10, d is -6 and the anchor lands at 4 + 3 =
    // 7.
    anchor.SetPositionAndRotation(n - d * 0.5f, engine::math::LookRotation(d));
}

}  // namespace ZorSpace
