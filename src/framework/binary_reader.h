#pragma once
// Reads the values of one binary data record: 7-bit encoded integers, little-endian floats,
// length-prefixed UTF-8 strings and one-byte bools. Running past the record throws Error.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace framework {

class BinaryReader {
public:
    /// Reads `bytes[start, start + length)`; a range past the buffer throws Error.
    BinaryReader(std::span<const std::uint8_t> bytes, std::size_t start, std::size_t length);

    /// Throws Error "7 bit encoded int is invalid." after five continuation bytes.
    std::int32_t Read7BitEncodedInt32();
    float ReadFloat();
    std::string ReadString();
    bool ReadBool();
    std::uint8_t ReadByte();

    std::size_t Remaining() const { return end_ - pos_; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_;
    std::size_t end_;
};

}  // namespace framework
