/*
 * Takes one body part of a monster from being hit to falling off and coming back. Init records
 * where the part belongs, sets its armour and prepares its physics. BulletFadeBack lowers each hit
 * by the armour, passes the rest to the monster and shows effects and numbers, while OnUpdate
 * spaces the numbers out. Death hangs the part under a loose object and throws it, and
 * ReturnToMonster brings it home. Init sets m_Available and Death clears it: hits count only while
 * it is set, and the return works only while it is clear.
 */
#include "game/monsters/monster_body.h"

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "game/data/content_names.h"
#include "game/entity/effect_data.h"
#include "game/entity/entity_data.h"
#include "game/entity/entity_extension.h"
#include "game/entity/monster_entity_data.h"
#include "game/entity/sound_extension.h"
#include "game/game_entry.h"
#include "game/monsters/monster_entity.h"
#include "game/ui/combo_component.h"
#include "libs/fracture/breakable.h"

namespace ZorSpace {

namespace {

constexpr int kHitEffect = ContentNames::kMonsterHitEffect;
constexpr int kHeartHitEffect = ContentNames::kMonsterHeartHitEffect;
constexpr int kDestroyedEffect = ContentNames::kMonsterPartFallEffect;
constexpr int kHitSound = ContentNames::kBodyHitSound;

// Lets Init run again on the same part without adding a second component of the kind.
template <typename T>
T* GetOrAdd(engine::GameObject& go) {
    if (T* c = go.GetComponent<T>())
        return c;
    return go.AddComponent<T>();
}

void ShowEffectAt(int typeId, const engine::Vec3& position) {
    auto data = std::make_shared<EffectData>(typeId);
    data->SetPosition(position);
    EntityExtension::ShowEffect(GameEntry::Entity, std::move(data));
}

/// A copy of what `from` and its subtree draw, under `parent` with the same local pose: the look of a
/// part without its behaviour.
engine::GameObject* CopyLook(engine::GameObject& from, engine::Transform* parent) {
    engine::GameObject* copy = from.world().CreateObject(from.name());
    copy->SetLayer(from.layer());
    copy->transform().SetParent(parent, false);
    copy->transform().SetLocalPosition(from.transform().localPosition());
    copy->transform().SetLocalRotation(from.transform().localRotation());
    copy->transform().SetLocalScale(from.transform().localScale());
    if (auto* look = from.GetComponent<engine::MeshRenderer>()) {
        auto* r = copy->AddComponent<engine::MeshRenderer>();
        r->SetMesh(look->mesh());
        r->color = look->color;
        r->unlit = look->unlit;
    }
    for (engine::Transform* child : from.transform().children()) {
        // A child that is switched off is left out together with everything below it.
        if (child->gameObject().activeSelf())
            CopyLook(child->gameObject(), &copy->transform());
    }
    return copy;
}

}  // namespace

MonsterEntity* MonsterBody::Monster() const {
    return m_Monster.Get();
}

void MonsterBody::Init(MonsterEntity* monster) {
    m_Available = true;
    CachedTransform = TransformRef(&transform());
    // Set before InitBodyType, which reads the armour through it and reports dynamic parts to it.
    m_Monster = engine::Ref<MonsterEntity>(monster);
    RememberHome();
    InitBodyType();
    InitPhysics();
}

void MonsterBody::RememberHome() {
    // Only the first Init records the home. A later one may find the part moved, and recording
    // that pose would make ReturnToMonster restore the wrong place.
    if (m_HomeKnown)
        return;
    m_HomeKnown = true;
    engine::Transform& t = transform();
    m_HomeParent = TransformRef(t.parent());
    m_HomeSibling = t.GetSiblingIndex();
    m_HomePosition = t.localPosition();
    m_HomeRotation = t.localRotation();
    m_HomeScale = t.localScale();
}

void MonsterBody::InitBodyType() {
    // The kind comes from the object's name, so renaming a part can change its armour and whether
    // the monster counts it as dynamic.
    m_CachedBodyType = BodyTypeOfPartName(gameObject()->name());
    const MonsterEntityData* data = m_Monster ? m_Monster->MonsterData() : nullptr;
    switch (m_CachedBodyType) {
        case MonsterBodyType::Heart:
            m_Armor = data ? data->Armor3 : 0;
            break;
        case MonsterBodyType::Dynamic:
            m_Armor = data ? data->Armor2 : 0;
            break;
        default:
            m_Armor = data ? data->Armor1 : 0;
            break;
    }
    if (m_CachedBodyType == MonsterBodyType::Dynamic && m_Monster)
        m_Monster->PushDynamicBody(this);
}

void MonsterBody::InitPhysics() {
    engine::GameObject& go = *gameObject();
    auto* body = GetOrAdd<engine::Rigidbody>(go);
    // Kinematic while attached, so physics does not pull the part off the monster; Death switches
    // this off.
    body->SetKinematic(true);
    CachedRigidbody = engine::Ref<engine::Rigidbody>(body);
    m_Fracture = engine::Ref<fracture::Breakable>(GetOrAdd<fracture::Breakable>(go));
    auto* collider = GetOrAdd<engine::MeshCollider>(go);
    collider->SetConvex(true);
    collider->SetEnabled(true);
}

void MonsterBody::BulletFadeBack(int _damage, const engine::Vec3& _pos) {
    if (!m_Available)
        return;
    // Armour never turns a hit into healing: with armour 12, a hit of 30 counts 18 and a hit of 5
    // counts 0.
    const int effective = std::max(0, _damage - m_Armor);
    CachedDamage += effective;
    // Also a hit the armour stops: the monster reports its hit points and may lose a part. A killing
    // hit still shows below, on the part now flying off.
    if (MonsterEntity* monster = m_Monster.Get())
        monster->ChangeHp(-effective);
    if (m_CachedBodyType == MonsterBodyType::Heart) {
        ShowEffectAt(kHeartHitEffect, _pos);
    } else {
        ShowEffectAt(kHitEffect, _pos);
        m_HitSound = SoundExtension::PlaySound(kHitSound, _pos);
    }
    // Damage gathers between two numbers. If a hit of 18 has just been shown, a following 7 is
    // only stored, and a 10 after the interval shows 17. The sum appears with a hit, not when the
    // timer runs out.
    if (ShowDamage) {
        ShowDamage = false;
        const int s = engine::Random::Range(-1, 1);
        ShowFloatingDamage(CachedDamage, {_pos.x + static_cast<float>(s), _pos.y, _pos.z});
        CachedDamage = 0;
    }
}

void MonsterBody::ShowFloatingDamage(int damage, const engine::Vec3& position) {
    m_LastShownDamage = damage;
    engine::Trace::Write("monster", {{"op", "damage"},
                                     {"id", m_Monster ? m_Monster->Id() : 0},
                                     {"part", gameObject()->name()},
                                     {"damage", damage},
                                     {"at", {position.x, position.y, position.z}}});
    if (GameEntry::Combo)
        GameEntry::Combo->ShowCombo(m_Monster.Get(), damage, position);
}

void MonsterBody::OnUpdate(float elapseSeconds, float /*realElapseSeconds*/) {
    // The timer runs only after a number has been shown, so the interval is measured from that
    // hit.
    if (ShowDamage)
        return;
    ShowDamageIntervalAdd += elapseSeconds;
    if (ShowDamageInterval <= ShowDamageIntervalAdd) {
        ShowDamage = true;
        ShowDamageIntervalAdd = 0.0f;
    }
}

void MonsterBody::Death() {
    // A part falls off once; further calls do nothing until Init makes it available again.
    if (!m_Available)
        return;
    m_Available = false;
    engine::GameObject* loose = world().CreateObject(gameObject()->name() + " (loose)");
    m_LooseParent = engine::Ref<engine::GameObject>(loose);
    // Keeps the world pose, so the part starts to fall from where it was on the monster.
    transform().SetParent(&loose->transform(), true);
    const int a = engine::Random::Range(-1, 1);
    // The same factor drives x and z: 0 throws the part straight up with (0, 200, 0), and -1
    // throws it along (-200, 200, -200).
    m_Throw = engine::Vec3(200.0f * static_cast<float>(a), 200.0f, 200.0f * static_cast<float>(a));
    // ReturnToMonster compares this with its own frame to tell whether the part has had time to
    // gather speed.
    m_ThrowFrame = engine::Time::frameCount;
    if (engine::Rigidbody* body = CachedRigidbody.Get()) {
        // This comes before the force, because a kinematic body does not respond to forces.
        body->SetKinematic(false);
        body->AddForce(m_Throw);
    }
    ShowEffectAt(kDestroyedEffect, transform().position());
    engine::Trace::Write("part", {{"op", "off"},
                                  {"monster", m_Monster ? m_Monster->Id() : 0},
                                  {"name", gameObject()->name()},
                                  {"type", static_cast<int>(m_CachedBodyType)}});
}

void MonsterBody::ReturnToMonster(bool leaveCopy) {
    engine::Transform* home = m_HomeParent.Get();
    // Nothing happens for a part that is still attached, has no living home parent or is already
    // back, so a second call changes nothing. The part stays unavailable after its return until
    // the next Init.
    if (m_Available || !home || transform().parent() == home)
        return;
    engine::Transform& t = transform();
    engine::GameObject* loose = m_LooseParent.Get();
    // The copy keeps falling where the part was; the part itself goes home, still.
    if (loose && leaveCopy) {
        engine::GameObject* copy = CopyLook(*gameObject(), &loose->transform());
        // CopyLook carried over the local pose; setting the world pose here puts the copy exactly
        // where the part is.
        copy->transform().SetPositionAndRotation(t.position(), t.rotation());
        auto* body = copy->AddComponent<engine::Rigidbody>();
        copy->AddComponent<engine::MeshCollider>()->SetConvex(true);
        if (engine::Rigidbody* own = CachedRigidbody.Get()) {
            // Thrown this frame: the throw has not been applied yet, so the copy takes it.
            if (m_ThrowFrame == engine::Time::frameCount)
                body->AddForce(m_Throw);
            else
                body->SetVelocity(own->velocity());
        }
    }
    if (engine::Rigidbody* own = CachedRigidbody.Get()) {
        // Clears the fall's speed, so that it is not left over for the next throw.
        own->SetVelocity(engine::Vec3(0.0f));
        own->SetKinematic(true);
    }
    t.SetParent(home, false);
    // The index counts among the parent's children, so the parent has to be set first.
    t.SetSiblingIndex(m_HomeSibling);
    t.SetLocalPosition(m_HomePosition);
    t.SetLocalRotation(m_HomeRotation);
    t.SetLocalScale(m_HomeScale);
    // Only the reference is dropped; the loose object stays in the world and holds the copy if one
    // was made.
    m_LooseParent.Reset();
    // Matches no real frame, so the old throw is not taken for a new one.
    m_ThrowFrame = -1;
}

}  // namespace ZorSpace
