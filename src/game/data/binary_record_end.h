#pragma once
// Shared check of the binary row parsers: a record must be read to its last byte, since bytes left
// over mean the table was written for other columns.

#include "framework/binary_reader.h"
#include "framework/error.h"

namespace ZorSpace {

inline void ExpectRecordEnd(const framework::BinaryReader& reader) {
    if (reader.Remaining() != 0) {
        throw framework::Error::Format("Binary record has {0} bytes left over after its last column.",
                                       reader.Remaining());
    }
}

}  // namespace ZorSpace
