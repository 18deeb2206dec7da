#pragma once
// One gun configuration of the "Gun" table: the speed of its bullets, its base fire count
// (shots per second) and the damage of one bullet.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "framework/data_row.h"

namespace ZorSpace {

class DRGun final : public framework::DataRowBase {
public:
    int Id() const override { return m_Id; }
    float MoveSpeed() const { return m_MoveSpeed; }
    int FireCd() const { return m_FireCd; }
    int Damage() const { return m_Damage; }

    bool ParseDataRow(std::string_view dataRowString, const framework::UserDataPtr& userData) override;
    bool ParseDataRow(std::span<const std::uint8_t> bytes, std::size_t startIndex, std::size_t length,
                      const framework::UserDataPtr& userData) override;

private:
    int m_Id = 0;
    float m_MoveSpeed = 0.0f;
    int m_FireCd = 0;
    int m_Damage = 0;
};

}  // namespace ZorSpace
