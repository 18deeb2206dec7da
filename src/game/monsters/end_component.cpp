/*
 * Ends the level as won when the survivor group enters the trigger. Start picks the two smokes by
 * child position; the trigger then reports the success, tells the survivors, hides the gun, sends
 * the helicopter and the camera here and puts the smokes out. The gun, plane and camera are each
 * checked on their own, so the win stands without them.
 */
#include "game/monsters/end_component.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "framework/log.h"
#include "game/camera/camerafollow.h"
#include "game/entity/entity_extension.h"
#include "game/flow/game.h"
#include "game/game_entry.h"
#include "game/survivors/npc_root_entity.h"
#include "game/weapons/gun_entity.h"
#include "game/weapons/plane_entity.h"

namespace ZorSpace {

void EndComponent::Start() {
    engine::Transform& t = transform();
    // Child 0 is the landing place; a missing one would shift the smokes onto the wrong children.
    if (t.childCount() < 3) {
        framework::Log::Warning(
            "The end trigger '{}' has {} children, not 3 (the landing place, then the two smokes): only "
            "children 1 and 2 are put out as smokes.",
            gameObject()->name(), t.childCount());
    }
    // Each smoke has its own count check: with two children the first is still found and the
    // second stays empty.
    m_LeftEndSmoke = TransformRef(t.childCount() > 1 ? t.GetChild(1) : nullptr);
    m_RigghtEndSmoke = TransformRef(t.childCount() > 2 ? t.GetChild(2) : nullptr);
}

void EndComponent::OnTriggerEnter(engine::Collider& other) {
    // The group may sit below the object that owns the collider; anything without one is ignored.
    NpcRootEntity* npcs = other.gameObject()->GetComponentInChildren<NpcRootEntity>();
    if (!npcs)
        return;
    framework::Log::Debug("游戏结束");
    Game* game = Game::Existing();
    if (!game)
        return;
    game->SuccessGame(std::make_shared<GameResultArgs>(true));
    npcs->NpcLive(0.5f);
    if (GunEntity* gun = game->GunEntity.Get())
        gun->HideSelf();
    // The helicopter lands here, waits for the crowd to board and flies off.
    if (PlaneEntity* plane = game->PlaneEntity.Get())
        plane->QuitFlying(&transform());
    if (Camerafollow* camera = game->Camerafollow.Get()) {
        camera->Target = TransformRef(&transform());
        camera->SetViewPort(ViewPort::EndView);
    }
    for (const TransformRef* smoke : {&m_LeftEndSmoke, &m_RigghtEndSmoke}) {
        if (engine::Transform* t = smoke->Get())
            t->gameObject().SetActive(false);
    }
}

}  // namespace ZorSpace
