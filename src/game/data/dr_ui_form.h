#pragma once
// One row of the "UIForm" table: a form number's asset, its form group, whether several copies
// may be open and whether it pauses the forms it covers.

#include <string>

#include "framework/data_row.h"

namespace ZorSpace {

class DRUIForm final : public framework::DataRow<DRUIForm> {
public:
    const std::string& AssetName() const { return m_AssetName; }
    const std::string& UIGroupName() const { return m_UIGroupName; }
    bool AllowMultiInstance() const { return m_AllowMultiInstance; }
    bool PauseCoveredUIForm() const { return m_PauseCoveredUIForm; }

private:
    void ReadColumns(framework::ColumnReader& columns) override {
        columns.Read(m_AssetName, m_UIGroupName, m_AllowMultiInstance, m_PauseCoveredUIForm);
    }

    std::string m_AssetName;
    std::string m_UIGroupName;
    bool m_AllowMultiInstance = false;
    bool m_PauseCoveredUIForm = false;
};

}  // namespace ZorSpace
