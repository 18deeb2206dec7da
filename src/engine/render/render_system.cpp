/*
 * Turns a world into a picture each frame. The backend's size is published to Screen, the builder
 * fills frame_, a visible overlay puts its UI into the same frame, and the backend draws the
 * result. Presenting is a separate step, so a drawn frame can be captured or held back first. The
 * counts and timings gathered after the draw are what the overlay shows in the following frame.
 */
#include "engine/render/render_system.h"

#include <fmt/format.h>
#include <ctime>
#include <filesystem>

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/gl_backend.h"
#include "engine/render/null_backend.h"
#include "engine/render/screenshot.h"
#include "engine/ui/screen.h"

namespace engine {
namespace {

double Milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend, bool headless)
    : backend_(std::move(backend)), headless_(headless) {
    builder_.SetDecodeSprites(!headless_);
    int w = 0, h = 0;
    backend_->DrawableSize(w, h);
    // Publishes a size at construction, so code that reads Screen before the first frame already
    // gets the backend's size.
    Screen::SetSize(w, h);
}

RenderSystem::~RenderSystem() = default;

std::unique_ptr<RenderSystem> RenderSystem::CreateNull(int width, int height) {
    return std::unique_ptr<RenderSystem>(
        new RenderSystem(std::make_unique<NullBackend>(width, height), true));
}

std::unique_ptr<RenderSystem> RenderSystem::CreateGl(Window& window, std::string& error) {
    std::unique_ptr<GlBackend> gl = GlBackend::Create(window, error);
    if (!gl)
        return nullptr;
    return std::unique_ptr<RenderSystem>(new RenderSystem(std::move(gl), false));
}

void RenderSystem::Attach(World& world) {
    world.SetService<RenderSystem>(this);
}

std::function<void()> RenderSystem::Hook(World& world) {
    // The function keeps this and a reference to the world, so both must outlive whatever stores
    // it.
    return [this, &world] { RenderFrame(world); };
}

void RenderSystem::SetOverlayVisible(bool visible) {
    // Showing an overlay that is already shown leaves it and its recorded times alone; hiding
    // destroys it, so the next one starts afresh.
    if (visible && !overlay_)
        overlay_.emplace();
    if (!visible)
        overlay_.reset();
}

void RenderSystem::RenderFrame(World& world) {
    DrawFrame(world);
    // After the draw, so the picture is of this frame, and outside the hold check, so it works
    // while presents are held.
    if (Input::GetKeyDown(Key::F12))
        ScreenshotIntoFolder();
    if (!holdPresents_)
        backend_->Present();
}

void RenderSystem::DrawFrame(World& world) {
    auto start = std::chrono::steady_clock::now();
    // Seconds become milliseconds: 0.016 is recorded as 16. This runs before the F3 check, so an
    // overlay opened in this frame gets its first sample in the next.
    if (overlay_)
        overlay_->Record(static_cast<double>(Time::unscaledDeltaTime) * 1000.0);
    if (Input::GetKeyDown(Key::F3))
        SetOverlayVisible(!overlayVisible());

    int w = 0, h = 0;
    backend_->DrawableSize(w, h);
    // Read again each frame, so the frame about to be built has the size of a window that was just
    // resized.
    Screen::SetSize(w, h);
    builder_.Build(world, w, h, Time::time, frame_);
    // stats_ still holds the last frame's numbers here, because it is filled only after the draw.
    if (overlay_)
        overlay_->Build(frame_.ui, w, h, stats_);
    auto built = std::chrono::steady_clock::now();
    int calls = backend_->Draw(frame_);
    auto submitted = std::chrono::steady_clock::now();

    stats_.drawCalls = calls;
    stats_.triangles = frame_.Triangles();
    stats_.instances = 0;
    for (const auto* list : {&frame_.opaque, &frame_.transparent}) {
        // Adds up objects, not batches: two batches with counts 10 and 5 give 15 instances.
        for (const MeshBatch& b : *list)
            stats_.instances += b.count;
    }
    stats_.particles = frame_.Particles();
    stats_.shadows = static_cast<int>(frame_.shadows.quads.size());
    stats_.culled = frame_.culled;
    stats_.uiBatches = static_cast<int>(frame_.ui.batches().size());
    // Build time includes the overlay's own UI. Submit time covers the backend's Draw call, and
    // presenting is in neither.
    stats_.buildMs = Milliseconds(built - start);
    stats_.submitMs = Milliseconds(submitted - built);
}

bool RenderSystem::Screenshot(const std::string& path) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    if (!backend_->ReadPixels(w, h, rgba)) {
        if (headless_)
            Log::Warning("no screenshot in a headless run (nothing is drawn): {} not written", path);
        else
            Log::Warning("no frame drawn yet: screenshot {} not written", path);
        return false;
    }
    std::string error;
    if (!WritePng(path, w, h, rgba, error)) {
        Log::Error("screenshot: {}", error);
        return false;
    }
    Log::Info("screenshot written to {}", path);
    return true;
}

void RenderSystem::ScreenshotIntoFolder() {
    if (screenshotFolder_.empty())
        return;
    namespace fs = std::filesystem;
    std::error_code ec;
    // The error code keeps this from throwing; a folder that cannot be made shows up as the failed
    // write Screenshot logs.
    fs::create_directories(screenshotFolder_, ec);
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &local);
    fs::path path = fs::path(screenshotFolder_) / fmt::format("screenshot-{}.png", stamp);
    // The stamp counts whole seconds, so a second picture within the same second gets the suffix
    // -2 and a third gets -3.
    for (int n = 2; fs::exists(path, ec); ++n)
        path = fs::path(screenshotFolder_) / fmt::format("screenshot-{}-{}.png", stamp, n);
    Screenshot(path.string());
}

}  // namespace engine
