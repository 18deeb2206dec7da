#pragma once
// One level of the "LevelConfig" table (the id is the level number): the life range of its
// buildings, the monster group's speed and the monster row of each of the six spawn points.

#include "framework/data_row.h"
#include "game/data/property_array.h"

namespace ZorSpace {

class DRLevelConfig final : public framework::DataRow<DRLevelConfig> {
public:
    int BuildHP1() const { return m_BuildHP.Column<1>(); }
    int BuildHP2() const { return m_BuildHP.Column<2>(); }
    float MoveSpeed() const { return m_MoveSpeed; }
    int MonsterID1() const { return m_MonsterID.Column<1>(); }
    int MonsterID2() const { return m_MonsterID.Column<2>(); }
    int MonsterID3() const { return m_MonsterID.Column<3>(); }
    int MonsterID4() const { return m_MonsterID.Column<4>(); }
    int MonsterID5() const { return m_MonsterID.Column<5>(); }
    int MonsterID6() const { return m_MonsterID.Column<6>(); }

    // Grouped accessors: Get<Group>(id) by key from 1, Get<Group>At(index) by position from 0;
    // anything else throws framework::Error.
    int BuildHPCount() const { return m_BuildHP.Count(); }
    int GetBuildHP(int id) const { return m_BuildHP.GetById(id, "GetBuildHP"); }
    int GetBuildHPAt(int index) const { return m_BuildHP.GetAt(index, "GetBuildHPAt"); }
    int MonsterIDCount() const { return m_MonsterID.Count(); }
    int GetMonsterID(int id) const { return m_MonsterID.GetById(id, "GetMonsterID"); }
    int GetMonsterIDAt(int index) const { return m_MonsterID.GetAt(index, "GetMonsterIDAt"); }

private:
    void ReadColumns(framework::ColumnReader& columns) override {
        m_BuildHP.Read(columns);
        columns.Read(m_MoveSpeed);
        m_MonsterID.Read(columns);
    }

    PropertyArray<int, 2> m_BuildHP;
    float m_MoveSpeed = 0.0f;
    PropertyArray<int, 6> m_MonsterID;
};

}  // namespace ZorSpace
