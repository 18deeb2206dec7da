#pragma once
// The persisted settings: keys to bool, int, float and string values, and objects kept as JSON
// text. One JSON file in the save folder, written atomically (a temporary file of its own, flush to
// disk, rename), so a crash leaves either the old file or the new one, and the next run removes the
// temporary file a crash may leave. The file is read key by key:
// a key that can not be read is dropped with a warning, and only a file of which nothing can be read
// is moved aside (the newest few such copies are kept). A value of another JSON kind (an object, an
// array, null) is kept and written back as it is; every getter treats it as a value of the wrong
// kind. One run at a time saves into a folder (an advisory lock); a second run, or one whose file
// exists but can not be read, plays without saving.

#include <chrono>
#include <cstddef>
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

    /// A settings file larger than this is not read (nor replaced).
    static constexpr std::uintmax_t kMaxFileBytes = 16 * 1024 * 1024;
    /// Copies set aside (unreadable files, old records) kept per settings file; older ones are removed.
    static constexpr int kKeptCopies = 5;
    /// The pause after the first failed save; it doubles with each failure up to kMaxRetryPause.
    static constexpr std::chrono::milliseconds kFirstRetryPause{500};
    static constexpr std::chrono::milliseconds kMaxRetryPause{60000};

    using Clock = std::chrono::steady_clock;

    explicit SettingsStore(std::filesystem::path saveDirectory, std::string fileName = kDefaultFileName);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    const std::filesystem::path& FilePath() const { return file_; }

    /// Replaces the values with the file's and takes the save folder's lock. A missing file gives
    /// an empty store. False when anything was not read: bad keys (dropped, each warned about), a
    /// file of which nothing could be read (moved aside), or a file that exists but can not be
    /// opened (left as it is; saving is then off).
    bool Load();
    /// Writes every value to the file atomically. False when it could not: the first failure is
    /// logged, and the next SaveIfDirty waits a pause that grows with each failure.
    bool Save();
    /// Saves when a value changed since the last save and no retry pause is running.
    bool SaveIfDirty();
    bool Dirty() const { return dirty_; }
    /// False when this run does not save (another run holds the folder, or the file can not be read).
    bool Saving() const { return noSaveReason_.empty(); }
    /// Failed saves since the last good one.
    int FailedSaves() const { return failures_; }
    /// Before the next save replaces the file, a copy of it is set aside (an unreadable part of a
    /// record is about to be overwritten). `why` goes into the log.
    void KeepCopyBeforeNextSave(std::string why);
    /// The clock of the retry pauses (tests).
    void SetClock(std::function<Clock::time_point()> clock) { clock_ = std::move(clock); }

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
    /// Writes up to `size` bytes to the temporary file as write(2) does: the count written, or -1 with
    /// errno set. Tests put a full disk here; the default is the system's write.
    using WriteFunction = std::function<long(int fd, const char* data, std::size_t size)>;
    void SetWriteFunction(WriteFunction write) { write_ = std::move(write); }

private:
    // A file value of a kind the getters do not give, as its JSON text.
    struct OtherJson {
        std::string text;
    };
    // Objects are strings holding their JSON text, in memory and in the file.
    using Value = std::variant<bool, std::int64_t, double, std::string, OtherJson>;

    void Set(std::string_view key, Value value);
    bool MoveAside(const std::string& reason);
    // A name for the next set-aside copy; removes the oldest copies beyond kKeptCopies - 1.
    std::filesystem::path NextAsideName();
    void StopSaving(std::string reason);
    void TakeLock();
    // Temporary files of runs that were killed while saving.
    void RemoveLeftTemporaries();
    bool Write(std::string& error);

    std::filesystem::path directory_;
    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
    // Why this run does not save ("" while it does); said once in the log.
    std::string noSaveReason_;
    std::string copyBeforeSave_;
    bool lockTried_ = false;
    bool secondRun_ = false;
    std::filesystem::path lockKey_;
    int failures_ = 0;
    Clock::time_point retryAt_{};
    std::function<Clock::time_point()> clock_ = [] { return Clock::now(); };
    std::function<void()> beforeCommit_;
    WriteFunction write_;
};

}  // namespace framework
