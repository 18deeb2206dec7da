#include "framework/text_columns.h"

#include <charconv>
#include <cmath>

#include "framework/error.h"
#include "framework/text_lines.h"

namespace framework {
namespace {

std::string_view StripQuotes(std::string_view s) {
    while (!s.empty() && s.front() == '"')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == '"')
        s.remove_suffix(1);
    return s;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

}  // namespace

TextColumns::TextColumns(std::string_view line) {
    size_t start = 0;
    while (true) {
        size_t tab = line.find('\t', start);
        columns_.push_back(
            StripQuotes(line.substr(start, tab == std::string_view::npos ? tab : tab - start)));
        if (tab == std::string_view::npos)
            break;
        start = tab + 1;
    }
}

std::string_view TextColumns::Raw(int index) const {
    if (index < 0 || index >= Count()) {
        throw Error::Format("Column {0} is missing: the row has {1} columns.", index, Count());
    }
    return columns_[static_cast<size_t>(index)];
}

std::int32_t TextColumns::Int(int index) const {
    std::string_view raw = Raw(index);
    std::string_view s = TrimSpaces(raw);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    std::int32_t value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) {
        throw Error::Format("Column {0} value '{1}' is not an integer.", index, raw);
    }
    return value;
}

float TextColumns::Float(int index) const {
    std::string_view raw = Raw(index);
    std::string_view s = TrimSpaces(raw);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    float value = 0.0f;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) {
        throw Error::Format("Column {0} value '{1}' is not a number.", index, raw);
    }
    return value;
}

bool TextColumns::Bool(int index) const {
    std::string_view raw = Raw(index);
    std::string_view s = TrimSpaces(raw);
    if (EqualsNoCase(s, "true"))
        return true;
    if (EqualsNoCase(s, "false"))
        return false;
    throw Error::Format("Column {0} value '{1}' is not True or False.", index, raw);
}

}  // namespace framework
