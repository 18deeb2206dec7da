#pragma once
// Writes binary data records in the form BinaryReader reads (for tools and tests).

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace framework {

class BinaryWriter {
public:
    void Write7BitEncodedInt32(std::int32_t value);
    void WriteFloat(float value);
    void WriteString(std::string_view text);
    void WriteBool(bool value);
    void WriteBytes(std::span<const std::uint8_t> bytes);
    /// One record of a binary table file: its byte count, then its bytes.
    void WriteRecord(const BinaryWriter& record);

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace framework
