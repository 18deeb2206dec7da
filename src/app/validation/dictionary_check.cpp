/*
 * Checks that each language's dictionary has the keys the game uses. The languages are taken from
 * the paths of the dictionary files, and the keys are gathered once, from the labels of the forms
 * and from two names used in code. Each dictionary is then loaded on its own and asked for each
 * key. The file walk has to run first, because the report it fills tells which forms do not load
 * and must be skipped here.
 */
#include <fmt/format.h>

#include <map>
#include <string>

#include "app/validation/content_checks.h"
#include "app/validation/log_collector.h"
#include "app/validation/scratch_copy.h"
#include "app/validation/validation_context.h"
#include "engine/core/content_root.h"
#include "engine/core/game_object.h"
#include "framework/localization.h"
#include "framework/ui_text_labels.h"
#include "game/data/content_names.h"

namespace app::validation {
namespace {

namespace names = ZorSpace::ContentNames;

constexpr std::string_view kDictionary = "Default";
// Has no slash at the end; the code that cuts this prefix off a path skips one character more for
// it.
constexpr std::string_view kLocalization = "Assets/GameMain/Localization";

// A label's text is a dictionary key when it is written like one ("Home.Start"): words joined by
// dots, no spaces. Any other text ("0", "x2") is shown as written.
bool LooksLikeKey(std::string_view text) {
    // Judges by shape alone: "Home.Start" is a key and "1.5" is not, since it starts with a digit,
    // but "v1.5" would be taken for one.
    if (text.empty() || text.find('.') == std::string_view::npos || text.front() == '.' || text.back() == '.')
        return false;
    // The cast matters because isalpha and isalnum are undefined for negative values, which bytes
    // outside ASCII can have where char is signed.
    if (!std::isalpha(static_cast<unsigned char>(text.front())))
        return false;
    for (char c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.')
            return false;
    }
    return text.find("..") == std::string_view::npos;
}

// Every key the forms' labels name, with where the first use is, and the keys the code fills in.
std::map<std::string, std::string> KeysInUse(ValidationContext& context) {
    // Maps each key to its first user. emplace leaves an existing entry alone, so a key named by
    // both the code and a label is credited to the code, which is entered first.
    std::map<std::string, std::string> keys;
    for (std::string_view key : {names::kHomeLevelKey, names::kHomeGunSpeedKey})
        keys.emplace(key, "the home form's code");
    std::vector<std::string> forms;
    try {
        forms = context.content.List("Assets/GameMain/UI", ".json");
    } catch (const engine::ContentError&) {
        // The keys entered so far are still returned, so the dictionaries are checked for those at
        // least.
        return keys;  // reported by the file walk
    }
    const framework::UiTextLabels labels;
    for (const std::string& form : forms) {
        if (context.report.LoadFailed(form))
            continue;
        ScratchCopy copy(context, form);
        for (engine::GameObject* root : copy.roots()) {
            labels.ForEachLabel(*root, [&](engine::Component& label) {
                const std::string text = labels.GetText(label);
                if (LooksLikeKey(text))
                    keys.emplace(text, form + ": " + NodePath(label.transform()));
            });
        }
    }
    return keys;
}

}  // namespace

void CheckDictionaries(ValidationContext& context) {
    std::vector<std::string> languages;
    try {
        for (const std::string& file : context.content.List(kLocalization, ".txt")) {
            // Assets/GameMain/Localization/{language}/Dictionaries/Default.txt
            const std::string rest = file.substr(kLocalization.size() + 1);
            // For a folder named "English" the rest is "English/Dictionaries/Default.txt": the
            // slash is at 7, the tail matches, and "English" is kept. Files with other names or at
            // other depths are ignored.
            const std::size_t slash = rest.find('/');
            if (slash != std::string::npos &&
                rest.substr(slash) == fmt::format("/Dictionaries/{}.txt", kDictionary))
                languages.push_back(rest.substr(0, slash));
        }
    } catch (const engine::ContentError& e) {
        context.report.Fault(std::string(kLocalization), "", e.what());
        return;
    }
    const std::string fallback = framework::Localization::kDefaultLanguage;
    // A missing default dictionary is a fault of its own, but the languages that were found are
    // still checked.
    if (std::find(languages.begin(), languages.end(), fallback) == languages.end()) {
        context.report.Fault(framework::Localization::DictionaryPath(fallback, kDictionary, "txt"), "",
                             "missing: the default language's dictionary is needed");
    }
    const std::map<std::string, std::string> keys = KeysInUse(context);
    for (const std::string& language : languages) {
        const std::string file = framework::Localization::DictionaryPath(language, kDictionary, "txt");
        context.report.Checked(file);
        // A fresh object for each language keeps the keys of one dictionary from hiding gaps in
        // the next.
        framework::Localization dictionary(context.content);
        dictionary.SetLanguage(language);
        {
            LogCollector log;
            if (!dictionary.LoadDictionary(kDictionary)) {
                context.report.Fault(
                    file, "",
                    log.messages().empty() ? "the dictionary does not load" : log.messages().back());
                // Goes on to the next language, so a dictionary that fails to load gives one fault
                // and not one for each key.
                continue;
            }
        }
        for (const auto& [key, user] : keys) {
            if (!dictionary.HasRawString(key))
                context.report.Fault(file, "", fmt::format("no key '{}' (used by {})", key, user));
        }
    }
}

}  // namespace app::validation
