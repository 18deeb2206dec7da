#pragma once
// One level of the "LevelRade" table (the id is the level number): the weapon box type placed
// in each of the helicopter desk's five slots before the level starts, 0 for an empty slot.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "framework/data_row.h"
#include "game/data/property_array.h"

namespace ZorSpace {

class DRLevelRade final : public framework::DataRowBase {
public:
    int Id() const override { return m_Id; }
    int RadeId1() const { return m_RadeId1; }
    int RadeId2() const { return m_RadeId2; }
    int RadeId3() const { return m_RadeId3; }
    int RadeId4() const { return m_RadeId4; }
    int RadeId5() const { return m_RadeId5; }

    int RadeIdCount() const { return m_RadeId.Count(); }
    /// The column RadeId<id>, keys from 1; throws framework::Error for any other key.
    int GetRadeId(int id) const { return m_RadeId.GetById(id, "GetRadeId"); }
    int GetRadeIdAt(int index) const { return m_RadeId.GetAt(index, "GetRadeIdAt"); }

    bool ParseDataRow(std::string_view dataRowString, const framework::UserDataPtr& userData) override;
    bool ParseDataRow(std::span<const std::uint8_t> bytes, std::size_t startIndex, std::size_t length,
                      const framework::UserDataPtr& userData) override;

private:
    void GeneratePropertyArray();

    int m_Id = 0;
    int m_RadeId1 = 0;
    int m_RadeId2 = 0;
    int m_RadeId3 = 0;
    int m_RadeId4 = 0;
    int m_RadeId5 = 0;
    PropertyArray<int, 5> m_RadeId;
};

}  // namespace ZorSpace
