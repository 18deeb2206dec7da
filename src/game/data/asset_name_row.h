#pragma once
// The shape of a row whose one column after the id is an asset's content path (the "Entity" and
// "Music" tables).

#include <string>

#include "framework/data_row.h"

namespace ZorSpace {

template <typename Derived>
class AssetNameRow : public framework::DataRow<Derived> {
public:
    const std::string& AssetName() const { return m_AssetName; }

private:
    void ReadColumns(framework::ColumnReader& columns) override { columns.Read(m_AssetName); }

    std::string m_AssetName;
};

}  // namespace ZorSpace
