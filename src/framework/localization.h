#pragma once
// The localisation dictionary: strings by key for the current language, loaded from
// "Assets/GameMain/Localization/{0}/Dictionaries/{1}.{2}" (language, dictionary, file kind) in
// the "Key = Value" form (see key_value_text.h). GetString formats {0}-style arguments (numbers as
// general_number.h shows them); a missing key gives a visible missing-key text instead of an empty label.

#include <fmt/args.h>
#include <fmt/format.h>

#include <string>
#include <string_view>

#include "framework/general_number.h"
#include "framework/key_value_text.h"

namespace engine {
class ContentRoot;
}

namespace framework {

class Localization {
public:
    static constexpr const char* kDefaultLanguage = "English";

    explicit Localization(const engine::ContentRoot& content);

    static std::string DictionaryPath(std::string_view language, std::string_view name,
                                      std::string_view kind);
    /// What GetString returns for a key the dictionary lacks.
    static std::string MissingKeyText(std::string_view key);

    const std::string& Language() const { return language_; }
    /// Later dictionary loads read this language's folder.
    void SetLanguage(std::string language) { language_ = std::move(language); }

    /// Loads a dictionary of the current language and adds its strings. Returns false (logged with
    /// file and line) when the file is missing or bad or repeats a key; nothing of it is kept then.
    bool LoadDictionary(std::string_view name, std::string_view kind = "txt");
    bool ParseDictionary(std::string_view text, std::string_view file);

    bool HasRawString(std::string_view key) const { return strings_.count(key) != 0; }
    /// The dictionary's string as written, or nullptr.
    const std::string* GetRawString(std::string_view key) const;
    bool AddRawString(std::string_view key, std::string value);
    bool RemoveRawString(std::string_view key);
    void RemoveAllRawStrings() { strings_.clear(); }
    int Count() const { return static_cast<int>(strings_.size()); }

    /// The string for the key, unformatted (braces stay as written).
    std::string GetString(std::string_view key) const;
    /// The string with {0}, {1}, ... replaced by the arguments. A string whose placeholders do not
    /// fit the arguments is returned as written, with a warning.
    template <typename Arg, typename... Args>
    std::string GetString(std::string_view key, const Arg& first, const Args&... rest) const {
        fmt::dynamic_format_arg_store<fmt::format_context> store;
        store.push_back(Shown(first));
        (store.push_back(Shown(rest)), ...);
        return Format(key, store);
    }

private:
    std::string Format(std::string_view key,
                       const fmt::dynamic_format_arg_store<fmt::format_context>& args) const;

    const engine::ContentRoot& content_;
    std::string language_ = kDefaultLanguage;
    KeyValueMap strings_;
};

}  // namespace framework
