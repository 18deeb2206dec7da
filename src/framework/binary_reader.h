#pragma once
// Reads the values of one binary data record: 7-bit encoded integers, little-endian floats,
// length-prefixed UTF-8 strings and one-byte bools. Running past the record throws Error. As a
// column reader it gives a row's values in record order, and Finish refuses bytes left over.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "framework/column_reader.h"

namespace framework {

class BinaryReader final : public ColumnReader {
public:
    /// Reads `bytes[start, start + length)`; a range past the buffer throws Error.
    BinaryReader(std::span<const std::uint8_t> bytes, std::size_t start, std::size_t length);

    /// Throws Error "7 bit encoded int is invalid." after five continuation bytes.
    std::int32_t Read7BitEncodedInt32();
    std::int32_t ReadInt32() override { return Read7BitEncodedInt32(); }
    float ReadFloat() override;
    std::string ReadString() override;
    bool ReadBool() override;
    std::uint8_t ReadByte();
    /// Throws Error when bytes are left: the record was written for other columns.
    void Finish() override;

    std::size_t Remaining() const { return end_ - pos_; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_;
    std::size_t end_;
};

}  // namespace framework
