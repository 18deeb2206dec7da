/*
 * Parses "Key = Value" lines into a map of its own and merges that into the caller's map only
 * after the last line has passed. Each line is trimmed, split and unescaped in turn, and the first
 * bad one ends the parse with its file and line number in the error.
 */
#include "framework/key_value_text.h"

#include <fmt/format.h>

#include "framework/text_lines.h"

namespace framework {
namespace {

// Reads an escape as a pair, so a doubled backslash followed by 'n' gives one backslash and the
// letter n, not a line break.
bool Unescape(std::string_view value, std::string& out, std::string& what) {
    out.clear();
    for (size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        if (i + 1 == value.size()) {
            what = "a value may not end with a lone backslash (write \\\\ for one)";
            return false;
        }
        char n = value[++i];
        if (n == 'n')
            out += '\n';
        else if (n == 't')
            out += '\t';
        else if (n == '\\')
            out += '\\';
        else {
            what = fmt::format("unknown escape '\\{}' (use \\n, \\t or \\\\)", n);
            return false;
        }
    }
    return true;
}

}  // namespace

bool ParseKeyValueText(std::string_view text, std::string_view file, KeyValueMap& out, std::string& error) {
    KeyValueMap parsed;
    for (const TextLine& line : SplitLines(text)) {
        std::string_view body = TrimSpaces(line.text);
        if (body.empty() || body.front() == '#')
            continue;
        // Only the first '=' splits: "a = b=c" gives key "a" and value "b=c".
        size_t eq = body.find('=');
        if (eq == std::string_view::npos) {
            error = fmt::format("{}:{}: expected 'Key = Value', got '{}'", file, line.number, line.text);
            return false;
        }
        std::string_view key = TrimSpaces(body.substr(0, eq));
        if (key.empty()) {
            error = fmt::format("{}:{}: the key before '=' is empty", file, line.number);
            return false;
        }
        std::string value;
        std::string what;
        // Trimmed before unescaping, so a "\n" or "\t" written at either end of the value
        // survives.
        if (!Unescape(TrimSpaces(body.substr(eq + 1)), value, what)) {
            error = fmt::format("{}:{}: {}", file, line.number, what);
            return false;
        }
        if (parsed.count(key) || out.count(key)) {
            error = fmt::format("{}:{}: the key '{}' is repeated", file, line.number, key);
            return false;
        }
        parsed.emplace(std::string(key), std::move(value));
    }
    // No key is in both maps by now, so merge moves every entry across and leaves none behind.
    out.merge(parsed);
    return true;
}

}  // namespace framework
