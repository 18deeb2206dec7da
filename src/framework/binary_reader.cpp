/*
 * Walks a cursor through one slice of a byte buffer it does not own, so the buffer must outlive
 * the reader. Values carry no type marks, so they must be read in the order they were written.
 */
#include "framework/binary_reader.h"

#include <bit>
#include <cstring>

#include "framework/error.h"

namespace framework {

BinaryReader::BinaryReader(std::span<const std::uint8_t> bytes, std::size_t start, std::size_t length)
    : bytes_(bytes), pos_(start), end_(start + length) {
    // Compares against the room left after start, because start + length could wrap round for huge
    // values and seem to fit.
    if (start > bytes.size() || length > bytes.size() - start) {
        throw Error::Format("Binary record [{0}, {1}) lies outside the {2} bytes given.", start,
                            start + length, bytes.size());
    }
}

std::uint8_t BinaryReader::ReadByte() {
    if (pos_ >= end_)
        throw Error("Binary record ends early.");
    return bytes_[pos_++];
}

std::int32_t BinaryReader::Read7BitEncodedInt32() {
    std::uint32_t value = 0;
    int shift = 0;
    while (true) {
        // Five bytes use shifts 0 to 28, enough for 32 bits; a sixth is refused before it is read.
        if (shift == 35)
            throw Error("7 bit encoded int is invalid.");
        std::uint8_t b = ReadByte();
        value |= static_cast<std::uint32_t>(b & 0x7F) << shift;
        shift += 7;
        if ((b & 0x80) == 0)
            break;
    }
    return static_cast<std::int32_t>(value);
}

float BinaryReader::ReadFloat() {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<std::uint32_t>(ReadByte()) << (8 * i);
    return std::bit_cast<float>(bits);
}

std::string BinaryReader::ReadString() {
    std::int32_t length = Read7BitEncodedInt32();
    // Checked against the record's end, not the buffer's, so a bad length cannot reach into the
    // next record.
    if (length < 0 || static_cast<std::size_t>(length) > Remaining())
        throw Error("Binary record ends early.");
    std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), static_cast<std::size_t>(length));
    pos_ += static_cast<std::size_t>(length);
    return s;
}

bool BinaryReader::ReadBool() {
    return ReadByte() != 0;
}

void BinaryReader::Finish() {
    if (Remaining() != 0)
        throw Error::Format("Binary record has {0} bytes left over after its last column.", Remaining());
}

}  // namespace framework
