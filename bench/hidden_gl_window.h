#pragma once
// The window the OpenGL benchmarks draw into: hidden, 720 x 1280, vsync off, with its renderer.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/render/render_system.h"
#include "engine/render/window.h"

namespace bench {

/// Opens `window` and its OpenGL renderer; on failure marks the benchmark skipped and returns null.
inline std::unique_ptr<engine::RenderSystem> OpenHiddenGl(engine::Window& window, benchmark::State& state) {
    engine::WindowOptions o;
    o.width = 720;
    o.height = 1280;
    o.hidden = true;
    o.vsync = false;
    std::string error;
    if (!window.Open(o, error)) {
        state.SkipWithError(("no window: " + error).c_str());
        return nullptr;
    }
    auto render = engine::RenderSystem::CreateGl(window, error);
    if (!render)
        state.SkipWithError(error.c_str());
    return render;
}

}  // namespace bench
