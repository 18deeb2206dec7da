/*
 * Keeps settings as typed values in memory and stores them as one JSON object in a file. Load
 * takes a lock beside that file, reads what it can and moves a file it can not use out of the way;
 * the setters change the map and mark it dirty, and SaveIfDirty writes it, waiting longer after
 * each failure. Load has to come before the first save, because it is the step that takes the
 * lock. A non-empty noSaveReason_ blocks saving, so that a file in use by another run or one that
 * could not be read is not overwritten. Each save goes to a temporary file that is then renamed
 * over the old one.
 */
#include "framework/settings_store.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <type_traits>
#include <vector>

#include "engine/core/json_limits.h"
#include "engine/core/trace.h"
#include "framework/log.h"

namespace framework {
namespace {

// Writes all of `data` to a new temporary file beside `file`, of a name no other writer uses, and
// flushes it to the disk.
bool WriteTemporary(const std::filesystem::path& file, const std::string& data,
                    const SettingsStore::WriteFunction& writeSome, std::filesystem::path& temp,
                    std::string& error) {
    // It sits in the same folder as the target so that the later rename stays within one file
    // system. mkostemp replaces the X characters in place, which is why the path is taken from
    // this string afterwards.
    std::string pattern = file.string() + ".tmp.XXXXXX";
    int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        error = fmt::format("can not write '{0}': {1}", pattern, std::strerror(errno));
        return false;
    }
    temp = pattern;
    // The message is built first, because close may change errno. Returning false lets each error
    // path below end in one return statement.
    auto fail = [&](const char* what) {
        error = fmt::format("can not {0} '{1}': {2}", what, temp.string(), std::strerror(errno));
        ::close(fd);
        std::error_code ec;
        std::filesystem::remove(temp, ec);
        return false;
    };
    // mkostemp creates the file readable by its owner only, and the rename would carry that mode
    // over to the settings file.
    if (::fchmod(fd, 0644) != 0)
        return fail("set the mode of");
    const char* p = data.data();
    size_t left = data.size();
    // A write may take only part of the data: if 60 of 100 bytes are taken, the next turn offers
    // the other 40. A writeSome function stands in for write and has to report errors the same
    // way, with a negative result and errno.
    while (left > 0) {
        const long n = writeSome ? writeSome(fd, p, left) : ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail("write");
        }
        if (n == 0) {
            // A file that takes no byte would take none on the next call either.
            errno = ENOSPC;
            return fail("write");
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    // The data has to be on the disk before the rename. Otherwise a power cut could leave the
    // final name on an empty or partial file.
    if (::fsync(fd) != 0)
        return fail("flush");
    // Closing can still report a failed write. The helper above is not used here because it would
    // close the descriptor a second time.
    if (::close(fd) != 0) {
        error = fmt::format("can not write '{0}': {1}", temp.string(), std::strerror(errno));
        std::error_code ec;
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

bool ReadWholeFile(const std::filesystem::path& path, std::string& out, std::string& error) {
    // Without O_NONBLOCK, opening a named pipe that has no writer would hang the program here.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    // Asks about the open descriptor, not the path, so the file that is checked is the one that is
    // read. If fstat fails, the zeroed mode ends in the second message.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file";
        ::close(fd);
        return false;
    }
    // Checked before reading, so an oversized file is not pulled into memory.
    if (static_cast<std::uintmax_t>(st.st_size) > SettingsStore::kMaxFileBytes) {
        error =
            fmt::format("it is {0} bytes, over the limit of {1}", st.st_size, SettingsStore::kMaxFileBytes);
        ::close(fd);
        return false;
    }
    char buffer[8192];
    while (true) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        // Appends, so the caller passes an empty string. After a read error it may hold the part
        // read so far.
        out.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

// Splits the top-level object of a file that does not parse as a whole into key and value texts, so
// that each value can be read on its own. Stops at the first fault of the object's own shape and
// says what it was ("" when the object is whole).
std::string SplitObject(const std::string& text, std::vector<std::pair<std::string, std::string>>& out) {
    // The pairs found before a fault stay in the output. For {"a":1,"b":[1,2],"c": it yields a
    // with 1 and b with [1,2], then reports that the file ends in the value of 'c'.
    size_t i = 0;
    auto skipSpace = [&] {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
    };
    auto skipString = [&]() -> bool {  // at the opening quote
        // Skips the character after a backslash, so an escaped quote does not end the string. On
        // success the position is just past the closing quote.
        for (++i; i < text.size(); ++i) {
            if (text[i] == '\\')
                ++i;
            else if (text[i] == '"')
                return ++i, true;
        }
        return false;
    };
    skipSpace();
    if (i >= text.size() || text[i] != '{')
        return "it is not a JSON object";
    ++i;
    while (true) {
        skipSpace();
        // Also reached after a comma, so {"a":1,} counts as whole. Text after this bracket is not
        // looked at.
        if (i < text.size() && text[i] == '}')
            return {};
        if (i >= text.size() || text[i] != '"')
            return fmt::format("no key at byte {0}", i);
        const size_t keyStart = i;
        if (!skipString())
            return "a key is not closed";
        // Parsed with its quotes so that escapes in the key are decoded. With exceptions turned
        // off, a bad key comes back as a discarded value.
        nlohmann::json key = nlohmann::json::parse(text.substr(keyStart, i - keyStart), nullptr, false);
        if (key.is_discarded())
            return fmt::format("a bad key at byte {0}", keyStart);
        skipSpace();
        if (i >= text.size() || text[i] != ':')
            return fmt::format("no ':' after key '{0}'", key.get<std::string>());
        ++i;
        skipSpace();
        const size_t valueStart = i;
        // Both kinds of bracket share one counter and are not matched by kind. A value such as [1}
        // gets through here and is rejected when Load parses it.
        int depth = 0;
        for (; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '"') {
                if (!skipString())
                    return fmt::format("the value of '{0}' is not closed", key.get<std::string>());
                // skipString stopped one past the quote and the loop is about to step forward, so
                // without this a comma or bracket right after the string would be missed.
                --i;
            } else if (c == '[' || c == '{') {
                ++depth;
            } else if (c == ']' || c == '}') {
                // A closing bracket at depth 0 belongs to the enclosing object, so the value ended
                // before it.
                if (depth == 0)
                    break;
                --depth;
            } else if (c == ',' && depth == 0) {
                break;
            }
        }
        if (i >= text.size())
            return fmt::format("the file ends in the value of '{0}'", key.get<std::string>());
        size_t valueEnd = i;
        while (valueEnd > valueStart && std::isspace(static_cast<unsigned char>(text[valueEnd - 1])))
            --valueEnd;
        out.emplace_back(key.get<std::string>(), text.substr(valueStart, valueEnd - valueStart));
        // A closing brace is left in place for the next turn of the outer loop, which returns on
        // it. What remains is a ']' that nothing opened.
        if (text[i] == ',')
            ++i;
        else if (text[i] != '}')
            return fmt::format("a stray '{0}' after the value of '{1}'", text[i], key.get<std::string>());
    }
}

// One lock per lock file in this process, shared by its stores: the lock is between runs.
enum class LockResult { Taken, Shared, Busy, Unavailable };

// The open descriptor holds the lock; users counts the stores in this process that rely on it.
struct HeldLock {
    int fd = -1;
    int users = 0;
};

// Created on first use, so a store built during static initialization finds it ready. It guards
// the map below.
std::mutex& LockMutex() {
    static std::mutex m;
    return m;
}

std::map<std::filesystem::path, HeldLock>& HeldLocks() {
    static std::map<std::filesystem::path, HeldLock> locks;
    return locks;
}

// Different spellings of one path must lead to the same map entry. The weak form is used because
// the lock file may not exist yet; if resolving fails, the absolute path serves as the key.
std::filesystem::path LockKey(const std::filesystem::path& lockFile) {
    std::error_code ec;
    std::filesystem::path key = std::filesystem::weakly_canonical(lockFile, ec);
    return ec ? std::filesystem::absolute(lockFile, ec) : key;
}

// Replaces lockFile with its key, which the caller keeps and later hands to ReleaseFolderLock.
LockResult TakeFolderLock(std::filesystem::path& lockFile, std::string& error) {
    std::lock_guard<std::mutex> guard(LockMutex());
    lockFile = LockKey(lockFile);
    auto& locks = HeldLocks();
    // flock treats a second open of the file as a rival even within one process, so a later store
    // joins the held lock instead of opening the file again.
    if (auto it = locks.find(lockFile); it != locks.end()) {
        ++it->second.users;
        return LockResult::Shared;
    }
    int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return LockResult::Unavailable;
    }
    // LOCK_NB makes this return at once instead of waiting for the other run to end.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved because the close below may change errno.
        const int why = errno;
        ::close(fd);
        if (why == EWOULDBLOCK)
            return LockResult::Busy;
        error = std::strerror(why);
        return LockResult::Unavailable;
    }
    locks[lockFile] = HeldLock{fd, 1};
    return LockResult::Taken;
}

// An empty key means the store never got a lock. With two stores sharing one, the first release
// takes the count from 2 to 1 and returns; the second reaches 0 and closes the file.
void ReleaseFolderLock(const std::filesystem::path& key) {
    if (key.empty())
        return;
    std::lock_guard<std::mutex> guard(LockMutex());
    auto& locks = HeldLocks();
    auto it = locks.find(key);
    if (it == locks.end() || --it->second.users > 0)
        return;
    ::close(it->second.fd);  // closing drops the lock; the file stays for the next run
    locks.erase(it);
}

// The parser stores non-negative integers as unsigned, so only those can exceed the signed range:
// 9223372036854775807 fits and 9223372036854775808 does not.
bool FitsInt64(const nlohmann::json& v) {
    return !v.is_number_unsigned() ||
           v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
}

// A rename is a change to the folder, so the folder is flushed too, or the new file could be lost
// in a power cut. Errors are ignored because the settings file has already been replaced by then.
void SyncDirectory(const std::filesystem::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

// file_ is built from directory_, so directory_ has to be declared first in the class. Nothing on
// the disk is touched until Load.
SettingsStore::SettingsStore(std::filesystem::path saveDirectory, std::string fileName)
    : directory_(std::move(saveDirectory)), file_(directory_ / fileName) {}

// Gives the lock back but does not save, so changes that are still dirty are dropped.
SettingsStore::~SettingsStore() {
    ReleaseFolderLock(lockKey_);
}

// Runs once per store, even when Load is called again. A second take would raise the user count,
// which the destructor lowers only once.
void SettingsStore::TakeLock() {
    if (lockTried_)
        return;
    lockTried_ = true;
    std::error_code ec;
    std::filesystem::create_directories(directory_, ec);
    std::filesystem::path lockFile = file_;
    lockFile += ".lock";
    std::string error;
    switch (TakeFolderLock(lockFile, error)) {
        // Left-over files are removed only here. With a shared lock, another store of this process
        // could be in the middle of a save.
        case LockResult::Taken:
            lockKey_ = lockFile;
            RemoveLeftTemporaries();
            break;
        case LockResult::Shared:
            lockKey_ = lockFile;
            break;
        case LockResult::Busy:
            // Tells later Load calls to keep the reason set on the next line instead of clearing
            // it.
            secondRun_ = true;
            StopSaving(fmt::format("another run is using the save folder '{0}'", directory_.string()));
            break;
        case LockResult::Unavailable:
            // A folder that takes no lock file takes no settings file either: the saves report that.
            Log::Debug("No lock on the save folder ('{0}': {1}).", lockFile.string(), error);
            break;
    }
}

void SettingsStore::RemoveLeftTemporaries() {
    // Only a run that is killed between writing its temporary file and renaming it leaves one, and
    // with the lock just taken no other writer is busy here: every one of them is left over.
    const std::string prefix = file_.filename().string() + ".tmp.";
    std::error_code ec;
    // Paths are collected first and removed afterwards, so the folder does not change while it is
    // being listed.
    std::vector<std::filesystem::path> left;
    for (std::filesystem::directory_iterator it(directory_, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename().string().starts_with(prefix))
            left.push_back(it->path());
    }
    for (const auto& path : left) {
        std::filesystem::remove(path, ec);
        Log::Info("Removed '{0}', left by a run that stopped while saving.", path.string());
    }
}

// The first reason stands, and it is logged once.
void SettingsStore::StopSaving(std::string reason) {
    if (!noSaveReason_.empty())
        return;
    noSaveReason_ = std::move(reason);
    Log::Warning("Settings are not saved in this run: {0}.", noSaveReason_);
}

// Returns true when there is no file or all of it was read. False can still leave values in place,
// when only some of the settings were readable.
bool SettingsStore::Load() {
    values_.clear();
    dirty_ = false;
    // A file that could not be read before is looked at afresh; another run's lock stays.
    if (!secondRun_)
        noSaveReason_.clear();
    TakeLock();
    // lstat does not follow links, so a link to a missing file is not taken for "no file yet". It
    // goes on to the read, which fails and blocks saving.
    struct stat st {};
    if (::lstat(file_.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR))
        return true;  // no file yet (or no folder: the saves report that)
    std::string text;
    std::string error;
    if (!ReadWholeFile(file_, text, error)) {
        // Moving it aside would lose what a readable copy of it may hold: leave it for the player.
        StopSaving(fmt::format("'{0}' exists but can not be read ({1})", file_.string(), error));
        return false;
    }
    // Values are read and written back recursively: a file nested deeper than any save is unreadable.
    if (engine::JsonNestingDepth(text) > engine::kMaxJsonDepth)
        return MoveAside("it is nested too deeply");
    std::vector<std::pair<std::string, std::string>> members;
    std::string broken;
    nlohmann::json whole = nlohmann::json::parse(text, nullptr, false);
    if (!whole.is_discarded()) {
        if (!whole.is_object())
            return MoveAside("it is not a JSON object");
        // Values are turned back into text so that whole and broken files share the loop below.
        for (auto it = whole.begin(); it != whole.end(); ++it)
            members.emplace_back(it.key(), it.value().dump());
    } else {
        broken = SplitObject(text, members);
        if (members.empty())
            return MoveAside(broken.empty() ? "it is not valid JSON" : broken);
    }
    // Filled separately, so that values_ stays empty if the file is moved aside below.
    std::map<std::string, Value, std::less<>> loaded;
    int bad = 0;
    for (const auto& [key, valueText] : members) {
        nlohmann::json v;
        try {
            v = nlohmann::json::parse(valueText);
        } catch (const nlohmann::json::exception& e) {
            ++bad;
            std::string why = e.what();
            // The library's messages start with a bracketed id, as in
            // "[json.exception.parse_error.101] parse error"; the log gets only what follows it.
            auto bracket = why.find("] ");
            Log::Warning("Setting '{0}' in '{1}' can not be read ({2}); it is dropped.", key, file_.string(),
                         bracket == std::string::npos ? why : why.substr(bracket + 2));
            continue;
        }
        // null, arrays, objects and integers above the signed 64-bit range match none of the typed
        // cases. They are kept as JSON text, and Write puts them back.
        if (v.is_boolean())
            loaded.insert_or_assign(key, v.get<bool>());
        else if (v.is_number_integer() && FitsInt64(v))
            loaded.insert_or_assign(key, v.get<std::int64_t>());
        else if (v.is_number_float())
            loaded.insert_or_assign(key, v.get<double>());
        else if (v.is_string())
            loaded.insert_or_assign(key, v.get<std::string>());
        else
            loaded.insert_or_assign(key, OtherJson{v.dump()});
    }
    // An empty object has no bad entries, so it does not count as unreadable.
    if (loaded.empty() && bad > 0)
        return MoveAside("no setting in it can be read");
    if (!broken.empty())
        Log::Warning("Settings file '{0}' is read only in part ({1}); the keys before that are kept.",
                     file_.string(), broken);
    values_ = std::move(loaded);
    return bad == 0 && broken.empty();
}

// Picks a name above those in use, with the plain ".unreadable" copy counted as number 0, and
// deletes old copies to make room. If three were the limit and 0, 1 and 2 existed, 0 would be
// removed and the new name would end in ".3".
std::filesystem::path SettingsStore::NextAsideName() {
    const std::string base = file_.filename().string() + ".unreadable";
    std::vector<std::pair<long long, std::filesystem::path>> copies;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(directory_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name == base) {
            copies.emplace_back(0, it->path());
        } else if (name.size() > base.size() + 1 && name.compare(0, base.size() + 1, base + ".") == 0) {
            long long n = 0;
            const char* first = name.data() + base.size() + 1;
            // The suffix has to be a positive number to its very end, so files such as
            // ".unreadable.3x" are neither counted nor deleted.
            auto [at, err] = std::from_chars(first, name.data() + name.size(), n);
            if (err == std::errc() && at == name.data() + name.size() && n > 0)
                copies.emplace_back(n, it->path());
        }
    }
    // Sorted by number and not by name, so 10 comes after 9.
    std::sort(copies.begin(), copies.end());
    // Room for the new copy: the oldest ones go.
    for (size_t i = 0; copies.size() - i >= static_cast<size_t>(kKeptCopies); ++i) {
        std::filesystem::remove(copies[i].second, ec);
        Log::Info("Removed the oldest set-aside settings copy '{0}'.", copies[i].second.string());
    }
    if (copies.empty())
        return directory_ / base;
    // The list itself was not shortened above, so its last entry still has the highest number.
    return directory_ / (base + "." + std::to_string(copies.back().first + 1));
}

// Returns false in every case, so Load can return its result directly.
bool SettingsStore::MoveAside(const std::string& reason) {
    if (!noSaveReason_.empty()) {
        // Another run owns the folder: its own load decides what happens to the file.
        Log::Warning("Settings file '{0}' can not be read ({1}); starting with empty settings.",
                     file_.string(), reason);
        return false;
    }
    std::filesystem::path aside = NextAsideName();
    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    if (ec) {
        Log::Warning(
            "Settings file '{0}' can not be read ({1}) nor moved aside ({2}); starting with empty "
            "settings.",
            file_.string(), reason, ec.message());
        // The file is still in its place, and the rename at the end of a save would replace it.
        StopSaving(fmt::format("saving would overwrite '{0}'", file_.string()));
        return false;
    }
    Log::Warning(
        "Settings file '{0}' can not be read ({1}); moved it to '{2}' and starting with empty settings.",
        file_.string(), reason, aside.string());
    return false;
}

// The request holds until Write has dealt with it; a second reason given before then is ignored.
void SettingsStore::KeepCopyBeforeNextSave(std::string why) {
    if (copyBeforeSave_.empty())
        copyBeforeSave_ = std::move(why);
}

// Builds the document, makes the requested copy, writes the temporary file and renames it. An
// error up to and including the rename leaves the old settings file as it was.
bool SettingsStore::Write(std::string& error) {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        std::visit(
            [&doc, &k = key](const auto& v) {
                // Stored JSON text is parsed again; assigned as it is, it would end up in the file
                // as a quoted string.
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, OtherJson>)
                    doc[k] = nlohmann::json::parse(v.text);
                else
                    doc[k] = v;
            },
            value);
    }
    const std::string text = doc.dump(2) + "\n";

    std::error_code ec;
    std::filesystem::create_directories(directory_, ec);
    if (!copyBeforeSave_.empty() && std::filesystem::exists(file_, ec)) {
        std::filesystem::path aside = NextAsideName();
        std::filesystem::copy_file(file_, aside, ec);
        // Without the copy nothing is written, and the reason stays set, so the next try attempts
        // the copy again.
        if (ec) {
            error = fmt::format("can not keep a copy of '{0}' as '{1}': {2}", file_.string(), aside.string(),
                                ec.message());
            return false;
        }
        Log::Warning("Kept a copy of '{0}' as '{1}' ({2}).", file_.string(), aside.string(), copyBeforeSave_);
    }
    // Cleared before the write, so retries after a failed write do not make a further copy each
    // time.
    copyBeforeSave_.clear();
    std::filesystem::path temp;
    if (!WriteTemporary(file_, text, write_, temp, error))
        return false;
    // An optional hook that runs when the temporary file is complete but the old settings file is
    // still in place.
    if (beforeCommit_)
        beforeCommit_();
    // The rename swaps the files in one step, so a reader finds either the old content or the new,
    // never a mixture.
    std::filesystem::rename(temp, file_, ec);
    if (ec) {
        // The message is built before the removal below reuses ec.
        error = fmt::format("can not replace '{0}': {1}", file_.string(), ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    SyncDirectory(directory_);
    return true;
}

// Writes even if nothing changed and without regard to the retry pause; SaveIfDirty checks both.
// After a failure dirty_ keeps its value, so pending changes are tried again.
bool SettingsStore::Save() {
    if (!noSaveReason_.empty())
        return false;
    std::string error;
    if (!Write(error)) {
        ++failures_;
        // The pause doubles with each failure in a row: 1, 2, 4, then 8 times the first pause, up
        // to the maximum. Capping the exponent at 20 keeps the shift in range however many tries
        // fail.
        const auto pause = std::min<std::chrono::milliseconds>(
            kFirstRetryPause * (1LL << std::min(failures_ - 1, 20)), kMaxRetryPause);
        retryAt_ = clock_() + pause;
        // Only the first failure in a row is logged as an error, so repeated tries do not flood
        // the log.
        if (failures_ == 1)
            Log::Error(
                "Settings are not saved: {0}. Trying again after growing pauses; the old file is kept.",
                error);
        else
            Log::Debug("Settings are still not saved ({0} tries): {1}", failures_, error);
        return false;
    }
    if (failures_ > 0)
        Log::Info("Settings are saved again after {0} failed tries.", failures_);
    failures_ = 0;
    dirty_ = false;
    return true;
}

// True means nothing is left to write. During a retry pause it returns false without touching the
// disk, so it can be called often.
bool SettingsStore::SaveIfDirty() {
    if (!dirty_)
        return true;
    if (!noSaveReason_.empty() || (failures_ > 0 && clock_() < retryAt_))
        return false;
    return Save();
}

// Removing a key that is not there does not mark the store dirty, so it causes no write.
bool SettingsStore::RemoveSetting(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end())
        return false;
    values_.erase(it);
    dirty_ = true;
    return true;
}

