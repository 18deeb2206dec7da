#pragma once
// Base of every data table row type: an integer id and two parsers, one for a text line and one
// for a binary record. A parser returns false, or throws, when the row is bad.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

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

}  // namespace framework
