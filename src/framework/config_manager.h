#pragma once
// Configuration values by key, from "Assets/GameMain/Configs/{0}.txt" in the "Key = Value" form
// (see key_value_text.h). Values are read as int, bool, float or string; a missing key, or a value
// that is not of the asked type, throws Error naming the key and the file.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "framework/key_value_text.h"

namespace engine {
class ContentRoot;
}

namespace framework {

class ConfigManager {
public:
    explicit ConfigManager(const engine::ContentRoot& content);

    static std::string ConfigPath(std::string_view name);

    /// Loads a config file, adding its keys. Returns false (logged with file and line) when the file
    /// is missing or bad, or repeats a key already loaded; nothing of it is kept then.
    bool LoadConfig(std::string_view name);
    /// The same from text in memory; `file` names it in messages.
    bool ParseConfig(std::string_view text, std::string_view file);

    bool HasConfig(std::string_view key) const { return values_.count(key) != 0; }
    int Count() const { return static_cast<int>(values_.size()); }

    int GetInt(std::string_view key) const;
    bool GetBool(std::string_view key) const;
    float GetFloat(std::string_view key) const;
    std::string GetString(std::string_view key) const;
    /// The value, or `fallback` when the key is missing (a value of the wrong type still throws).
    int GetInt(std::string_view key, int fallback) const;
    bool GetBool(std::string_view key, bool fallback) const;
    float GetFloat(std::string_view key, float fallback) const;
    std::string GetString(std::string_view key, std::string fallback) const;

    /// The file a key was read from; for a missing key, the files loaded ("no config file" for none).
    std::string FileOf(std::string_view key) const;

private:
    const std::string& Raw(std::string_view key) const;

    const engine::ContentRoot& content_;
    KeyValueMap values_;
    std::map<std::string, std::string, std::less<>> files_;
    std::vector<std::string> loaded_;
};

}  // namespace framework
