// A text data table of one of the game's row types (the first byte picks it, the rest is the file).
#include "data_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzTable(data, size, false);
    return 0;
}
