#pragma once
// A quick reader for well-formed JSON text: it builds the same value the library's parser builds, a few
// times faster. It reports no errors: on anything it does not take it gives up, and the library's
// parser (which says what is wrong and where) reads the text instead.

#include <nlohmann/json_fwd.hpp>

#include <string_view>

namespace engine {

/// Reads `text` into `out` and returns true, or returns false (with `out` unspecified) for text that
/// is malformed, nested deeper than `maxDepth`, or holds a number the library reads another way (an
/// integer beyond 64 bits, a number that under- or overflows a double).
bool ReadJson(std::string_view text, nlohmann::json& out, int maxDepth);

}  // namespace engine
