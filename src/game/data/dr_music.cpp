#include "game/data/dr_music.h"

#include <utility>

#include "framework/binary_reader.h"
#include "framework/text_columns.h"
#include "game/data/binary_record_end.h"

namespace ZorSpace {

bool DRMusic::ParseDataRow(std::string_view dataRowString, const framework::UserDataPtr& /*userData*/) {
    // Columns 0 and 2 are the author's notes; a bad read column throws and fails the table.
    const framework::TextColumns columns(dataRowString);
    const int id = columns.Int(1);
    std::string assetName = columns.String(3);
    m_Id = id;
    m_AssetName = std::move(assetName);
    return true;
}

bool DRMusic::ParseDataRow(std::span<const std::uint8_t> bytes, std::size_t startIndex, std::size_t length,
                           const framework::UserDataPtr& /*userData*/) {
    framework::BinaryReader reader(bytes, startIndex, length);
    const int id = reader.Read7BitEncodedInt32();
    std::string assetName = reader.ReadString();
    ExpectRecordEnd(reader);
    m_Id = id;
    m_AssetName = std::move(assetName);
    return true;
}

}  // namespace ZorSpace
