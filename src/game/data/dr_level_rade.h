#pragma once
// One level of the "LevelRade" table (the id is the level number): the weapon box type placed
// in each of the helicopter desk's five slots before the level starts, 0 for an empty slot.

#include "framework/data_row.h"
#include "game/data/property_array.h"

namespace ZorSpace {

class DRLevelRade final : public framework::DataRow<DRLevelRade> {
public:
    int RadeId1() const { return m_RadeId.Column<1>(); }
    int RadeId2() const { return m_RadeId.Column<2>(); }
    int RadeId3() const { return m_RadeId.Column<3>(); }
    int RadeId4() const { return m_RadeId.Column<4>(); }
    int RadeId5() const { return m_RadeId.Column<5>(); }

    // GetRadeId(id) by key from 1, GetRadeIdAt(index) by position from 0; anything else throws
    // framework::Error.
    int RadeIdCount() const { return m_RadeId.Count(); }
    int GetRadeId(int id) const { return m_RadeId.GetById(id, "GetRadeId"); }
    int GetRadeIdAt(int index) const { return m_RadeId.GetAt(index, "GetRadeIdAt"); }

private:
    void ReadColumns(framework::ColumnReader& columns) override { m_RadeId.Read(columns); }

    PropertyArray<int, 5> m_RadeId;
};

}  // namespace ZorSpace
