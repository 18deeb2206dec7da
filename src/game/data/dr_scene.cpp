#include "game/data/dr_scene.h"

#include <utility>

#include "framework/binary_reader.h"
#include "framework/text_columns.h"
#include "game/data/binary_record_end.h"

namespace ZorSpace {

// Both parsers fill a fresh row and move it in only once every column has been read, so a throwing
// read leaves this row as it was.

bool DRScene::ParseDataRow(std::string_view dataRowString, const framework::UserDataPtr& /*userData*/) {
    // Columns 0 and 2 are the author's notes; a bad read column throws and fails the table.
    const framework::TextColumns columns(dataRowString);
    DRScene next;
    next.m_Id = columns.Int(1);
    next.m_AssetName = columns.String(3);
    next.m_BackgroundMusicId = columns.Int(4);
    *this = std::move(next);
    return true;
}

bool DRScene::ParseDataRow(std::span<const std::uint8_t> bytes, std::size_t startIndex, std::size_t length,
                           const framework::UserDataPtr& /*userData*/) {
    framework::BinaryReader reader(bytes, startIndex, length);
    DRScene next;
    next.m_Id = reader.Read7BitEncodedInt32();
    next.m_AssetName = reader.ReadString();
    next.m_BackgroundMusicId = reader.Read7BitEncodedInt32();
    ExpectRecordEnd(reader);
    *this = std::move(next);
    return true;
}

}  // namespace ZorSpace
