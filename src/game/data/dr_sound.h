#pragma once
// One row of the "Sound" table: a sound effect's asset and how it plays.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "framework/data_row.h"

namespace ZorSpace {

class DRSound final : public framework::DataRowBase {
public:
    int Id() const override { return m_Id; }
    const std::string& AssetName() const { return m_AssetName; }
    int Priority() const { return m_Priority; }
    bool Loop() const { return m_Loop; }
    float Volume() const { return m_Volume; }
    float SpatialBlend() const { return m_SpatialBlend; }
    float MaxDistance() const { return m_MaxDistance; }

    bool ParseDataRow(std::string_view dataRowString, const framework::UserDataPtr& userData) override;
    bool ParseDataRow(std::span<const std::uint8_t> bytes, std::size_t startIndex, std::size_t length,
                      const framework::UserDataPtr& userData) override;

private:
    int m_Id = 0;
    std::string m_AssetName;
    int m_Priority = 0;
    bool m_Loop = false;
    float m_Volume = 0.0f;
    float m_SpatialBlend = 0.0f;
    float m_MaxDistance = 0.0f;
};

}  // namespace ZorSpace
