// A UI form file, instantiated and woken as the content validator does, beside the game's forms.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::ContentFuzzer fuzzer("Assets/GameMain/UI/Fuzz.json");
    fuzzer.Check(data, size);
    return 0;
}
