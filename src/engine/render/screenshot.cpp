/*
 * Checks the buffer's size, then hands it to stb_image_write as tightly packed four-byte pixels.
 */
#include "engine/render/screenshot.h"

#include <stb_image_write.h>

namespace engine {

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error) {
    // A 2 x 3 picture needs at least 24 bytes; extra bytes are ignored.
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        error = "no picture to write";
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace engine
