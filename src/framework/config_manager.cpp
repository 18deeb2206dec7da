/*
 * Loads key/value text files into one shared set of raw strings and converts a value to its type
 * each time it is asked for. Loading reports failure by logging and returning false, while the
 * getters throw, naming the key and the file it came from. A value of the wrong type therefore
 * shows up at its first typed read, not at load.
 */
#include "framework/config_manager.h"

#include <fmt/ranges.h>

#include "engine/core/content_root.h"
#include "framework/error.h"
#include "framework/log.h"
#include "framework/text_parse.h"

namespace framework {

ConfigManager::ConfigManager(const engine::ContentRoot& content) : content_(content) {}

std::string ConfigManager::ConfigPath(std::string_view name) {
    return fmt::format("Assets/GameMain/Configs/{0}.txt", name);
}

bool ConfigManager::LoadConfig(std::string_view name) {
    std::string path = ConfigPath(name);
    std::string text;
    try {
        text = content_.ReadText(path);
    } catch (const std::exception& e) {
        Log::Error("Can not load config '{0}': {1}", name, e.what());
        return false;
    }
    return ParseConfig(text, path);
}

bool ConfigManager::ParseConfig(std::string_view text, std::string_view file) {
    std::string error;
    if (!ParseKeyValueText(text, file, values_, error)) {
        Log::Error("Config is not loaded: {0}", error);
        return false;
    }
    // This visits the keys of earlier files too, but try_emplace leaves their entries alone, so
    // only new keys are tied to this file. If a.txt gave A and b.txt now adds B, then A stays with
    // a.txt and B gets b.txt.
    for (const auto& [key, value] : values_)
        files_.try_emplace(key, file);
    loaded_.emplace_back(file);
    return true;
}

// A key that was never loaded has no file of its own, so the error text lists every file loaded so
// far, which shows where the key was looked for.
std::string ConfigManager::FileOf(std::string_view key) const {
    auto it = files_.find(key);
    if (it != files_.end())
        return it->second;
    if (loaded_.empty())
        return "no config file";
    return fmt::format("{0}", fmt::join(loaded_, ", "));
}

const std::string& ConfigManager::Raw(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end())
        throw Error::Format("Config '{0}' does not exist in {1}.", key, FileOf(key));
    return it->second;
}

int ConfigManager::GetInt(std::string_view key) const {
    const std::string& raw = Raw(key);
    if (std::optional<std::int32_t> value = ParseInt32(raw))
        return *value;
    throw Error::Format("Config '{0}' value '{1}' in {2} is not an integer.", key, raw, FileOf(key));
}

bool ConfigManager::GetBool(std::string_view key) const {
    const std::string& raw = Raw(key);
    if (std::optional<bool> value = ParseBool(raw))
        return *value;
    throw Error::Format("Config '{0}' value '{1}' in {2} is not true or false.", key, raw, FileOf(key));
}

float ConfigManager::GetFloat(std::string_view key) const {
    const std::string& raw = Raw(key);
    if (std::optional<float> value = ParseFloat(raw))
        return *value;
    throw Error::Format("Config '{0}' value '{1}' in {2} is not a number.", key, raw, FileOf(key));
}

std::string ConfigManager::GetString(std::string_view key) const {
    return Raw(key);
}

// The fallback stands in only for a missing key. One that is present but does not parse still
// throws, so a typing mistake in a file is not hidden by the default.
int ConfigManager::GetInt(std::string_view key, int fallback) const {
    return HasConfig(key) ? GetInt(key) : fallback;
}
bool ConfigManager::GetBool(std::string_view key, bool fallback) const {
    return HasConfig(key) ? GetBool(key) : fallback;
}
float ConfigManager::GetFloat(std::string_view key, float fallback) const {
    return HasConfig(key) ? GetFloat(key) : fallback;
}
std::string ConfigManager::GetString(std::string_view key, std::string fallback) const {
    return HasConfig(key) ? GetString(key) : fallback;
}

}  // namespace framework
