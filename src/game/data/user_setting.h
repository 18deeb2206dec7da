#pragma once
// The player's saved progress: the level to play next, the level number shown, gold and three
// counters the game keeps in the record but never changes. Saved as one JSON object under
// "Setting.User".

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ZorSpace {

class UserSetting {
public:
    std::int32_t GoldCount = 0;
    std::int32_t LevelIndex = 1;
    std::int32_t UILevelIndex = 1;
    std::int32_t GameCount = 0;
    std::int32_t OpenLuckyBoxIndex = 1;
    std::int32_t OwnerKeyCount = 0;

    /// The saved form: the six members in declaration order, compact, nothing else.
    std::string ToJson() const;

    /// Reads a saved record. Text that is not a JSON object gives a new record; members that are
    /// missing or not 32-bit whole numbers (57, 57.0 and "57" all read as 57) keep their new-record values.
    /// Each such fault is described in `problems` (empty when the text was read whole); members of other
    /// names are ignored.
    static UserSetting FromJson(std::string_view text, std::vector<std::string>& problems);

    friend bool operator==(const UserSetting&, const UserSetting&) = default;
};

}  // namespace ZorSpace
