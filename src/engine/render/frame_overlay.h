#pragma once
// The F3 overlay: the last frames' times as bars, and the frame rate, frame time, draw calls,
// triangles, particles and shadows as text, in the top-left corner over everything else.

#include <array>

#include "engine/render/frame_data.h"
#include "engine/ui/text.h"

namespace engine {

class FrameOverlay {
public:
    static constexpr int kHistory = 120;

    /// Notes the real time one frame took, in milliseconds (the engine's unscaled frame time).
    void Record(double milliseconds);
    /// Appends the overlay to the end of `ui` (so it draws on top) for a screen of that size.
    void Build(UiDrawList& ui, int width, int height, const RenderStats& stats);
    /// The text shown by the last Build.
    const std::string& text() const { return label_.text(); }

private:
    std::array<float, kHistory> times_{};
    int next_ = 0;
    int count_ = 0;
    Text label_;
};

}  // namespace engine
