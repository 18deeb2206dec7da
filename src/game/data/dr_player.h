#pragma once
// One player kind of a "Player" table: its move speed. No such table is shipped or loaded; the
// row type is kept so that one can be added.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "framework/data_row.h"

namespace ZorSpace {

class DRPlayer final : public framework::DataRowBase {
public:
    int Id() const override { return m_Id; }
    float Speed() const { return m_Speed; }

    bool ParseDataRow(std::string_view dataRowString, const framework::UserDataPtr& userData) override;
    bool ParseDataRow(std::span<const std::uint8_t> bytes, std::size_t startIndex, std::size_t length,
                      const framework::UserDataPtr& userData) override;

private:
    int m_Id = 0;
    float m_Speed = 0.0f;
};

}  // namespace ZorSpace
