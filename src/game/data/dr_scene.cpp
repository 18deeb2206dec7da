#include "game/data/dr_scene.h"

#include <utility>

#include "framework/binary_reader.h"
#include "framework/text_columns.h"
#include "game/data/binary_record_end.h"

namespace ZorSpace {

bool DRScene::ParseDataRow(std::string_view dataRowString, const framework::UserDataPtr& /*userData*/) {
    // Columns 0 and 2 are the author's notes; a bad read column throws and fails the table.
    const framework::TextColumns columns(dataRowString);
    const int id = columns.Int(1);
    std::string assetName = columns.String(3);
    const int backgroundMusicId = columns.Int(4);
    m_Id = id;
    m_AssetName = std::move(assetName);
    m_BackgroundMusicId = backgroundMusicId;
    return true;
}

bool DRScene::ParseDataRow(std::span<const std::uint8_t> bytes, std::size_t startIndex, std::size_t length,
                           const framework::UserDataPtr& /*userData*/) {
    framework::BinaryReader reader(bytes, startIndex, length);
    const int id = reader.Read7BitEncodedInt32();
    std::string assetName = reader.ReadString();
    const int backgroundMusicId = reader.Read7BitEncodedInt32();
    ExpectRecordEnd(reader);
    m_Id = id;
    m_AssetName = std::move(assetName);
    m_BackgroundMusicId = backgroundMusicId;
    return true;
}

}  // namespace ZorSpace
