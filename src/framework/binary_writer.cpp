/*
 * Appends values to a growing byte vector, low-order bytes first, with lengths ahead of strings
 * and records.
 */
#include "framework/binary_writer.h"

#include <bit>

namespace framework {

void BinaryWriter::Write7BitEncodedInt32(std::int32_t value) {
    auto v = static_cast<std::uint32_t>(value);
    // The top bit marks that more bytes follow: 300 becomes 0xAC, 0x02. Negative values turn into
    // large unsigned ones and take five bytes.
    while (v >= 0x80) {
        bytes_.push_back(static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    bytes_.push_back(static_cast<std::uint8_t>(v));
}

void BinaryWriter::WriteFloat(float value) {
    auto bits = std::bit_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

void BinaryWriter::WriteString(std::string_view text) {
    Write7BitEncodedInt32(static_cast<std::int32_t>(text.size()));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
}

void BinaryWriter::WriteBool(bool value) {
    bytes_.push_back(value ? 1 : 0);
}

void BinaryWriter::WriteBytes(std::span<const std::uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

// The byte count goes first, so the record must be complete before it is passed here.
void BinaryWriter::WriteRecord(const BinaryWriter& record) {
    Write7BitEncodedInt32(static_cast<std::int32_t>(record.bytes_.size()));
    WriteBytes(record.bytes_);
}

}  // namespace framework
