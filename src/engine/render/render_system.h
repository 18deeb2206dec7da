#pragma once
// The renderer the game talks to, with a window (OpenGL) or headless (null) behind one interface.
// Register it as a world service, add RenderFrame to the engine's render stage, and it draws the
// main camera's view, the shadows, particles, trails and the UI every frame. F3 toggles the
// frame-time overlay; F12
// writes a screenshot into the screenshot folder.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/frame_builder.h"
#include "engine/render/frame_data.h"
#include "engine/render/frame_overlay.h"
#include "engine/render/render_backend.h"

namespace engine {

class Window;
class World;

class RenderSystem {
public:
    /// Headless: nothing is drawn; the screen is `width` x `height` for the camera and the UI.
    static std::unique_ptr<RenderSystem> CreateNull(int width = 1080, int height = 1920);
    /// OpenGL in an open window. Null, with `error` set, when OpenGL 3.3 cannot start. The window must
    /// outlive the render system.
    static std::unique_ptr<RenderSystem> CreateGl(Window& window, std::string& error);
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    /// Makes this the world's RenderSystem service.
    void Attach(World& world);
    /// Builds and draws one frame of `world`, then shows it (the Stage::Render hook).
    void RenderFrame(World& world);
    /// The first half of RenderFrame: builds the frame and hands it to the backend, without showing it.
    void DrawFrame(World& world);
    /// The second half: shows the drawn frame (waits for the GPU with a window).
    void Present() { backend_->Present(); }
    /// While held, RenderFrame draws (so screenshots work) but shows nothing: the window keeps its
    /// last picture, or none, until the screen worth showing is ready.
    void HoldPresents(bool hold) { holdPresents_ = hold; }
    bool presentsHeld() const { return holdPresents_; }
    /// A function for engine.AddHook(Stage::Render, ...) that renders `world` each frame.
    std::function<void()> Hook(World& world);

    /// Writes the last frame to a PNG. False (logged) when headless or the file cannot be written.
    bool Screenshot(const std::string& path);
    /// The last frame as RGBA rows from the top; false when headless or nothing was drawn yet.
    bool ReadPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) {
        return backend_->ReadPixels(width, height, rgba);
    }
    /// Where F12 screenshots go ("" turns F12 off).
    void SetScreenshotFolder(std::string folder) { screenshotFolder_ = std::move(folder); }

    bool headless() const { return headless_; }
    const char* backendName() const { return backend_->name(); }
    bool overlayVisible() const { return overlay_.has_value(); }
    /// The overlay while it is shown, else null.
    const FrameOverlay* overlay() const { return overlay_ ? &*overlay_ : nullptr; }
    void SetOverlayVisible(bool visible);
    const RenderStats& stats() const { return stats_; }
    const FrameData& lastFrame() const { return frame_; }

private:
    RenderSystem(std::unique_ptr<RenderBackend> backend, bool headless);
    void ScreenshotIntoFolder();

    std::unique_ptr<RenderBackend> backend_;
    bool headless_;
    FrameBuilder builder_;
    FrameData frame_;
    RenderStats stats_;
    std::optional<FrameOverlay> overlay_;
    std::string screenshotFolder_;
    bool holdPresents_ = false;
};

}  // namespace engine