void SettingsStore::RemoveAllSettings() {
    if (values_.empty())
        return;
    values_.clear();
    dirty_ = true;
}

// Marks the store dirty even when the new value equals the old one. The trace entry names the key
// but not the value.
void SettingsStore::Set(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
    dirty_ = true;
    nlohmann::json fields;
    fields["key"] = key;
    engine::Trace::Write("save", fields);
}

// No conversion takes place: a stored 1 or "true" gives the fallback.
bool SettingsStore::GetBool(std::string_view key, bool fallback) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return fallback;
    if (const bool* b = std::get_if<bool>(&it->second))
        return *b;
    return fallback;
}

int SettingsStore::GetInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return fallback;
    // An integer outside the range of int, such as 3000000000, gives the fallback instead of a
    // truncated number. So does a stored 2.0, which is a double.
    if (const std::int64_t* i = std::get_if<std::int64_t>(&it->second)) {
        if (*i >= std::numeric_limits<int>::min() && *i <= std::numeric_limits<int>::max())
            return static_cast<int>(*i);
    }
    return fallback;
}

float SettingsStore::GetFloat(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return fallback;
    if (const double* d = std::get_if<double>(&it->second))
        return static_cast<float>(*d);
    // A number written in the file without a decimal point, such as 2, is loaded as an integer, so
    // that type is accepted too.
    if (const std::int64_t* i = std::get_if<std::int64_t>(&it->second))
        return static_cast<float>(*i);
    return fallback;
}

