#pragma once
// The columns of one tab-separated data row: split at every tab (empty columns count), leading
// and trailing double quotes stripped from each. The typed reads throw Error for a missing column
// or a value that does not parse, which fails the table's load.
//
// As a column reader it gives a row's values in the order the binary form holds them: column 1
// (the id), then columns 3, 4, 5 ...; columns 0 and 2 carry the author's notes and are never read.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/column_reader.h"

namespace framework {

class TextColumns final : public ColumnReader {
public:
    explicit TextColumns(std::string_view line);

    int Count() const;
    std::string_view Raw(int index) const;

    /// A decimal integer (optional sign, surrounding spaces allowed).
    std::int32_t Int(int index) const;
    /// A decimal number with "." as the separator, finite.
    float Float(int index) const;
    /// "True" or "False", letter case ignored.
    bool Bool(int index) const;
    std::string String(int index) const { return std::string(Raw(index)); }

    std::int32_t ReadInt32() override { return Int(NextColumn()); }
    float ReadFloat() override { return Float(NextColumn()); }
    bool ReadBool() override { return Bool(NextColumn()); }
    std::string ReadString() override { return String(NextColumn()); }

private:
    void Rewind() const;
    int NextColumn();

    std::string_view line_;
    // The columns are found as they are asked for, so reading them in order scans the line once:
    // column scanColumn_ is line_[scanStart_, scanEnd_), scanEnd_ being its tab or npos.
    mutable int scanColumn_ = 0;
    mutable std::size_t scanStart_ = 0;
    mutable std::size_t scanEnd_ = 0;
    int nextRead_ = 1;
};

}  // namespace framework
