#pragma once
// One row of the "UIForm" table: a form number's asset, its form group, whether several copies
// may be open and whether it pauses the forms it covers.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "framework/data_row.h"

namespace ZorSpace {

class DRUIForm final : public framework::DataRowBase {
public:
    int Id() const override { return m_Id; }
    const std::string& AssetName() const { return m_AssetName; }
    const std::string& UIGroupName() const { return m_UIGroupName; }
    bool AllowMultiInstance() const { return m_AllowMultiInstance; }
    bool PauseCoveredUIForm() const { return m_PauseCoveredUIForm; }

    bool ParseDataRow(std::string_view dataRowString, const framework::UserDataPtr& userData) override;
    bool ParseDataRow(std::span<const std::uint8_t> bytes, std::size_t startIndex, std::size_t length,
                      const framework::UserDataPtr& userData) override;

private:
    int m_Id = 0;
    std::string m_AssetName;
    std::string m_UIGroupName;
    bool m_AllowMultiInstance = false;
    bool m_PauseCoveredUIForm = false;
};

}  // namespace ZorSpace
