#include "game/data/dr_level_rade.h"

#include "framework/binary_reader.h"
#include "framework/text_columns.h"
#include "game/data/binary_record_end.h"

namespace ZorSpace {

bool DRLevelRade::ParseDataRow(std::string_view dataRowString, const framework::UserDataPtr& /*userData*/) {
    // Columns 0 and 2 are the author's notes; a bad read column throws and fails the table.
    const framework::TextColumns columns(dataRowString);
    const int id = columns.Int(1);
    const int radeId1 = columns.Int(3);
    const int radeId2 = columns.Int(4);
    const int radeId3 = columns.Int(5);
    const int radeId4 = columns.Int(6);
    const int radeId5 = columns.Int(7);
    m_Id = id;
    m_RadeId1 = radeId1;
    m_RadeId2 = radeId2;
    m_RadeId3 = radeId3;
    m_RadeId4 = radeId4;
    m_RadeId5 = radeId5;
    GeneratePropertyArray();
    return true;
}

bool DRLevelRade::ParseDataRow(std::span<const std::uint8_t> bytes, std::size_t startIndex,
                               std::size_t length, const framework::UserDataPtr& /*userData*/) {
    framework::BinaryReader reader(bytes, startIndex, length);
    const int id = reader.Read7BitEncodedInt32();
    const int radeId1 = reader.Read7BitEncodedInt32();
    const int radeId2 = reader.Read7BitEncodedInt32();
    const int radeId3 = reader.Read7BitEncodedInt32();
    const int radeId4 = reader.Read7BitEncodedInt32();
    const int radeId5 = reader.Read7BitEncodedInt32();
    ExpectRecordEnd(reader);
    m_Id = id;
    m_RadeId1 = radeId1;
    m_RadeId2 = radeId2;
    m_RadeId3 = radeId3;
    m_RadeId4 = radeId4;
    m_RadeId5 = radeId5;
    GeneratePropertyArray();
    return true;
}

void DRLevelRade::GeneratePropertyArray() {
    m_RadeId.Generate({m_RadeId1, m_RadeId2, m_RadeId3, m_RadeId4, m_RadeId5});
}

}  // namespace ZorSpace
