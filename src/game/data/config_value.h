#pragma once
// Reading a content configuration value that has a safe fallback: a missing key is said plainly
// (with what the game does instead) rather than silently replaced.

#include <string_view>

#include "framework/config_manager.h"
#include "framework/log.h"
#include "game/game_entry.h"

namespace ZorSpace {

struct ConfigValue {
    /// The configuration's int `key`; `fallback` with a warning naming the key when there is none.
    static int Int(std::string_view key, int fallback) {
        if (GameEntry::Config && GameEntry::Config->HasConfig(key))
            return GameEntry::Config->GetInt(key);
        Missing(key, fallback);
        return fallback;
    }
    /// The configuration's bool `key`; `fallback` with a warning naming the key when there is none.
    static bool Bool(std::string_view key, bool fallback) {
        if (GameEntry::Config && GameEntry::Config->HasConfig(key))
            return GameEntry::Config->GetBool(key);
        Missing(key, fallback);
        return fallback;
    }

private:
    template <typename T>
    static void Missing(std::string_view key, T fallback) {
        framework::Log::Warning("The configuration has no '{}': {} is used.", key, fallback);
    }
};

}  // namespace ZorSpace
