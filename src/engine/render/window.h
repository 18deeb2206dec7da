#pragma once
// The game's window on SDL2 with an OpenGL 3.3 core context, and the input source that turns its
// events into engine::Input: keys, mouse, touches, quit. F11 toggles fullscreen; a minimised window
// says so, and the caller stops running frames until it is restored.

#include <map>
#include <set>
#include <string>

#include "engine/core/input.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

struct WindowOptions {
    int width = 720;
    int height = 1280;
    std::string title = "Rotorwatch";
    bool resizable = true;
    bool fullscreen = false;
    /// A window nobody sees (screenshots and tests); with no display SDL's offscreen driver is used.
    bool hidden = false;
    /// Ask for a swap interval of 1; `Window::vsync()` says whether the driver took it.
    bool vsync = true;
};

class Window {
public:
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Opens the window and its GL context. False, with `error` set, when there is no display or no
    /// OpenGL 3.3; nothing stays open then.
    bool Open(const WindowOptions& options, std::string& error);
    void Close();
    bool isOpen() const { return window_ != nullptr; }

    /// Handles every pending event: input into engine::Input, F11, resizes, minimise, quit.
    void PumpEvents();
    /// Waits up to `milliseconds` for an event, then handles what came (for a minimised window).
    void WaitEvents(int milliseconds);
    bool minimised() const { return minimised_; }
    bool quitRequested() const { return quit_; }

    void ToggleFullscreen();
    bool fullscreen() const { return fullscreen_; }
    /// The size of the drawable area in pixels.
    void DrawableSize(int& width, int& height) const;
    void MakeCurrent();
    void Swap();

    /// The input source to add to the engine: its Poll pumps this window's events.
    InputSource& input() { return input_; }
    SDL_Window* handle() const { return window_; }
    /// The SDL video driver in use ("x11", "offscreen", ...).
    std::string driver() const;
    /// True when the swap interval asked for was set (swaps then wait for the display, as far as the
    /// driver says; some accept the interval and still do not block).
    bool vsync() const { return vsync_; }
    /// The refresh rate of the window's display in Hz; 0 when the display does not say.
    int refreshRate() const;

private:
    class Source : public InputSource {
    public:
        explicit Source(Window& w) : window_(w) {}
        void Poll(double) override { window_.PumpEvents(); }
        bool QuitRequested() const override { return window_.quitRequested(); }

    private:
        Window& window_;
    };

    void Handle(const SDL_Event& e);
    void ReleaseAll();
    int FingerIndex(long long sdlFinger, bool create);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool minimised_ = false;
    bool quit_ = false;
    bool fullscreen_ = false;
    bool vsync_ = false;
    bool videoStarted_ = false;
    std::set<Key> held_;
    std::set<int> buttons_;
    std::map<long long, int> fingers_;
    Source input_{*this};
};

}  // namespace engine
