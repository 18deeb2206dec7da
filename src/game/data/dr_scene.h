#pragma once
// One row of the "Scene" table (the id is the level number): the scene asset and its
// background music id.

#include <string>

#include "framework/data_row.h"

namespace ZorSpace {

class DRScene final : public framework::DataRow<DRScene> {
public:
    const std::string& AssetName() const { return m_AssetName; }
    int BackgroundMusicId() const { return m_BackgroundMusicId; }

private:
    void ReadColumns(framework::ColumnReader& columns) override {
        columns.Read(m_AssetName, m_BackgroundMusicId);
    }

    std::string m_AssetName;
    int m_BackgroundMusicId = 0;
};

}  // namespace ZorSpace
