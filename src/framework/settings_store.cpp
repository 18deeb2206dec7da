#include "framework/settings_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <type_traits>

#include "engine/core/trace.h"
#include "framework/log.h"

namespace framework {
namespace {

// Writes all of `data` to a new file and flushes it to the disk.
bool WriteDurably(const std::filesystem::path& path, const std::string& data, std::string& error) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = std::strerror(errno);
            ::close(fd);
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        error = std::strerror(errno);
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

bool FitsInt64(const nlohmann::json& v) {
    return !v.is_number_unsigned() ||
           v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
}

void SyncDirectory(const std::filesystem::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path saveDirectory, std::string fileName)
    : directory_(std::move(saveDirectory)), file_(directory_ / fileName) {}

bool SettingsStore::Load() {
    values_.clear();
    dirty_ = false;
    saveBlocked_ = false;
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec))
        return !ec;
    std::ifstream in(file_, std::ios::binary);
    std::stringstream ss;
    if (in)
        ss << in.rdbuf();
    if (!in || in.bad())
        return MoveAside("it can not be opened");
    nlohmann::json doc = nlohmann::json::parse(ss.str(), nullptr, false);
    if (doc.is_discarded())
        return MoveAside("it is not valid JSON");
    if (!doc.is_object())
        return MoveAside("it is not a JSON object");
    std::map<std::string, Value, std::less<>> loaded;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const auto& v = it.value();
        if (v.is_boolean())
            loaded.emplace(it.key(), v.get<bool>());
        else if (v.is_number_integer() && FitsInt64(v))
            loaded.emplace(it.key(), v.get<std::int64_t>());
        else if (v.is_number_float())
            loaded.emplace(it.key(), v.get<double>());
        else if (v.is_string())
            loaded.emplace(it.key(), v.get<std::string>());
        else
            loaded.emplace(it.key(), OtherJson{v.dump()});
    }
    values_ = std::move(loaded);
    return true;
}

bool SettingsStore::MoveAside(const std::string& reason) {
    std::filesystem::path aside = file_;
    aside += ".unreadable";
    std::error_code ec;
    for (int n = 1; std::filesystem::exists(aside, ec) && n < 1000; ++n) {
        aside = file_;
        aside += ".unreadable." + std::to_string(n);
    }
    std::filesystem::rename(file_, aside, ec);
    if (ec) {
        saveBlocked_ = true;
        Log::Warning(
            "Settings file '{0}' can not be read ({1}) nor moved aside ({2}); starting with empty settings "
            "and not saving over it.",
            file_.string(), reason, ec.message());
        return false;
    }
    Log::Warning(
        "Settings file '{0}' can not be read ({1}); moved it to '{2}' and starting with empty settings.",
        file_.string(), reason, aside.string());
    return false;
}

bool SettingsStore::Save() {
    if (saveBlocked_) {
        Log::Error("Settings are not saved: '{0}' could not be moved aside and would be overwritten.",
                   file_.string());
        return false;
    }
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        std::visit(
            [&doc, &k = key](const auto& v) {
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, OtherJson>)
                    doc[k] = nlohmann::json::parse(v.text);
                else
                    doc[k] = v;
            },
            value);
    }
    std::string text = doc.dump(2) + "\n";

    std::error_code ec;
    std::filesystem::create_directories(directory_, ec);
    std::filesystem::path temp = file_;
    temp += ".tmp";
    std::string error;
    if (!WriteDurably(temp, text, error)) {
        Log::Error("Settings are not saved: can not write '{0}': {1}", temp.string(), error);
        return false;
    }
    if (beforeCommit_)
        beforeCommit_();
    std::filesystem::rename(temp, file_, ec);
    if (ec) {
        Log::Error("Settings are not saved: can not replace '{0}': {1}", file_.string(), ec.message());
        return false;
    }
    SyncDirectory(directory_);
    dirty_ = false;
    return true;
}

bool SettingsStore::SaveIfDirty() {
    return dirty_ ? Save() : true;
}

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
    if (!std::isfinite(value)) {
        Log::Warning("Setting '{0}' is not saved: {1} is not a finite number.", key, value);
        return;
    }
    Set(key, static_cast<double>(value));
}
void SettingsStore::SetString(std::string_view key, std::string value) {
    Set(key, std::move(value));
}

std::optional<std::string> SettingsStore::GetObject(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return std::nullopt;
    if (const std::string* s = std::get_if<std::string>(&it->second))
        return *s;
    return std::nullopt;
}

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
    const std::string& text = std::get<OtherJson>(value).text;
    if (text.starts_with('{'))
        return "a JSON object";
    if (text.starts_with('['))
        return "a JSON array";
    // The rest are null and integers too large for 64 bits.
    return text == "null" ? "null" : "a number";
}

bool SettingsStore::SetObject(std::string_view key, std::string_view jsonText) {
    if (!nlohmann::json::accept(jsonText)) {
        Log::Warning("Setting '{0}' is not saved: the object text is not JSON.", key);
        return false;
    }
    Set(key, std::string(jsonText));
    return true;
}

}  // namespace framework
