/*
 * Stores the shared screen size, keeping both sides above zero.
 */
#include "engine/ui/screen.h"

#include <algorithm>

namespace engine {

void Screen::SetSize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

}  // namespace engine
