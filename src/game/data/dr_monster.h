#pragma once
// One monster kind of the "Monster" table: its model's entity type, hit points, the armour of its
// three kinds of body parts and the timings of its pursuit, stun, dash and attack cool-down.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "framework/data_row.h"
#include "game/data/property_array.h"

namespace ZorSpace {

class DRMonster final : public framework::DataRowBase {
public:
    int Id() const override { return m_Id; }
    int EntityUID() const { return m_EntityUID; }
    int BallUID() const { return m_BallUID; }
    int Damage() const { return m_Damage; }
    int Hp() const { return m_Hp; }
    int Armor1() const { return m_Armor1; }
    int Armor2() const { return m_Armor2; }
    int Armor3() const { return m_Armor3; }
    float DelayZ() const { return m_DelayZ; }
    float PursuitTime1() const { return m_PursuitTime1; }
    float PursuitTime2() const { return m_PursuitTime2; }
    float PursuitTime3() const { return m_PursuitTime3; }
    float AttrackCoolTime() const { return m_AttrackCoolTime; }

    int ArmorCount() const { return m_Armor.Count(); }
    /// The column Armor<id>, keys from 1; throws framework::Error for any other key.
    int GetArmor(int id) const { return m_Armor.GetById(id, "GetArmor"); }
    int GetArmorAt(int index) const { return m_Armor.GetAt(index, "GetArmorAt"); }

    int PursuitTimeCount() const { return m_PursuitTime.Count(); }
    /// The column PursuitTime<id>, keys from 1; throws framework::Error for any other key.
    float GetPursuitTime(int id) const { return m_PursuitTime.GetById(id, "GetPursuitTime"); }
    float GetPursuitTimeAt(int index) const { return m_PursuitTime.GetAt(index, "GetPursuitTimeAt"); }

    bool ParseDataRow(std::string_view dataRowString, const framework::UserDataPtr& userData) override;
    bool ParseDataRow(std::span<const std::uint8_t> bytes, std::size_t startIndex, std::size_t length,
                      const framework::UserDataPtr& userData) override;

private:
    void GeneratePropertyArray();

    int m_Id = 0;
    int m_EntityUID = 0;
    int m_BallUID = 0;
    int m_Damage = 0;
    int m_Hp = 0;
    int m_Armor1 = 0;
    int m_Armor2 = 0;
    int m_Armor3 = 0;
    float m_DelayZ = 0.0f;
    float m_PursuitTime1 = 0.0f;
    float m_PursuitTime2 = 0.0f;
    float m_PursuitTime3 = 0.0f;
    float m_AttrackCoolTime = 0.0f;
    PropertyArray<int, 3> m_Armor;
    PropertyArray<float, 3> m_PursuitTime;
};

}  // namespace ZorSpace