std::string SettingsStore::GetString(std::string_view key, std::string fallback) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return fallback;
    if (const std::string* s = std::get_if<std::string>(&it->second))
        return *s;
    return fallback;
}

void SettingsStore::SetBool(std::string_view key, bool value) {
    Set(key, value);
}
void SettingsStore::SetInt(std::string_view key, int value) {
    Set(key, static_cast<std::int64_t>(value));
}
void SettingsStore::SetFloat(std::string_view key, float value) {
    // JSON has no form for NaN or infinity; the library would write null. The previous value of
    // the key stays.
    if (!std::isfinite(value)) {
        Log::Warning("Setting '{0}' is not saved: {1} is not a finite number.", key, value);
        return;
    }
    Set(key, static_cast<double>(value));
}
void SettingsStore::SetString(std::string_view key, std::string value) {
    Set(key, std::move(value));
}

// Objects are held as JSON text in a string setting, so any string is returned here unchecked. A
// real JSON object in the file is kept as another type and gives no value.
std::optional<std::string> SettingsStore::GetObject(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return std::nullopt;
    if (const std::string* s = std::get_if<std::string>(&it->second))
        return *s;
    return std::nullopt;
}

// Returns string literals, so the view stays valid after the setting changes or goes.
std::string_view SettingsStore::KindOf(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return "nothing";
    const Value& value = it->second;
    if (std::holds_alternative<bool>(value))
        return "a bool";
    if (std::holds_alternative<std::int64_t>(value))
        return "an integer";
    if (std::holds_alternative<double>(value))
        return "a number";
    if (std::holds_alternative<std::string>(value))
        return "a string";
    // The four other types are ruled out by now. The text came from dump, which puts no space in
    // front, so its first character tells the kind.
    const std::string& text = std::get<OtherJson>(value).text;
    if (text.starts_with('{'))
        return "a JSON object";
    if (text.starts_with('['))
        return "a JSON array";
    // The rest are null and integers too large for 64 bits.
    return text == "null" ? "null" : "a number";
}

bool SettingsStore::SetObject(std::string_view key, std::string_view jsonText) {
    // Only checks the syntax, so a bare number or array passes as well. The text is stored as a
    // string, which is where GetObject looks for it.
    if (!nlohmann::json::accept(jsonText)) {
        Log::Warning("Setting '{0}' is not saved: the object text is not JSON.", key);
        return false;
    }
    Set(key, std::string(jsonText));
    return true;
}

}  // namespace framework
