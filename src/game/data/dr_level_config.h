#pragma once
// One level of the "LevelConfig" table (the id is the level number): the life range of its
// buildings, the monster group's speed and the monster row of each of the six spawn points.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "framework/data_row.h"
#include "game/data/property_array.h"

namespace ZorSpace {

class DRLevelConfig final : public framework::DataRowBase {
public:
    int Id() const override { return m_Id; }
    int BuildHP1() const { return m_BuildHP1; }
    int BuildHP2() const { return m_BuildHP2; }
    float MoveSpeed() const { return m_MoveSpeed; }
    int MonsterID1() const { return m_MonsterID1; }
    int MonsterID2() const { return m_MonsterID2; }
    int MonsterID3() const { return m_MonsterID3; }
    int MonsterID4() const { return m_MonsterID4; }
    int MonsterID5() const { return m_MonsterID5; }
    int MonsterID6() const { return m_MonsterID6; }

    int BuildHPCount() const { return m_BuildHP.Count(); }
    /// The column BuildHP<id>, keys from 1; throws framework::Error for any other key.
    int GetBuildHP(int id) const { return m_BuildHP.GetById(id, "GetBuildHP"); }
    int GetBuildHPAt(int index) const { return m_BuildHP.GetAt(index, "GetBuildHPAt"); }

    int MonsterIDCount() const { return m_MonsterID.Count(); }
    /// The column MonsterID<id>, keys from 1; throws framework::Error for any other key.
    int GetMonsterID(int id) const { return m_MonsterID.GetById(id, "GetMonsterID"); }
    int GetMonsterIDAt(int index) const { return m_MonsterID.GetAt(index, "GetMonsterIDAt"); }

    bool ParseDataRow(std::string_view dataRowString, const framework::UserDataPtr& userData) override;
    bool ParseDataRow(std::span<const std::uint8_t> bytes, std::size_t startIndex, std::size_t length,
                      const framework::UserDataPtr& userData) override;

private:
    void GeneratePropertyArray();

    int m_Id = 0;
    int m_BuildHP1 = 0;
    int m_BuildHP2 = 0;
    float m_MoveSpeed = 0.0f;
    int m_MonsterID1 = 0;
    int m_MonsterID2 = 0;
    int m_MonsterID3 = 0;
    int m_MonsterID4 = 0;
    int m_MonsterID5 = 0;
    int m_MonsterID6 = 0;
    PropertyArray<int, 2> m_BuildHP;
    PropertyArray<int, 6> m_MonsterID;
};

}  // namespace ZorSpace
