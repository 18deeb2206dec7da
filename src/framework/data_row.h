#pragma once
// Base of every data table row type: an integer id and two parsers, one for a text line and one
// for a binary record. A parser returns false, or throws, when the row is bad.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "framework/binary_reader.h"
#include "framework/column_reader.h"
#include "framework/text_columns.h"
#include "framework/user_data.h"

namespace framework {

class DataRowBase {
public:
    virtual ~DataRowBase() = default;

    virtual int Id() const = 0;
    /// Parses one data line (tabs and all) of the text form.
    virtual bool ParseDataRow(std::string_view dataRowString, const UserDataPtr& userData) = 0;
    /// Parses the record at bytes[startIndex, startIndex + length) of the binary form.
    virtual bool ParseDataRow(std::span<const std::uint8_t> bytes, std::size_t startIndex, std::size_t length,
                              const UserDataPtr& userData) = 0;
};

/// A row type that lists its columns once, in ReadColumns, for both file forms: the id is read
/// first, then ReadColumns reads the rest in order. A parse fills a fresh row and moves it in only
/// when every column has been read, so a bad column leaves the row as it was.
template <typename Derived>
class DataRow : public DataRowBase {
public:
    int Id() const final { return m_Id; }

    bool ParseDataRow(std::string_view dataRowString, const UserDataPtr& /*userData*/) final {
        TextColumns columns(dataRowString);
        Parse(columns);
        return true;
    }
    bool ParseDataRow(std::span<const std::uint8_t> bytes, std::size_t startIndex, std::size_t length,
                      const UserDataPtr& /*userData*/) final {
        BinaryReader record(bytes, startIndex, length);
        Parse(record);
        return true;
    }

protected:
    /// Reads the columns after the id, in column order.
    virtual void ReadColumns(ColumnReader& columns) = 0;

private:
    void Parse(ColumnReader& columns) {
        Derived next;
        DataRow& row = next;
        row.m_Id = columns.ReadInt32();
        row.ReadColumns(columns);
        columns.Finish();
        static_cast<Derived&>(*this) = std::move(next);
    }

    int m_Id = 0;
};

}  // namespace framework
