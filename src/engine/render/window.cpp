/*
 * Owns SDL's video subsystem, one window and its OpenGL context, and turns SDL events into calls
 * on Input. Open sets these up in that order and Close takes them down in reverse, also when Open
 * fails halfway. PumpEvents and WaitEvents pass events to Handle, which updates the window's flags
 * and forwards keys, mouse and fingers. Pressed keys and mouse buttons are remembered here, so
 * they can be released when the focus or the window goes away.
 */
#include "engine/render/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/core/log.h"

namespace engine {
namespace {

// An empty variable counts as unset. SDL_VIDEODRIVER is included so that a driver chosen by the
// user is not replaced by the offscreen one in Open.
bool DisplayAvailable() {
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* v = std::getenv(var);
        if (v && *v)
            return true;
    }
    return false;
}

Key KeyOf(SDL_Keycode k) {
    // SDL's codes for letters, for digits and for F1 to F12 each run without gaps, so the offset
    // carries over: SDLK_c is 2 past SDLK_a and becomes Key::A + 2. This needs the same unbroken
    // runs in Key.
    if (k >= SDLK_a && k <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
            return Key::Return;
        // Both Enter keys become one engine key, so the game has a single key to test.
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_LCTRL:
            return Key::LeftControl;
        default:
            return Key::None;
    }
}

// Mesa's software rasteriser (llvmpipe) starts a thread per core, and every thread costs CPU in
// hand-offs: a play frame at 720 x 1280 took 24 ms of CPU on 1 thread, 29 on 3, 33 on 6. Three is the
// fewest that still draw it well inside a 60 Hz frame (14 ms of wall time; 2 threads just miss it).
// Only llvmpipe reads LP_NUM_THREADS.
constexpr int kSoftwareRasterThreads = 3;
constexpr const char* kRasterThreadsVariable = "LP_NUM_THREADS";

/// Sets llvmpipe's thread count unless the user did; true when it was set here. It must be set before
/// the first window: the driver reads it when it starts, on the first GL visual asked for.
bool LimitSoftwareRasterThreads() {
    // Any existing value counts as the user's choice, even an empty one.
    if (std::getenv(kRasterThreadsVariable))
        return false;
    // hardware_concurrency may return 0 when the count is unknown, which becomes 1 here. So 8
    // cores give 3 threads, 2 cores give 2, and an unknown count gives 1.
    int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    setenv(kRasterThreadsVariable, std::to_string(std::min(kSoftwareRasterThreads, cores)).c_str(), 1);
    return true;
}

/// The GL_RENDERER string of the current context ("" when unknown).
std::string RendererName() {
    using GetString = const unsigned char* (*)(unsigned int);
    // SDL looks the function up at run time, so no GL header is needed here. The call needs a
    // current context, which Open has just created.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned int kRenderer = 0x1F01;  // GL_RENDERER
    const unsigned char* name = getString ? getString(kRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

// Left, right and middle become 0, 1 and 2, while SDL numbers the middle button before the right.
// Other buttons give -1, which Handle drops.
int ButtonOf(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

Window::Window() = default;
Window::~Window() {
    Close();
}

bool Window::Open(const WindowOptions& o, std::string& error) {
    // Opening again starts from nothing: held input is released and the old window and context are
    // gone before new ones are made.
    Close();
    if (!DisplayAvailable()) {
        if (!o.hidden) {
            error = "no display (DISPLAY is not set)";
            return false;
        }
        // No X server: SDL's offscreen driver still gives a GL context through EGL.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    // SDL picks its video driver during this call, so the hint above has to be set first.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    // Recorded at once, so that the Close on the failure paths below also shuts the subsystem
    // down.
    videoStarted_ = true;
    // These attributes affect windows and contexts made afterwards, so they must come before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    const bool threadsSetHere = LimitSoftwareRasterThreads();
    Uint32 flags = SDL_WINDOW_OPENGL | (o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    if (o.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    if (o.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // A width or height of zero or less is raised to 1.
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(o.width, 1), std::max(o.height, 1), flags);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        Close();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        Close();
        return false;
    }
    const std::string renderer = RendererName();
    // Which renderer is in use is known only once a context exists, too late to set the variable.
    // It is therefore set beforehand for every driver and taken back here when the driver turns
    // out to be another one.
    if (threadsSetHere) {
        if (renderer.find("llvmpipe") != std::string::npos)
            Log::Info("software renderer: {} rasteriser threads ({})", std::getenv(kRasterThreadsVariable),
                      kRasterThreadsVariable);
        else
            unsetenv(kRasterThreadsVariable);  // not llvmpipe: leave the environment as it was
    }
    // Zero means the request was accepted. The interval is then read back, so vsync_ tells what is
    // in force: asking for vsync and reading back 0 leaves it false.
    if (SDL_GL_SetSwapInterval(o.vsync ? 1 : 0) == 0) {
        vsync_ = o.vsync && SDL_GL_GetSwapInterval() != 0;
    } else {
        vsync_ = false;
        if (o.vsync)
            Log::Info("vsync not available: {}", SDL_GetError());
    }
    fullscreen_ = o.fullscreen;
    minimised_ = false;
    quit_ = false;
    Log::Info("window {}x{} on SDL video driver '{}'", o.width, o.height, driver());
    return true;
}

void Window::Close() {
    // Input is released first, then the context goes before the window it was made for, and the
    // window before the subsystem. Each handle is cleared once freed, so a second call, such as
    // the destructor's after a failed Open, frees nothing twice.
    ReleaseAll();
    vsync_ = false;
    if (context_) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
        context_ = nullptr;
    }
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoStarted_ = false;
    }
}

int Window::refreshRate() const {
    if (!window_)
        return 0;
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0)
        return 0;
    // Zero stands for an unknown rate: no window, a failed query, or a display mode that does not
    // state one.
    return std::max(mode.refresh_rate, 0);
}

std::string Window::driver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}

void Window::DrawableSize(int& width, int& height) const {
    // Without a window the size is 0 x 0, so callers do not read stale values.
    width = height = 0;
    if (window_)
        SDL_GL_GetDrawableSize(window_, &width, &height);
}

void Window::MakeCurrent() {
    if (window_)
        SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}

void Window::Swap() {
    if (window_)
        SDL_GL_SwapWindow(window_);
}

void Window::ToggleFullscreen() {
    if (!window_)
        return;
    // The flag is flipped first because the call below takes its mode from it; on failure it is
    // flipped back to match the window.
    fullscreen_ = !fullscreen_;
    if (SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning("cannot switch fullscreen: {}", SDL_GetError());
        fullscreen_ = !fullscreen_;
    }
}

void Window::PumpEvents() {
    if (!window_)
        return;
    SDL_Event e;
    while (SDL_PollEvent(&e))
        Handle(e);
}

void Window::WaitEvents(int milliseconds) {
    if (!window_)
        return;
    SDL_Event e;
    // Sleeps until one event arrives or the time runs out. The event that ended the wait has left
    // the queue, so it is handled here, and PumpEvents then takes those queued behind it.
    if (SDL_WaitEventTimeout(&e, milliseconds))
        Handle(e);
    PumpEvents();
}

void Window::ReleaseAll() {
    // Sends an up for everything still held. The sets are cleared only afterwards, because they
    // are the record of what is down.
    for (Key k : held_)
        Input::SetKey(k, false);
    for (int b : buttons_)
        Input::SetMouseButton(b, false);
    held_.clear();
    buttons_.clear();
}

int Window::FingerIndex(long long sdlFinger, bool create) {
    auto it = fingers_.find(sdlFinger);
    if (it != fingers_.end())
        return it->second;
    // Moves and lifts pass create as false, so a finger whose touch down was not seen gets -1 and
    // is ignored by Handle.
    if (!create)
        return -1;
    // The lowest index no finger on the screen holds, as phones number them.
    int index = 0;
    // With fingers 0 and 1 down, lifting 0 lets the next touch take index 0 while the other finger
    // keeps 1.
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == index; }))
        ++index;
    fingers_[sdlFinger] = index;
    return index;
}

