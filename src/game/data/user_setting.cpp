/*
 * Converts the progress record to and from its JSON text. One table pairs each saved name with its
 * field and drives both directions, so a name can't differ between writing and reading. Reading
 * starts from a default record and overwrites only the members that convert cleanly, collecting a
 * description of each fault for the caller.
 */
#include "game/data/user_setting.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/json_limits.h"

namespace ZorSpace {
namespace {

// A member's JSON name with a pointer to its field; a new saved field needs an entry in the table
// below to be written and read.
struct Member {
    const char* name;
    std::int32_t UserSetting::*field;
};

// Declaration order, which is also the saved order.
constexpr Member kMembers[] = {
    {"GoldCount", &UserSetting::GoldCount},
    {"LevelIndex", &UserSetting::LevelIndex},
    {"UILevelIndex", &UserSetting::UILevelIndex},
    {"GameCount", &UserSetting::GameCount},
    {"OpenLuckyBoxIndex", &UserSetting::OpenLuckyBoxIndex},
    {"OwnerKeyCount", &UserSetting::OwnerKeyCount},
};

// Rejects NaN, infinities and fractions such as 57.5. The range test must precede the callers'
// casts, since converting an out-of-range double to an integer is undefined.
bool FitsInt32(double v) {
    return std::isfinite(v) && v == std::trunc(v) && v >= std::numeric_limits<std::int32_t>::min() &&
           v <= std::numeric_limits<std::int32_t>::max();
}

// Whole numbers however they were written: 57, 57.0 or "57" (older saves and hand edits).
bool AsInt32(const nlohmann::json& value, std::int32_t& out) {
    // Tested before the signed case because is_number_integer is also true for unsigned values:
    // 18446744073709551615 read as a signed 64-bit number would become -1 and pass the range
    // check.
    if (value.is_number_unsigned()) {
        auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            return false;
        out = static_cast<std::int32_t>(v);
        return true;
    }
    if (value.is_number_integer()) {
        auto v = value.get<std::int64_t>();
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
            return false;
        out = static_cast<std::int32_t>(v);
        return true;
    }
    if (value.is_number_float()) {
        const double v = value.get<double>();
        if (!FitsInt32(v))
            return false;
        out = static_cast<std::int32_t>(v);
        return true;
    }
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        const char* begin = text.data();
        const char* end = begin + text.size();
        std::int64_t whole = 0;
        auto [at, ec] = std::from_chars(begin, end, whole);
        // Accepts only text consumed to its end. "57" finishes here; "57.0" stops at the dot and
        // is tried again below as a floating-point number.
        if (ec == std::errc() && at == end && !text.empty()) {
            if (whole < std::numeric_limits<std::int32_t>::min() ||
                whole > std::numeric_limits<std::int32_t>::max())
                return false;
            out = static_cast<std::int32_t>(whole);
            return true;
        }
        double v = 0.0;
        auto [fat, fec] = std::from_chars(begin, end, v);
        if (fec != std::errc() || fat != end || text.empty() || !FitsInt32(v))
            return false;
        out = static_cast<std::int32_t>(v);
        return true;
    }
    return false;
}

}  // namespace

std::string UserSetting::ToJson() const {
    // The ordered type keeps insertion order, where plain nlohmann::json would sort the members by
    // name.
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    for (const Member& m : kMembers)
        doc[m.name] = this->*m.field;
    return doc.dump();
}

UserSetting UserSetting::FromJson(std::string_view text, std::vector<std::string>& problems) {
    problems.clear();
    UserSetting record;
    // Measured on the raw text, before the parser is given it.
    if (engine::JsonNestingDepth(text) > engine::kMaxJsonDepth) {
        problems.push_back("the text is nested too deeply");
        return record;
    }
    // The last argument turns exceptions off, so bad text comes back as a discarded value.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);  // a number overflow is discarded too
    if (doc.is_discarded() || !doc.is_object()) {
        problems.push_back(doc.is_discarded() ? "the text is not JSON" : "the JSON is not an object");
        return record;
    }
    // A fault affects only its own member: {"GoldCount":"57","LevelIndex":2.5} gives 57 gold,
    // level 1 and five problems, one for the fraction and four for missing members.
    for (const Member& m : kMembers) {
        auto it = doc.find(m.name);
        if (it == doc.end()) {
            problems.push_back(fmt::format("'{0}' is missing", m.name));
            continue;
        }
        std::int32_t value = 0;
        if (!AsInt32(*it, value)) {
            problems.push_back(fmt::format("'{0}' is {1}, not a 32-bit integer", m.name, it->dump()));
            continue;
        }
        record.*m.field = value;
    }
    return record;
}

}  // namespace ZorSpace
