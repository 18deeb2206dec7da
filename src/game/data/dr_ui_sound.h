#pragma once
// One row of the "UISound" table: a user-interface sound's asset, priority and volume.

#include <string>

#include "framework/data_row.h"

namespace ZorSpace {

class DRUISound final : public framework::DataRow<DRUISound> {
public:
    const std::string& AssetName() const { return m_AssetName; }
    int Priority() const { return m_Priority; }
    float Volume() const { return m_Volume; }

private:
    void ReadColumns(framework::ColumnReader& columns) override {
        columns.Read(m_AssetName, m_Priority, m_Volume);
    }

    std::string m_AssetName;
    int m_Priority = 0;
    float m_Volume = 0.0f;
};

}  // namespace ZorSpace
