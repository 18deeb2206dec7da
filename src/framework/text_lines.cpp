/*
 * Cuts text at its line ends in one pass. The lines are views into the caller's text, so that text
 * must outlive them.
 */
#include "framework/text_lines.h"

namespace framework {

std::vector<TextLine> SplitLines(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    std::vector<TextLine> lines;
    int number = 1;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.push_back({text.substr(start, i - start), number++});
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // A line break at the very end adds no empty line: "a\nb\n" and "a\nb" both give two lines.
    if (start < text.size())
        lines.push_back({text.substr(start), number});
    return lines;
}

std::string_view TrimSpaces(std::string_view text) {
    size_t b = text.find_first_not_of(" \t");
    if (b == std::string_view::npos)
        return {};
    size_t e = text.find_last_not_of(" \t");
    return text.substr(b, e - b + 1);
}

}  // namespace framework
