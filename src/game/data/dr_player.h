#pragma once
// One player kind of a "Player" table: its move speed. The start-up load reads no "Player" table,
// so no rows of this type exist in a run.

#include "framework/data_row.h"

namespace ZorSpace {

class DRPlayer final : public framework::DataRow<DRPlayer> {
public:
    float Speed() const { return m_Speed; }

private:
    void ReadColumns(framework::ColumnReader& columns) override { columns.Read(m_Speed); }

    float m_Speed = 0.0f;
};

}  // namespace ZorSpace
