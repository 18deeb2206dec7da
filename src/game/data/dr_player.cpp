#include "game/data/dr_player.h"

#include "framework/binary_reader.h"
#include "framework/text_columns.h"
#include "game/data/binary_record_end.h"

namespace ZorSpace {

bool DRPlayer::ParseDataRow(std::string_view dataRowString, const framework::UserDataPtr& /*userData*/) {
    // Columns 0 and 2 are the author's notes; a bad read column throws and fails the table.
    const framework::TextColumns columns(dataRowString);
    const int id = columns.Int(1);
    const float speed = columns.Float(3);
    m_Id = id;
    m_Speed = speed;
    return true;
}

bool DRPlayer::ParseDataRow(std::span<const std::uint8_t> bytes, std::size_t startIndex, std::size_t length,
                            const framework::UserDataPtr& /*userData*/) {
    framework::BinaryReader reader(bytes, startIndex, length);
    const int id = reader.Read7BitEncodedInt32();
    const float speed = reader.ReadFloat();
    ExpectRecordEnd(reader);
    m_Id = id;
    m_Speed = speed;
    return true;
}

}  // namespace ZorSpace
