/*
 * Gives a building its life points and breaks it when they run out. Contacts and shots arrive
 * through separate entry points but both end in TakeDamage, which at zero marks the building
 * collapsed, shows the effects and has SetRigidActive demolish it. m_Active is the collapsed flag,
 * and both entry points ignore hits once it is set.
 */
#include "game/weapons/building_component.h"

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/trace.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/data/content_names.h"
#include "game/data/dr_level_config.h"
#include "game/data/math_utility.h"
#include "game/entity/effect_data.h"
#include "game/entity/entity_extension.h"
#include "game/flow/game.h"
#include "game/game_entry.h"
#include "game/weapons/i_damage.h"
#include "libs/fracture/breakable.h"

namespace ZorSpace {

void BuildingComponent::Start() {
    m_Active = false;
    Game* game = Game::Existing();
    const DRLevelConfig* row = game ? game->m_dRLevelConfig : nullptr;
    // Without a level row the building has one life point, so the first hit of 1 or more brings it
    // down.
    LifeCount = row ? MathUtility::Random(row->BuildHP1(), row->BuildHP2()) : 1;
    CachedTranform = &transform();
    InitFracture();
    StartRoutine(DealayGetComponent());
}

void BuildingComponent::InitFracture() {
    fracture::Breakable* breakable = gameObject()->GetComponent<fracture::Breakable>();
    if (!breakable)
        breakable = gameObject()->AddComponent<fracture::Breakable>();
    // The settings are written before Initialize so that it runs with them in place.
    breakable->initializeAtStart = true;
    breakable->simulationType = fracture::SimulationType::Kinematic;
    breakable->fadeType = fracture::FadeType::ScaleDown;
    breakable->fadeTime = 3.0f;
    breakable->amount = 3;
    breakable->totalAmount = 3;
    breakable->Initialize();
    m_Ray = engine::Ref<fracture::Breakable>(breakable);
}

engine::Routine BuildingComponent::DealayGetComponent() {
    // Until this wait ends m_Rigidbody and m_Collider are empty, and SetRigidActive passes over
    // both.
    co_await engine::WaitForSeconds(0.5f);
    m_Rigidbody = engine::Ref<engine::Rigidbody>(gameObject()->GetComponent<engine::Rigidbody>());
    m_Collider = engine::Ref<engine::Collider>(gameObject()->GetComponent<engine::Collider>());
    SetRigidActive();
}

void BuildingComponent::SetRigidActive() {
    if (engine::Rigidbody* body = m_Rigidbody.Get())
        body->SetKinematic(true);
    if (engine::Collider* collider = m_Collider.Get())
        collider->SetTrigger(true);
    if (m_Active) {
        if (fracture::Breakable* breakable = m_Ray.Get())
            breakable->Demolish();
    }
}

bool BuildingComponent::TakeDamage(int damage, const char* by) {
    // With 3 points left, a hit of 2 leaves 1 and returns false; another 2 gives -1 and the
    // collapse. Life may end below zero.
    LifeCount -= damage;
    if (LifeCount > 0)
        return false;
    // Must be set before SetRigidActive, which demolishes only when it finds the flag true.
    m_Active = true;
    engine::Trace::Write("building", {{"op", "collapse"}, {"name", gameObject()->name()}, {"by", by}});
    ShowDestroyFbx();
    SetRigidActive();
    return true;
}

void BuildingComponent::OnTriggerEnter(engine::Collider& other) {
    if (m_Active)
        return;
    IDamage* damage = other.gameObject()->GetComponentInParent<IDamage>();
    if (!damage)
        return;
    const bool collapsed = TakeDamage(damage->GetDamageValue(), "contact");
    // The other side is told true while the building still stands and false when this very hit
    // collapsed it.
    damage->DamageFadeBack(!collapsed);
}

void BuildingComponent::BulletFadeBack(int damage, const engine::Vec3& /*point*/) {
    // A shot at the rubble changes nothing more.
    if (m_Active)
        return;
    TakeDamage(damage, "shot");
}

void BuildingComponent::ShowDestroyFbx() {
    // Both effects are placed at height 0 whatever the building's own height; the debris is also
    // shifted at random by up to 3 units along x and z.
    const engine::Vec3 p = transform().position();
    auto dust = std::make_shared<EffectData>(ContentNames::kBuildingDustEffect);
    dust->SetPosition({p.x, 0.0f, p.z});
    EntityExtension::ShowEffect(GameEntry::Entity, std::move(dust));
    auto debris = std::make_shared<EffectData>(ContentNames::kBuildingDebrisEffect);
    debris->SetPosition(
        {p.x + MathUtility::Random(-3.0f, 3.0f), 0.0f, p.z + MathUtility::Random(-3.0f, 3.0f)});
    debris->SetKeepTime(10.0f);
    EntityExtension::ShowEffect(GameEntry::Entity, std::move(debris));
}

}  // namespace ZorSpace
