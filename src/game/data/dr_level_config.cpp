#include "game/data/dr_level_config.h"

#include "framework/binary_reader.h"
#include "framework/text_columns.h"
#include "game/data/binary_record_end.h"

namespace ZorSpace {

bool DRLevelConfig::ParseDataRow(std::string_view dataRowString, const framework::UserDataPtr& /*userData*/) {
    // Columns 0 and 2 are the author's notes; a bad read column throws and fails the table.
    const framework::TextColumns columns(dataRowString);
    const int id = columns.Int(1);
    const int buildHP1 = columns.Int(3);
    const int buildHP2 = columns.Int(4);
    const float moveSpeed = columns.Float(5);
    const int monsterID1 = columns.Int(6);
    const int monsterID2 = columns.Int(7);
    const int monsterID3 = columns.Int(8);
    const int monsterID4 = columns.Int(9);
    const int monsterID5 = columns.Int(10);
    const int monsterID6 = columns.Int(11);
    m_Id = id;
    m_BuildHP1 = buildHP1;
    m_BuildHP2 = buildHP2;
    m_MoveSpeed = moveSpeed;
    m_MonsterID1 = monsterID1;
    m_MonsterID2 = monsterID2;
    m_MonsterID3 = monsterID3;
    m_MonsterID4 = monsterID4;
    m_MonsterID5 = monsterID5;
    m_MonsterID6 = monsterID6;
    GeneratePropertyArray();
    return true;
}

bool DRLevelConfig::ParseDataRow(std::span<const std::uint8_t> bytes, std::size_t startIndex,
                                 std::size_t length, const framework::UserDataPtr& /*userData*/) {
    framework::BinaryReader reader(bytes, startIndex, length);
    const int id = reader.Read7BitEncodedInt32();
    const int buildHP1 = reader.Read7BitEncodedInt32();
    const int buildHP2 = reader.Read7BitEncodedInt32();
    const float moveSpeed = reader.ReadFloat();
    const int monsterID1 = reader.Read7BitEncodedInt32();
    const int monsterID2 = reader.Read7BitEncodedInt32();
    const int monsterID3 = reader.Read7BitEncodedInt32();
    const int monsterID4 = reader.Read7BitEncodedInt32();
    const int monsterID5 = reader.Read7BitEncodedInt32();
    const int monsterID6 = reader.Read7BitEncodedInt32();
    ExpectRecordEnd(reader);
    m_Id = id;
    m_BuildHP1 = buildHP1;
    m_BuildHP2 = buildHP2;
    m_MoveSpeed = moveSpeed;
    m_MonsterID1 = monsterID1;
    m_MonsterID2 = monsterID2;
    m_MonsterID3 = monsterID3;
    m_MonsterID4 = monsterID4;
    m_MonsterID5 = monsterID5;
    m_MonsterID6 = monsterID6;
    GeneratePropertyArray();
    return true;
}

void DRLevelConfig::GeneratePropertyArray() {
    m_BuildHP.Generate({m_BuildHP1, m_BuildHP2});
    m_MonsterID.Generate(
        {m_MonsterID1, m_MonsterID2, m_MonsterID3, m_MonsterID4, m_MonsterID5, m_MonsterID6});
}

}  // namespace ZorSpace
