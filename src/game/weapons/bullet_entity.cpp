/*
 * Flies a bullet straight along its own forward axis until it reaches its range, touches a
 * monster, gets to road height or is told that it did damage. All of these end in EndDisHide,
 * which hides the entity once per showing. The road and damage paths show a hit effect first,
 * while range and monster contact hide it without one. OnShow resets the travelled distance and
 * the end flag, so the same object can be shown again.
 */
#include "game/weapons/bullet_entity.h"

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/physics/collider.h"
#include "engine/render/trail_renderer.h"
#include "framework/entity_manager.h"
#include "game/data/content_names.h"
#include "game/entity/bullet_entity_data.h"
#include "game/entity/effect_data.h"
#include "game/entity/entity_extension.h"
#include "game/game_entry.h"

namespace ZorSpace {

void BulletEntity::OnInit(const framework::UserDataPtr& userData) {
    Entity::OnInit(userData);
    m_CachedTrailRender.clear();
    for (engine::TrailRenderer* trail : gameObject()->GetComponentsInChildren<engine::TrailRenderer>(true))
        m_CachedTrailRender.emplace_back(trail);
}

void BulletEntity::OnShow(const framework::UserDataPtr& userData) {
    Entity::OnShow(userData);
    m_MoveDis = 0.0f;
    m_Data = std::dynamic_pointer_cast<BulletEntityData>(m_EntityData);
    m_EndDis = false;
    m_MoveSpeed = m_Data ? m_Data->MoveSpeed() : 0.0f;
    // Clears points left from an earlier flight, which would otherwise draw a streak to the new
    // position.
    ClearTrailrender();
}

void BulletEntity::OnHide(bool isShutdown, const framework::UserDataPtr& userData) {
    Entity::OnHide(isShutdown, userData);
    m_Data.reset();
}

void BulletEntity::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    Entity::OnUpdate(elapseSeconds, realElapseSeconds);
    if (m_EndDis)
        return;
    // At speed 50 a frame of 0.02 s moves the bullet 1 unit, and the same amount is added to the
    // distance.
    const float step = m_MoveSpeed * elapseSeconds;
    m_MoveDis += step;
    transform().Translate({0.0f, 0.0f, step}, engine::Space::Self);
    if (m_MoveDis >= MaxDis)
        EndDisHide();
    // Also after reaching the range: a bullet ending at or below the road still shows the impact.
    if (transform().position().y <= 0.0f)
        DestroyWithRaod();
}

void BulletEntity::OnTriggerEnter(engine::Collider& other) {
    if (engine::Layers::LayerToName(other.gameObject()->layer()) == "Monster")
        EndDisHide();
}

void BulletEntity::EndDisHide() {
    // One update can get here twice, by range and then by the road; the flag lets only the first
    // call hide the entity.
    if (m_EndDis)
        return;
    m_EndDis = true;
    if (GameEntry::Entity && GameEntry::Entity->HasEntity(Id()))
        EntityExtension::HideEntity(GameEntry::Entity, this);
}

void BulletEntity::DestroyWithRaod() {
    auto effect = std::make_shared<EffectData>(ContentNames::kBulletHitEffect);
    effect->SetPosition(transform().position());
    effect->SetRotation(engine::math::Euler(-transform().eulerAngles()));
    EntityExtension::ShowEffect(GameEntry::Entity, std::move(effect));
    EndDisHide();
}

void BulletEntity::DestroyWithBuild() {
    DestroyWithRaod();
}

// The flag is ignored: the bullet is spent whether or not its target survived.
void BulletEntity::DamageFadeBack(bool /*destroy*/) {
    DestroyWithBuild();
}

void BulletEntity::ClearTrailrender() {
    for (auto& trail : m_CachedTrailRender) {
        if (engine::TrailRenderer* t = trail.Get())
            t->Clear();
    }
}

void BulletAnimEntity::OnShow(const framework::UserDataPtr& userData) {
    BulletEntity::OnShow(userData);
    // This variant flies only 3 units: at 1 unit a frame it ends in its third update.
    MaxDis = 3.0f;
}

}  // namespace ZorSpace
