#pragma once
// The size of the screen in pixels, as the camera conversions and the UI canvas see it. The renderer
// in use sets it (the window's drawable size, or the headless size); 1080 x 1920 until then.

namespace engine {

class Screen {
public:
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;

    static int width() { return width_; }
    static int height() { return height_; }
    /// Sizes below one pixel are raised to one.
    static void SetSize(int width, int height);

private:
    static inline int width_ = kDefaultWidth;
    static inline int height_ = kDefaultHeight;
};

}  // namespace engine
