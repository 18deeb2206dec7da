#pragma once
// One gun configuration of the "Gun" table: the speed of its bullets, its base fire count
// (shots per second) and the damage of one bullet.

#include "framework/data_row.h"

namespace ZorSpace {

class DRGun final : public framework::DataRow<DRGun> {
public:
    float MoveSpeed() const { return m_MoveSpeed; }
    int FireCd() const { return m_FireCd; }
    int Damage() const { return m_Damage; }

private:
    void ReadColumns(framework::ColumnReader& columns) override {
        columns.Read(m_MoveSpeed, m_FireCd, m_Damage);
    }

    float m_MoveSpeed = 0.0f;
    int m_FireCd = 0;
    int m_Damage = 0;
};

}  // namespace ZorSpace
