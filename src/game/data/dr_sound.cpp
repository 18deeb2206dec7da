#include "game/data/dr_sound.h"

#include <utility>

#include "framework/binary_reader.h"
#include "framework/text_columns.h"
#include "game/data/binary_record_end.h"

namespace ZorSpace {

// Both parsers fill a fresh row and move it in only once every column has been read, so a throwing
// read leaves this row as it was.

bool DRSound::ParseDataRow(std::string_view dataRowString, const framework::UserDataPtr& /*userData*/) {
    // Columns 0 and 2 are the author's notes; a bad read column throws and fails the table.
    const framework::TextColumns columns(dataRowString);
    DRSound next;
    next.m_Id = columns.Int(1);
    next.m_AssetName = columns.String(3);
    next.m_Priority = columns.Int(4);
    next.m_Loop = columns.Bool(5);
    next.m_Volume = columns.Float(6);
    next.m_SpatialBlend = columns.Float(7);
    next.m_MaxDistance = columns.Float(8);
    *this = std::move(next);
    return true;
}

bool DRSound::ParseDataRow(std::span<const std::uint8_t> bytes, std::size_t startIndex, std::size_t length,
                           const framework::UserDataPtr& /*userData*/) {
    framework::BinaryReader reader(bytes, startIndex, length);
    DRSound next;
    next.m_Id = reader.Read7BitEncodedInt32();
    next.m_AssetName = reader.ReadString();
    next.m_Priority = reader.Read7BitEncodedInt32();
    next.m_Loop = reader.ReadBool();
    next.m_Volume = reader.ReadFloat();
    next.m_SpatialBlend = reader.ReadFloat();
    next.m_MaxDistance = reader.ReadFloat();
    ExpectRecordEnd(reader);
    *this = std::move(next);
    return true;
}

}  // namespace ZorSpace
