#pragma once
// The headless backend: a fixed screen size and no drawing. It reports the draw calls the OpenGL
// backend would make for the same frame.

#include "engine/render/render_backend.h"

namespace engine {

class NullBackend : public RenderBackend {
public:
    NullBackend(int width, int height) : width_(width), height_(height) {}
    const char* name() const override { return "null"; }
    void DrawableSize(int& width, int& height) const override {
        width = width_;
        height = height_;
    }
    int Draw(const FrameData& frame) override;

private:
    int width_, height_;
};

}  // namespace engine
