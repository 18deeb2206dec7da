#pragma once
// One row of the "Scene" table (the id is the level number): the scene asset and its
// background music id.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "framework/data_row.h"

namespace ZorSpace {

class DRScene final : public framework::DataRowBase {
public:
    int Id() const override { return m_Id; }
    const std::string& AssetName() const { return m_AssetName; }
    int BackgroundMusicId() const { return m_BackgroundMusicId; }

    bool ParseDataRow(std::string_view dataRowString, const framework::UserDataPtr& userData) override;
    bool ParseDataRow(std::span<const std::uint8_t> bytes, std::size_t startIndex, std::size_t length,
                      const framework::UserDataPtr& userData) override;

private:
    int m_Id = 0;
    std::string m_AssetName;
    int m_BackgroundMusicId = 0;
};

}  // namespace ZorSpace
