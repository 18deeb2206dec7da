#pragma once
// One row of the "Music" table: the asset of a music track.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "framework/data_row.h"

namespace ZorSpace {

class DRMusic final : public framework::DataRowBase {
public:
    int Id() const override { return m_Id; }
    const std::string& AssetName() const { return m_AssetName; }

    bool ParseDataRow(std::string_view dataRowString, const framework::UserDataPtr& userData) override;
    bool ParseDataRow(std::span<const std::uint8_t> bytes, std::size_t startIndex, std::size_t length,
                      const framework::UserDataPtr& userData) override;

private:
    int m_Id = 0;
    std::string m_AssetName;
};

}  // namespace ZorSpace
