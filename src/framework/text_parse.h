#pragma once
// Strict reads of the numbers and bools that content text holds (data table columns, config values,
// survivor positions): the whole text must be the value, apart from surrounding spaces and tabs.

#include <cstdint>
#include <optional>
#include <string_view>

namespace framework {

/// A decimal integer that fits in 32 bits, with an optional leading "+" or "-".
std::optional<std::int32_t> ParseInt32(std::string_view text);
/// A finite decimal number with "." as the separator, an optional leading "+" or "-" and an
/// optional exponent ("1.5e3").
std::optional<float> ParseFloat(std::string_view text);
/// "true" or "false", letter case ignored.
std::optional<bool> ParseBool(std::string_view text);

}  // namespace framework
