/*
 * Keeps one map of strings that successive dictionary loads add to, and looks texts up in it.
 * Loading builds a path from the current language, reads the text and hands it to the key-value
 * parser; lookups and formatting both go through GetRawString. Bad files, missing keys and
 * misfitting arguments end in a log entry or a fallback text rather than an exception.
 */
#include "framework/localization.h"

#include "engine/core/content_root.h"
#include "framework/log.h"

namespace framework {

Localization::Localization(const engine::ContentRoot& content) : content_(content) {}

std::string Localization::DictionaryPath(std::string_view language, std::string_view name,
                                         std::string_view kind) {
    return fmt::format("Assets/GameMain/Localization/{0}/Dictionaries/{1}.{2}", language, name, kind);
}

std::string Localization::MissingKeyText(std::string_view key) {
    return fmt::format("<missing:{0}>", key);
}

bool Localization::LoadDictionary(std::string_view name, std::string_view kind) {
    // The language only picks the folder. Strings loaded earlier stay, so loading the same keys in
    // another language fails as repeats unless RemoveAllRawStrings is called first.
    std::string path = DictionaryPath(language_, name, kind);
    std::string text;
    try {
        text = content_.ReadText(path);
    } catch (const std::exception& e) {
        Log::Error("Can not load dictionary '{0}': {1}", name, e.what());
        return false;
    }
    return ParseDictionary(text, path);
}

bool Localization::ParseDictionary(std::string_view text, std::string_view file) {
    std::string error;
    // Parsing straight into the live map is fine because the parser changes it only on success.
    if (!ParseKeyValueText(text, file, strings_, error)) {
        Log::Error("Dictionary is not loaded: {0}", error);
        return false;
    }
    return true;
}

// The pointer leads into the map: it outlasts later additions but not the removal of its entry.
const std::string* Localization::GetRawString(std::string_view key) const {
    auto it = strings_.find(key);
    return it == strings_.end() ? nullptr : &it->second;
}

bool Localization::AddRawString(std::string_view key, std::string value) {
    if (HasRawString(key))
        return false;
    strings_.emplace(std::string(key), std::move(value));
    return true;
}

bool Localization::RemoveRawString(std::string_view key) {
    auto it = strings_.find(key);
    if (it == strings_.end())
        return false;
    strings_.erase(it);
    return true;
}

std::string Localization::GetString(std::string_view key) const {
    const std::string* raw = GetRawString(key);
    return raw ? *raw : MissingKeyText(key);
}

std::string Localization::Format(std::string_view key,
                                 const fmt::dynamic_format_arg_store<fmt::format_context>& args) const {
    const std::string* raw = GetRawString(key);
    if (!raw)
        return MissingKeyText(key);
    // The text comes from a data file, so its placeholders are checked only here: "{0} of {1}"
    // with one argument throws, and the caller gets "{0} of {1}" back.
    try {
        return fmt::vformat(*raw, args);
    } catch (const fmt::format_error& e) {
        Log::Warning("Can not format string '{0}' of key '{1}': {2}", *raw, key, e.what());
        return *raw;
    }
}

}  // namespace framework
