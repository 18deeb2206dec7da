/*
 * Splits a tab-separated line into columns on demand and converts them to typed values, throwing
 * when a column is missing or does not parse. The typed readers go through Raw, which keeps its
 * scan position between calls, so ascending reads continue from the last column and only a step
 * back rescans from the start.
 */
#include "framework/text_columns.h"

#include <algorithm>

#include "framework/error.h"
#include "framework/text_parse.h"

namespace framework {
namespace {

std::string_view StripQuotes(std::string_view s) {
    while (!s.empty() && s.front() == '"')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == '"')
        s.remove_suffix(1);
    return s;
}

}  // namespace

int TextColumns::Count() const {
    return static_cast<int>(std::count(line_.begin(), line_.end(), '\t')) + 1;
}

TextColumns::TextColumns(std::string_view line) : line_(line) {
    Rewind();
}

void TextColumns::Rewind() const {
    scanColumn_ = 0;
    scanStart_ = 0;
    scanEnd_ = line_.find('\t');
}

std::string_view TextColumns::Raw(int index) const {
    if (index < scanColumn_)
        Rewind();
    // In a line of a, "b" and c, index 1 moves the start to 2 and the end to 5, and the quotes are
    // stripped from those 3 characters. A negative index skips the loop and throws below.
    while (scanColumn_ < index && scanEnd_ != std::string_view::npos) {
        scanStart_ = scanEnd_ + 1;
        scanEnd_ = line_.find('\t', scanStart_);
        ++scanColumn_;
    }
    if (index != scanColumn_)
        throw Error::Format("Column {0} is missing: the row has {1} columns.", index, Count());
    std::size_t length = scanEnd_ == std::string_view::npos ? scanEnd_ : scanEnd_ - scanStart_;
    return StripQuotes(line_.substr(scanStart_, length));
}

std::int32_t TextColumns::Int(int index) const {
    std::string_view raw = Raw(index);
    if (std::optional<std::int32_t> value = ParseInt32(raw))
        return *value;
    throw Error::Format("Column {0} value '{1}' is not an integer.", index, raw);
}

float TextColumns::Float(int index) const {
    std::string_view raw = Raw(index);
    if (std::optional<float> value = ParseFloat(raw))
        return *value;
    throw Error::Format("Column {0} value '{1}' is not a number.", index, raw);
}

bool TextColumns::Bool(int index) const {
    std::string_view raw = Raw(index);
    if (std::optional<bool> value = ParseBool(raw))
        return *value;
    throw Error::Format("Column {0} value '{1}' is not True or False.", index, raw);
}

int TextColumns::NextColumn() {
    // Column 2 is passed over: starting from 0, the calls give 0, 1, 3, 4.
    const int column = nextRead_;
    nextRead_ = column == 1 ? 3 : column + 1;
    return column;
}

}  // namespace framework
