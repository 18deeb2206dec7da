#pragma once
// One monster kind of the "Monster" table: its model's entity type, hit points, the armour of its
// three kinds of body parts and the timings of its pursuit, stun, dash and attack cool-down.

#include "framework/data_row.h"
#include "game/data/property_array.h"

namespace ZorSpace {

class DRMonster final : public framework::DataRow<DRMonster> {
public:
    int EntityUID() const { return m_EntityUID; }
    int BallUID() const { return m_BallUID; }
    int Damage() const { return m_Damage; }
    int Hp() const { return m_Hp; }
    int Armor1() const { return m_Armor.Column<1>(); }
    int Armor2() const { return m_Armor.Column<2>(); }
    int Armor3() const { return m_Armor.Column<3>(); }
    float DelayZ() const { return m_DelayZ; }
    float PursuitTime1() const { return m_PursuitTime.Column<1>(); }
    float PursuitTime2() const { return m_PursuitTime.Column<2>(); }
    float PursuitTime3() const { return m_PursuitTime.Column<3>(); }
    float AttrackCoolTime() const { return m_AttrackCoolTime; }

    // Grouped accessors: Get<Group>(id) by key from 1, Get<Group>At(index) by position from 0;
    // anything else throws framework::Error.
    int ArmorCount() const { return m_Armor.Count(); }
    int GetArmor(int id) const { return m_Armor.GetById(id, "GetArmor"); }
    int GetArmorAt(int index) const { return m_Armor.GetAt(index, "GetArmorAt"); }
    int PursuitTimeCount() const { return m_PursuitTime.Count(); }
    float GetPursuitTime(int id) const { return m_PursuitTime.GetById(id, "GetPursuitTime"); }
    float GetPursuitTimeAt(int index) const { return m_PursuitTime.GetAt(index, "GetPursuitTimeAt"); }

private:
    void ReadColumns(framework::ColumnReader& columns) override {
        columns.Read(m_EntityUID, m_BallUID, m_Damage, m_Hp);
        m_Armor.Read(columns);
        columns.Read(m_DelayZ);
        m_PursuitTime.Read(columns);
        columns.Read(m_AttrackCoolTime);
    }

    int m_EntityUID = 0;
    int m_BallUID = 0;
    int m_Damage = 0;
    int m_Hp = 0;
    PropertyArray<int, 3> m_Armor;
    float m_DelayZ = 0.0f;
    PropertyArray<float, 3> m_PursuitTime;
    float m_AttrackCoolTime = 0.0f;
};

}  // namespace ZorSpace
