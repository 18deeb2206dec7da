/*
 * Turns content text into numbers and bools, with nullopt for anything that is not wholly one
 * value. Both number parsers run NumberText and then FromChars, while the bool parser trims and
 * compares letters itself. The locale has no influence, since std::from_chars ignores it.
 */
#include "framework/text_parse.h"

#include <charconv>
#include <cmath>

#include "framework/text_lines.h"

namespace framework {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text) {
    // Looking at the two ends first spares text without outer blanks the searches in TrimSpaces.
    if (!text.empty() && (IsBlank(text.front()) || IsBlank(text.back())))
        return TrimSpaces(text);
    return text;
}

// The number's text without surrounding blanks and without a leading "+", which std::from_chars
// does not take; a sign after the "+" is refused.
std::string_view NumberText(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // Without this check "+-5" would lose its plus and parse as -5.
        if (!text.empty() && (text.front() == '+' || text.front() == '-'))
            return {};
    }
    return text;
}

template <typename T>
std::optional<T> FromChars(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [stop, ec] = std::from_chars(text.data(), end, value);
    // Comparing stop with end refuses "12a", of which from_chars reads just the 12; a number out
    // of range fails through ec.
    if (text.empty() || ec != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

bool EqualsNoCase(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[i])
            return false;
    }
    return true;
}

}  // namespace

std::optional<std::int32_t> ParseInt32(std::string_view text) {
    return FromChars<std::int32_t>(NumberText(text));
}

std::optional<float> ParseFloat(std::string_view text) {
    std::optional<float> value = FromChars<float>(NumberText(text));
    // from_chars also takes "inf" and "nan", which are refused here.
    if (value && !std::isfinite(*value))
        return std::nullopt;
    return value;
}

std::optional<bool> ParseBool(std::string_view text) {
    text = Trim(text);
    if (EqualsNoCase(text, "true"))
        return true;
    if (EqualsNoCase(text, "false"))
        return false;
    return std::nullopt;
}

}  // namespace framework
