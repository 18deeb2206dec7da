/*
 * Keeps a ring of recent frame times and draws it as a panel of bars with a text block above them.
 * Record writes one slot per call; Build leaves the ring alone, reading it to append the backing,
 * the bars, the mark line and then the label to the caller's draw list. Later quads cover earlier
 * ones, so that order matters.
 */
#include "engine/render/frame_overlay.h"

#include <fmt/format.h>
#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

// Once the ring is full, next_ is also the oldest entry, the one overwritten next.
void FrameOverlay::Record(double milliseconds) {
    times_[static_cast<size_t>(next_)] = static_cast<float>(milliseconds);
    next_ = (next_ + 1) % kHistory;
    count_ = std::min(count_ + 1, kHistory);
}

void FrameOverlay::Build(UiDrawList& ui, int width, int height, const RenderStats& stats) {
    float unit = std::max(static_cast<float>(height) / 1920.0f, 0.5f);  // the overlay scales with the screen
    float panelW = std::min(static_cast<float>(width) - 20.0f * unit, 560.0f * unit);
    float panelH = 220.0f * unit;
    // UI y grows upwards, so lo is the bottom-left corner: at height 1920 it is 1690, and the
    // panel's top ends 10 below the screen's.
    Vec2 lo(10.0f * unit, static_cast<float>(height) - 10.0f * unit - panelH);
    Vec2 hi = lo + Vec2(panelW, panelH);
    const Vec2 uv[4] = {Vec2(0.0f), Vec2(0.0f), Vec2(0.0f), Vec2(0.0f)};
    ui.UseSprite(0);
    ui.AddQuad({lo, {hi.x, lo.y}, hi, {lo.x, hi.y}}, uv, Vec4(0.0f, 0.0f, 0.0f, 0.6f), false);

    // Bars: full height is 50 ms; the line marks 16.7 ms.
    float graphH = 80.0f * unit;
    // Divided by the full history, not count_, so bars keep their width while the ring fills.
    float barW = (panelW - 20.0f * unit) / kHistory;
    float sum = 0.0f, worst = 0.0f;
    for (int i = 0; i < count_; ++i) {
        // Oldest first. Adding kHistory keeps the index from going negative: next_ 5, count_ 120,
        // i 0 gives slot 5.
        float ms = times_[static_cast<size_t>((next_ - count_ + i + kHistory) % kHistory)];
        sum += ms;
        worst = std::max(worst, ms);
        float h = std::min(ms / 50.0f, 1.0f) * graphH;
        Vec2 b0(lo.x + 10.0f * unit + barW * static_cast<float>(i), lo.y + 10.0f * unit);
        Vec2 b1 = b0 + Vec2(std::max(barW - 1.0f, 1.0f), h);
        Vec4 c = ms > 33.4f   ? Vec4(1, 0.3f, 0.2f, 1)
                 : ms > 16.8f ? Vec4(1, 0.8f, 0.2f, 1)
                              : Vec4(0.3f, 1, 0.4f, 1);
        ui.AddQuad({b0, {b1.x, b0.y}, b1, {b0.x, b1.y}}, uv, c, false);
    }
    float mark = lo.y + 10.0f * unit + 16.7f / 50.0f * graphH;
    ui.AddQuad({Vec2(lo.x + 10.0f * unit, mark), Vec2(hi.x - 10.0f * unit, mark),
                Vec2(hi.x - 10.0f * unit, mark + unit), Vec2(lo.x + 10.0f * unit, mark + unit)},
               uv, Vec4(1, 1, 1, 0.5f), false);

    float last = count_ ? times_[static_cast<size_t>((next_ - 1 + kHistory) % kHistory)] : 0.0f;
    float average = count_ ? sum / static_cast<float>(count_) : 0.0f;
    // Taken from the mean time: 20 ms gives 50 fps, and an empty ring shows 0.
    float fps = average > 0.0f ? 1000.0f / average : 0.0f;
    label_.SetText(fmt::format(
        "{:.0f} fps  frame {:.1f} ms  avg {:.1f}  max {:.1f}\ndraw calls {}  triangles {}\nparticles {}  "
        "shadows {}\nbuild {:.2f} ms  submit {:.2f} ms",
        fps, last, average, worst, stats.drawCalls, stats.triangles, stats.particles, stats.shadows,
        stats.buildMs, stats.submitMs));
    label_.fontSize = 24.0f * unit;
    label_.hAlign = Text::HAlign::Left;
    label_.vAlign = Text::VAlign::Top;
    label_.wrap = false;
    UiPlacement place;
    // The 30 units are three margins of 10: under the bars, between bars and text, and above the
    // text, which leaves 110 of 220.
    place.size = Vec2(panelW - 20.0f * unit, panelH - graphH - 30.0f * unit);
    place.pivot = Vec2(0.0f);
    place.matrix = glm::translate(Mat4(1.0f), Vec3(lo.x + 10.0f * unit, lo.y + graphH + 20.0f * unit, 0.0f));
    label_.Build(ui, place, 1.0f);
}

}  // namespace engine
