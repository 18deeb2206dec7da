/*
 * Turns one UI form record, as text or as binary, into the row's id, asset name, group name and
 * two flags. Each overload reads everything into locals and only then writes the members, so a
 * throwing read leaves no half-updated row.
 */
#include "game/data/dr_ui_form.h"

#include <utility>

#include "framework/binary_reader.h"
#include "framework/text_columns.h"
#include "game/data/binary_record_end.h"

namespace ZorSpace {

bool DRUIForm::ParseDataRow(std::string_view dataRowString, const framework::UserDataPtr& /*userData*/) {
    // Columns 0 and 2 are the author's notes; a bad read column throws and fails the table.
    const framework::TextColumns columns(dataRowString);
    const int id = columns.Int(1);
    std::string assetName = columns.String(3);
    std::string uIGroupName = columns.String(4);
    const bool allowMultiInstance = columns.Bool(5);
    const bool pauseCoveredUIForm = columns.Bool(6);
    // Nothing from here on reads input. The two strings are moved to spare a copy, so the locals
    // must not be used afterwards.
    m_Id = id;
    m_AssetName = std::move(assetName);
    m_UIGroupName = std::move(uIGroupName);
    m_AllowMultiInstance = allowMultiInstance;
    m_PauseCoveredUIForm = pauseCoveredUIForm;
    return true;
}

bool DRUIForm::ParseDataRow(std::span<const std::uint8_t> bytes, std::size_t startIndex, std::size_t length,
                            const framework::UserDataPtr& /*userData*/) {
    framework::BinaryReader reader(bytes, startIndex, length);
    // The reads consume the record in sequence, without the text form's note columns, so their
    // order must stay that of the stored fields.
    const int id = reader.Read7BitEncodedInt32();
    std::string assetName = reader.ReadString();
    std::string uIGroupName = reader.ReadString();
    const bool allowMultiInstance = reader.ReadBool();
    const bool pauseCoveredUIForm = reader.ReadBool();
    ExpectRecordEnd(reader);
    m_Id = id;
    m_AssetName = std::move(assetName);
    m_UIGroupName = std::move(uIGroupName);
    m_AllowMultiInstance = allowMultiInstance;
    m_PauseCoveredUIForm = pauseCoveredUIForm;
    return true;
}

}  // namespace ZorSpace
