// The binary record reader driven by its own input: each byte names the next read. A 7-bit integer
// written back by BinaryWriter reads as the same value; every fault is an Error, never a read past
// the record.
#include <vector>

#include "framework/binary_reader.h"
#include "framework/binary_writer.h"
#include "framework/error.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    framework::BinaryReader reader(bytes, 0, size);
    try {
        while (reader.Remaining() > 0) {
            const std::size_t before = reader.Remaining();
            switch (reader.ReadByte() % 5) {
                case 0: {
                    const std::int32_t value = reader.Read7BitEncodedInt32();
                    if (before - 1 - reader.Remaining() > 5)
                        fuzz::Broken("a 7-bit integer of more than five bytes");
                    framework::BinaryWriter writer;
                    writer.Write7BitEncodedInt32(value);
                    const std::vector<std::uint8_t>& written = writer.Bytes();
                    framework::BinaryReader back(written, 0, written.size());
                    if (back.Read7BitEncodedInt32() != value || back.Remaining() != 0)
                        fuzz::Broken("a 7-bit integer that does not read back");
                    break;
                }
                case 1:
                    reader.ReadFloat();
                    break;
                case 2: {
                    std::string s = reader.ReadString();
                    if (s.size() > before)
                        fuzz::Broken("a string longer than the record");
                    break;
                }
                case 3:
                    reader.ReadBool();
                    break;
                default:
                    reader.Finish();
                    break;
            }
        }
        reader.Finish();
    } catch (const framework::Error&) {
    }
    return 0;
}
