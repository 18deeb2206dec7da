#include "game/data/dr_level_config.h"

#include <utility>

#include "framework/binary_reader.h"
#include "framework/text_columns.h"
#include "game/data/binary_record_end.h"

namespace ZorSpace {

// Both parsers fill a fresh row and move it in only once every column has been read, so a throwing
// read leaves this row as it was.

bool DRLevelConfig::ParseDataRow(std::string_view dataRowString, const framework::UserDataPtr& /*userData*/) {
    // Columns 0 and 2 are the author's notes; a bad read column throws and fails the table.
    const framework::TextColumns columns(dataRowString);
    DRLevelConfig next;
    next.m_Id = columns.Int(1);
    next.m_BuildHP1 = columns.Int(3);
    next.m_BuildHP2 = columns.Int(4);
    next.m_MoveSpeed = columns.Float(5);
    next.m_MonsterID1 = columns.Int(6);
    next.m_MonsterID2 = columns.Int(7);
    next.m_MonsterID3 = columns.Int(8);
    next.m_MonsterID4 = columns.Int(9);
    next.m_MonsterID5 = columns.Int(10);
    next.m_MonsterID6 = columns.Int(11);
    *this = std::move(next);
    GeneratePropertyArray();
    return true;
}

bool DRLevelConfig::ParseDataRow(std::span<const std::uint8_t> bytes, std::size_t startIndex,
                                 std::size_t length, const framework::UserDataPtr& /*userData*/) {
    framework::BinaryReader reader(bytes, startIndex, length);
    DRLevelConfig next;
    next.m_Id = reader.Read7BitEncodedInt32();
    next.m_BuildHP1 = reader.Read7BitEncodedInt32();
    next.m_BuildHP2 = reader.Read7BitEncodedInt32();
    next.m_MoveSpeed = reader.ReadFloat();
    next.m_MonsterID1 = reader.Read7BitEncodedInt32();
    next.m_MonsterID2 = reader.Read7BitEncodedInt32();
    next.m_MonsterID3 = reader.Read7BitEncodedInt32();
    next.m_MonsterID4 = reader.Read7BitEncodedInt32();
    next.m_MonsterID5 = reader.Read7BitEncodedInt32();
    next.m_MonsterID6 = reader.Read7BitEncodedInt32();
    ExpectRecordEnd(reader);
    *this = std::move(next);
    GeneratePropertyArray();
    return true;
}

void DRLevelConfig::GeneratePropertyArray() {
    m_BuildHP.Generate({m_BuildHP1, m_BuildHP2});
    m_MonsterID.Generate(
        {m_MonsterID1, m_MonsterID2, m_MonsterID3, m_MonsterID4, m_MonsterID5, m_MonsterID6});
}

}  // namespace ZorSpace
