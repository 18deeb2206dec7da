// The "Setting.User" record: any text reads as a record, and a record's saved form reads back whole.
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "game/data/user_setting.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> problems;
    ZorSpace::UserSetting record = ZorSpace::UserSetting::FromJson(text, problems);
    std::vector<std::string> again;
    ZorSpace::UserSetting back = ZorSpace::UserSetting::FromJson(record.ToJson(), again);
    if (!again.empty() || !(back == record))
        fuzz::Broken("a record that does not read back from its saved form");
    return 0;
}
