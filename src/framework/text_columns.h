#pragma once
// The columns of one tab-separated data row: split at every tab (empty columns count), leading
// and trailing double quotes stripped from each. The typed reads throw Error for a missing column
// or a value that does not parse, which fails the table's load.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace framework {

class TextColumns {
public:
    explicit TextColumns(std::string_view line);

    int Count() const { return static_cast<int>(columns_.size()); }
    std::string_view Raw(int index) const;

    /// A decimal integer (optional sign, surrounding spaces allowed).
    std::int32_t Int(int index) const;
    /// A decimal number with "." as the separator, finite.
    float Float(int index) const;
    /// "True" or "False", letter case ignored.
    bool Bool(int index) const;
    std::string String(int index) const { return std::string(Raw(index)); }

private:
    std::vector<std::string_view> columns_;
};

}  // namespace framework
