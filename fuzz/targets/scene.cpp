// A scene file, loaded and woken as the content validator does, beside the game's real content.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::ContentFuzzer fuzzer("Assets/GameMain/Scenes/Fuzz.json");
    fuzzer.Check(data, size);
    return 0;
}
