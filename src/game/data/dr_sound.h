/*
 * Keeps one sound row's values behind read-only accessors, with ReadColumns filling them from the
 * column reader.
 */
#pragma once
// One row of the "Sound" table: a sound effect's asset and how it plays.

#include <string>

#include "framework/data_row.h"

namespace ZorSpace {

class DRSound final : public framework::DataRow<DRSound> {
public:
    const std::string& AssetName() const { return m_AssetName; }
    int Priority() const { return m_Priority; }
    bool Loop() const { return m_Loop; }
    float Volume() const { return m_Volume; }
    float SpatialBlend() const { return m_SpatialBlend; }
    float MaxDistance() const { return m_MaxDistance; }

private:
    void ReadColumns(framework::ColumnReader& columns) override {
        // Arguments go in table column order, asset name first and maximum distance last; swapping
        // two of the floats would still compile but mix up their values.
        columns.Read(m_AssetName, m_Priority, m_Loop, m_Volume, m_SpatialBlend, m_MaxDistance);
    }

    std::string m_AssetName;
    int m_Priority = 0;
    bool m_Loop = false;
    float m_Volume = 0.0f;
    float m_SpatialBlend = 0.0f;
    float m_MaxDistance = 0.0f;
};

}  // namespace ZorSpace
