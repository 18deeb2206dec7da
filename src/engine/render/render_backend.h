#pragma once
// What draws a built frame: the OpenGL backend with a window, or the null backend for headless runs.

#include <cstdint>
#include <vector>

namespace engine {

struct FrameData;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual const char* name() const = 0;
    /// The size of the picture in pixels now.
    virtual void DrawableSize(int& width, int& height) const = 0;
    /// Draws the frame; returns the number of draw calls made.
    virtual int Draw(const FrameData& frame) = 0;
    /// Shows the drawn frame.
    virtual void Present() {}
    /// The last drawn frame as RGBA rows from the top; false when the backend keeps no picture.
    virtual bool ReadPixels(int& /*width*/, int& /*height*/, std::vector<std::uint8_t>& /*rgba*/) {
        return false;
    }
};

}  // namespace engine
