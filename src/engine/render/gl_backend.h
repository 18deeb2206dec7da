#pragma once
// The OpenGL 3.3 core backend. It draws straight into the window's back buffer (a copy through an
// offscreen framebuffer costs a software rasteriser a full-screen pass a frame); a screenshot after
// the frame was presented draws that frame again and reads it before it is shown. Meshes are drawn
// instanced, one draw call per mesh and texture; shadows and particles one call per blend mode; the
// UI in as few batches as its textures allow. It reads no files: pictures arrive decoded in the frame.

#include <memory>
#include <string>

#include "engine/render/render_backend.h"

namespace engine {

class Window;

class GlBackend : public RenderBackend {
public:
    /// Needs the window's GL context to be current. Null, with `error` set, when it cannot start.
    static std::unique_ptr<GlBackend> Create(Window& window, std::string& error);
    ~GlBackend() override;

    const char* name() const override { return "opengl"; }
    void DrawableSize(int& width, int& height) const override;
    int Draw(const FrameData& frame) override;
    void Present() override;
    bool ReadPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) override;

private:
    struct State;
    explicit GlBackend(Window& window);
    Window& window_;
    std::unique_ptr<State> s_;
};

}  // namespace engine
