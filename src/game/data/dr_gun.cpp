/*
 * Fills a gun row from either a line of text or a slice of a byte buffer. Both overloads read into
 * locals first and assign the members last, so a read that throws leaves the row's old values
 * whole.
 */
#include "game/data/dr_gun.h"

#include "framework/binary_reader.h"
#include "framework/text_columns.h"
#include "game/data/binary_record_end.h"

namespace ZorSpace {

bool DRGun::ParseDataRow(std::string_view dataRowString, const framework::UserDataPtr& /*userData*/) {
    // Columns 0 and 2 are the author's notes; a bad read column throws and fails the table.
    const framework::TextColumns columns(dataRowString);
    const int id = columns.Int(1);
    const float moveSpeed = columns.Float(3);
    const int fireCd = columns.Int(4);
    const int damage = columns.Int(5);
    m_Id = id;
    m_MoveSpeed = moveSpeed;
    m_FireCd = fireCd;
    m_Damage = damage;
    return true;
}

bool DRGun::ParseDataRow(std::span<const std::uint8_t> bytes, std::size_t startIndex, std::size_t length,
                         const framework::UserDataPtr& /*userData*/) {
    framework::BinaryReader reader(bytes, startIndex, length);
    // The binary record has no note columns: id, speed, fire count and damage follow one another,
    // so the read order is the format.
    const int id = reader.Read7BitEncodedInt32();
    const float moveSpeed = reader.ReadFloat();
    const int fireCd = reader.Read7BitEncodedInt32();
    const int damage = reader.Read7BitEncodedInt32();
    ExpectRecordEnd(reader);
    m_Id = id;
    m_MoveSpeed = moveSpeed;
    m_FireCd = fireCd;
    m_Damage = damage;
    return true;
}

}  // namespace ZorSpace
