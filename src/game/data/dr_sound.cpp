#include "game/data/dr_sound.h"

#include <utility>

#include "framework/binary_reader.h"
#include "framework/text_columns.h"
#include "game/data/binary_record_end.h"

namespace ZorSpace {

bool DRSound::ParseDataRow(std::string_view dataRowString, const framework::UserDataPtr& /*userData*/) {
    // Columns 0 and 2 are the author's notes; a bad read column throws and fails the table.
    const framework::TextColumns columns(dataRowString);
    const int id = columns.Int(1);
    std::string assetName = columns.String(3);
    const int priority = columns.Int(4);
    const bool loop = columns.Bool(5);
    const float volume = columns.Float(6);
    const float spatialBlend = columns.Float(7);
    const float maxDistance = columns.Float(8);
    m_Id = id;
    m_AssetName = std::move(assetName);
    m_Priority = priority;
    m_Loop = loop;
    m_Volume = volume;
    m_SpatialBlend = spatialBlend;
    m_MaxDistance = maxDistance;
    return true;
}

bool DRSound::ParseDataRow(std::span<const std::uint8_t> bytes, std::size_t startIndex, std::size_t length,
                           const framework::UserDataPtr& /*userData*/) {
    framework::BinaryReader reader(bytes, startIndex, length);
    const int id = reader.Read7BitEncodedInt32();
    std::string assetName = reader.ReadString();
    const int priority = reader.Read7BitEncodedInt32();
    const bool loop = reader.ReadBool();
    const float volume = reader.ReadFloat();
    const float spatialBlend = reader.ReadFloat();
    const float maxDistance = reader.ReadFloat();
    ExpectRecordEnd(reader);
    m_Id = id;
    m_AssetName = std::move(assetName);
    m_Priority = priority;
    m_Loop = loop;
    m_Volume = volume;
    m_SpatialBlend = spatialBlend;
    m_MaxDistance = maxDistance;
    return true;
}

}  // namespace ZorSpace
