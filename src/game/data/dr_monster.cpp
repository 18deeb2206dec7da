#include "game/data/dr_monster.h"

#include "framework/binary_reader.h"
#include "framework/text_columns.h"
#include "game/data/binary_record_end.h"

namespace ZorSpace {

bool DRMonster::ParseDataRow(std::string_view dataRowString, const framework::UserDataPtr& /*userData*/) {
    // Columns 0 and 2 are the author's notes; a bad read column throws and fails the table.
    const framework::TextColumns columns(dataRowString);
    const int id = columns.Int(1);
    const int entityUID = columns.Int(3);
    const int ballUID = columns.Int(4);
    const int damage = columns.Int(5);
    const int hp = columns.Int(6);
    const int armor1 = columns.Int(7);
    const int armor2 = columns.Int(8);
    const int armor3 = columns.Int(9);
    const float delayZ = columns.Float(10);
    const float pursuitTime1 = columns.Float(11);
    const float pursuitTime2 = columns.Float(12);
    const float pursuitTime3 = columns.Float(13);
    const float attrackCoolTime = columns.Float(14);
    m_Id = id;
    m_EntityUID = entityUID;
    m_BallUID = ballUID;
    m_Damage = damage;
    m_Hp = hp;
    m_Armor1 = armor1;
    m_Armor2 = armor2;
    m_Armor3 = armor3;
    m_DelayZ = delayZ;
    m_PursuitTime1 = pursuitTime1;
    m_PursuitTime2 = pursuitTime2;
    m_PursuitTime3 = pursuitTime3;
    m_AttrackCoolTime = attrackCoolTime;
    GeneratePropertyArray();
    return true;
}

bool DRMonster::ParseDataRow(std::span<const std::uint8_t> bytes, std::size_t startIndex, std::size_t length,
                             const framework::UserDataPtr& /*userData*/) {
    framework::BinaryReader reader(bytes, startIndex, length);
    const int id = reader.Read7BitEncodedInt32();
    const int entityUID = reader.Read7BitEncodedInt32();
    const int ballUID = reader.Read7BitEncodedInt32();
    const int damage = reader.Read7BitEncodedInt32();
    const int hp = reader.Read7BitEncodedInt32();
    const int armor1 = reader.Read7BitEncodedInt32();
    const int armor2 = reader.Read7BitEncodedInt32();
    const int armor3 = reader.Read7BitEncodedInt32();
    const float delayZ = reader.ReadFloat();
    const float pursuitTime1 = reader.ReadFloat();
    const float pursuitTime2 = reader.ReadFloat();
    const float pursuitTime3 = reader.ReadFloat();
    const float attrackCoolTime = reader.ReadFloat();
    ExpectRecordEnd(reader);
    m_Id = id;
    m_EntityUID = entityUID;
    m_BallUID = ballUID;
    m_Damage = damage;
    m_Hp = hp;
    m_Armor1 = armor1;
    m_Armor2 = armor2;
    m_Armor3 = armor3;
    m_DelayZ = delayZ;
    m_PursuitTime1 = pursuitTime1;
    m_PursuitTime2 = pursuitTime2;
    m_PursuitTime3 = pursuitTime3;
    m_AttrackCoolTime = attrackCoolTime;
    GeneratePropertyArray();
    return true;
}

void DRMonster::GeneratePropertyArray() {
    m_Armor.Generate({m_Armor1, m_Armor2, m_Armor3});
    m_PursuitTime.Generate({m_PursuitTime1, m_PursuitTime2, m_PursuitTime3});
}

}  // namespace ZorSpace