void Window::Handle(const SDL_Event& e) {
    int dw = 0, dh = 0, ww = 0, wh = 0;
    DrawableSize(dw, dh);
    SDL_GetWindowSize(window_, &ww, &wh);
    // Mouse events come in window points with y down; the engine wants drawable pixels from the bottom.
    auto toScreen = [&](int x, int y) {
        // The two sizes differ on high-density displays. With a 400 x 300 window and an 800 x 600
        // drawable, a click at (100, 50) becomes (200, 500). A window size of zero falls back to a
        // scale of 1.
        float sx = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
        float sy = wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.0f;
        return Vec2(static_cast<float>(x) * sx, static_cast<float>(dh) - static_cast<float>(y) * sy);
    };
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimised_ = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    // Several events can mean that the window is visible again, and whichever
                    // comes first clears the flag.
                    minimised_ = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    ReleaseAll();  // a key let go elsewhere never comes back as an up
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    quit_ = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key sends repeated downs. Skipping them gives Input one down per press and
            // keeps a held F11 from switching back and forth.
            if (e.key.repeat)
                break;
            Key k = KeyOf(e.key.keysym.sym);
            bool down = e.type == SDL_KEYDOWN;
            // F11 is also passed on to Input below, like other known keys.
            if (k == Key::F11 && down)
                ToggleFullscreen();
            if (k == Key::None)
                break;
            Input::SetKey(k, down);
            if (down)
                held_.insert(k);
            else
                held_.erase(k);
            break;
        }
        case SDL_MOUSEMOTION:
            // SDL can imitate a mouse from touches. Those events are skipped, since the same touch
            // is reported through the finger events.
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                Input::SetMousePosition(toScreen(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID)
                break;  // the touch itself arrives as a finger
            int b = ButtonOf(e.button.button);
            if (b < 0)
                break;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // The position is set before the button, so Input already has the place of the click
            // when the press arrives.
            Input::SetMousePosition(toScreen(e.button.x, e.button.y));
            Input::SetMouseButton(b, down);
            if (down)
                buttons_.insert(b);
            else
                buttons_.erase(b);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window with y down. On a 1000 x 2000 drawable,
            // (0.25, 0.1) becomes (250, 1800).
            Vec2 p(e.tfinger.x * static_cast<float>(dw), (1.0f - e.tfinger.y) * static_cast<float>(dh));
            long long id = static_cast<long long>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                Input::TouchDown(FingerIndex(id, true), p);
            } else if (e.type == SDL_FINGERMOTION) {
                int index = FingerIndex(id, false);
                if (index >= 0)
                    Input::TouchMove(index, p);
            } else {
                int index = FingerIndex(id, false);
                if (index >= 0)
                    Input::TouchUp(index, p);
                // Erased only after the index was used for TouchUp; this frees the index for a
                // later finger.
                fingers_.erase(id);
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace engine
