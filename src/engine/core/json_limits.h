#pragma once
// Limits on the JSON the game reads from files it does not control (content, saves, scripts). The
// readers walk nested values recursively, and a parsed value takes far more memory than its text:
// these bounds keep a hostile file from overflowing the stack or filling memory. The game's own
// files nest about a dozen levels and hold a few thousand values.

#include <cstddef>
#include <string_view>

namespace engine {

inline constexpr int kMaxJsonDepth = 128;
inline constexpr std::size_t kMaxJsonValues = std::size_t{1} << 20;

/// How deeply the text's arrays and objects nest (brackets inside strings do not count), counted up to
/// `limit` + 1 at most, so a caller can refuse deeper text before parsing it.
int JsonNestingDepth(std::string_view text, int limit = kMaxJsonDepth);

}  // namespace engine
