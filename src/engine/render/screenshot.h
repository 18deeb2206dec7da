#pragma once
// Writes pictures to PNG files.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Writes RGBA rows (top row first) to a PNG file; false, with `error` set, when it cannot.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error);

}  // namespace engine
