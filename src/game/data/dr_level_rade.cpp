#include "game/data/dr_level_rade.h"

#include <utility>

#include "framework/binary_reader.h"
#include "framework/text_columns.h"
#include "game/data/binary_record_end.h"

namespace ZorSpace {

// Both parsers fill a fresh row and move it in only once every column has been read, so a throwing
// read leaves this row as it was.

bool DRLevelRade::ParseDataRow(std::string_view dataRowString, const framework::UserDataPtr& /*userData*/) {
    // Columns 0 and 2 are the author's notes; a bad read column throws and fails the table.
    const framework::TextColumns columns(dataRowString);
    DRLevelRade next;
    next.m_Id = columns.Int(1);
    next.m_RadeId1 = columns.Int(3);
    next.m_RadeId2 = columns.Int(4);
    next.m_RadeId3 = columns.Int(5);
    next.m_RadeId4 = columns.Int(6);
    next.m_RadeId5 = columns.Int(7);
    *this = std::move(next);
    GeneratePropertyArray();
    return true;
}

bool DRLevelRade::ParseDataRow(std::span<const std::uint8_t> bytes, std::size_t startIndex,
                               std::size_t length, const framework::UserDataPtr& /*userData*/) {
    framework::BinaryReader reader(bytes, startIndex, length);
    DRLevelRade next;
    next.m_Id = reader.Read7BitEncodedInt32();
    next.m_RadeId1 = reader.Read7BitEncodedInt32();
    next.m_RadeId2 = reader.Read7BitEncodedInt32();
    next.m_RadeId3 = reader.Read7BitEncodedInt32();
    next.m_RadeId4 = reader.Read7BitEncodedInt32();
    next.m_RadeId5 = reader.Read7BitEncodedInt32();
    ExpectRecordEnd(reader);
    *this = std::move(next);
    GeneratePropertyArray();
    return true;
}

void DRLevelRade::GeneratePropertyArray() {
    m_RadeId.Generate({m_RadeId1, m_RadeId2, m_RadeId3, m_RadeId4, m_RadeId5});
}

}  // namespace ZorSpace
