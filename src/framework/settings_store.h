#pragma once
// The persisted settings: keys to bool, int, float and string values, and objects kept as JSON
// text. One JSON file in the save folder, written atomically (temporary file, flush to disk,
// rename), so a crash leaves either the old file or the new one. A file that can not be read is
// moved aside with a warning and the store starts empty; nothing else is ever deleted. A value of
// another JSON kind in a readable file (an object, an array, null) is kept and written back as it
// is; every getter treats it as a value of the wrong kind.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace framework {

class SettingsStore {
public:
    static constexpr const char* kDefaultFileName = "Settings.json";

    explicit SettingsStore(std::filesystem::path saveDirectory, std::string fileName = kDefaultFileName);

    const std::filesystem::path& FilePath() const { return file_; }

    /// Replaces the values with the file's. A missing file gives an empty store; an unreadable one
    /// is moved aside (returns false).
    bool Load();
    /// Writes every value to the file atomically. False (logged) when it could not.
    bool Save();
    /// Saves when a value changed since the last save.
    bool SaveIfDirty();
    bool Dirty() const { return dirty_; }

    bool HasSetting(std::string_view key) const { return values_.count(key) != 0; }
    bool RemoveSetting(std::string_view key);
    void RemoveAllSettings();
    int Count() const { return static_cast<int>(values_.size()); }

    /// Getters return `fallback` when the key is missing or holds another kind of value.
    bool GetBool(std::string_view key, bool fallback = false) const;
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string fallback = {}) const;
    void SetBool(std::string_view key, bool value);
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string value);

    /// An object's JSON text, or nothing when the key holds none.
    std::optional<std::string> GetObject(std::string_view key) const;
    /// Keeps an object as its JSON text; text that is not JSON is refused (false, logged).
    bool SetObject(std::string_view key, std::string_view jsonText);

    /// What the key holds, for messages: "a bool", "an integer", "a number", "a string", "a JSON
    /// object", "a JSON array", "null" or "nothing".
    std::string_view KindOf(std::string_view key) const;

    /// Runs after the temporary file is on disk and before it replaces the old one (crash tests).
    void SetBeforeCommitHook(std::function<void()> hook) { beforeCommit_ = std::move(hook); }

private:
    // A file value of a kind the getters do not give, as its JSON text.
    struct OtherJson {
        std::string text;
    };
    // Objects are strings holding their JSON text, in memory and in the file.
    using Value = std::variant<bool, std::int64_t, double, std::string, OtherJson>;

    void Set(std::string_view key, Value value);
    bool MoveAside(const std::string& reason);

    std::filesystem::path directory_;
    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
    // The unreadable file could not be moved aside; saving would overwrite it, so saving is off.
    bool saveBlocked_ = false;
    std::function<void()> beforeCommit_;
};

}  // namespace framework
