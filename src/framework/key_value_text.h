#pragma once
// The "Key = Value" text form shared by the config file and the dictionaries: one entry per line,
// "#" lines and blank lines skipped, spaces around key and value dropped; in values "\n" is a line
// break and "\\" a backslash. A repeated key or a line without "=" is an error naming file and line.

#include <map>
#include <string>
#include <string_view>

namespace framework {

using KeyValueMap = std::map<std::string, std::string, std::less<>>;

/// Parses `text` into `out` (only on success). On failure returns false and sets `error` to
/// "file:line: what". Keys already in `out` count as repeats.
bool ParseKeyValueText(std::string_view text, std::string_view file, KeyValueMap& out, std::string& error);

}  // namespace framework
