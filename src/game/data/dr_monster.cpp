#include "game/data/dr_monster.h"

#include <utility>

#include "framework/binary_reader.h"
#include "framework/text_columns.h"
#include "game/data/binary_record_end.h"

namespace ZorSpace {

// Both parsers fill a fresh row and move it in only once every column has been read, so a throwing
// read leaves this row as it was.

bool DRMonster::ParseDataRow(std::string_view dataRowString, const framework::UserDataPtr& /*userData*/) {
    // Columns 0 and 2 are the author's notes; a bad read column throws and fails the table.
    const framework::TextColumns columns(dataRowString);
    DRMonster next;
    next.m_Id = columns.Int(1);
    next.m_EntityUID = columns.Int(3);
    next.m_BallUID = columns.Int(4);
    next.m_Damage = columns.Int(5);
    next.m_Hp = columns.Int(6);
    next.m_Armor1 = columns.Int(7);
    next.m_Armor2 = columns.Int(8);
    next.m_Armor3 = columns.Int(9);
    next.m_DelayZ = columns.Float(10);
    next.m_PursuitTime1 = columns.Float(11);
    next.m_PursuitTime2 = columns.Float(12);
    next.m_PursuitTime3 = columns.Float(13);
    next.m_AttrackCoolTime = columns.Float(14);
    *this = std::move(next);
    GeneratePropertyArray();
    return true;
}

bool DRMonster::ParseDataRow(std::span<const std::uint8_t> bytes, std::size_t startIndex, std::size_t length,
                             const framework::UserDataPtr& /*userData*/) {
    framework::BinaryReader reader(bytes, startIndex, length);
    DRMonster next;
    next.m_Id = reader.Read7BitEncodedInt32();
    next.m_EntityUID = reader.Read7BitEncodedInt32();
    next.m_BallUID = reader.Read7BitEncodedInt32();
    next.m_Damage = reader.Read7BitEncodedInt32();
    next.m_Hp = reader.Read7BitEncodedInt32();
    next.m_Armor1 = reader.Read7BitEncodedInt32();
    next.m_Armor2 = reader.Read7BitEncodedInt32();
    next.m_Armor3 = reader.Read7BitEncodedInt32();
    next.m_DelayZ = reader.ReadFloat();
    next.m_PursuitTime1 = reader.ReadFloat();
    next.m_PursuitTime2 = reader.ReadFloat();
    next.m_PursuitTime3 = reader.ReadFloat();
    next.m_AttrackCoolTime = reader.ReadFloat();
    ExpectRecordEnd(reader);
    *this = std::move(next);
    GeneratePropertyArray();
    return true;
}

void DRMonster::GeneratePropertyArray() {
    m_Armor.Generate({m_Armor1, m_Armor2, m_Armor3});
    m_PursuitTime.Generate({m_PursuitTime1, m_PursuitTime2, m_PursuitTime3});
}

}  // namespace ZorSpace
