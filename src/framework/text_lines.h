#pragma once
// Cuts content text into numbered lines at CR, LF or CR LF (a leading UTF-8 byte-order mark is
// dropped), for the line-based content files: data tables, config and dictionaries.

#include <string_view>
#include <vector>

namespace framework {

struct TextLine {
    std::string_view text;
    int number = 0;  // from 1, as an editor counts
};

std::vector<TextLine> SplitLines(std::string_view text);

/// The line with surrounding spaces and tabs removed.
std::string_view TrimSpaces(std::string_view text);

}  // namespace framework
