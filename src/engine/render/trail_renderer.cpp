/*
 * Keeps a queue of timed positions, oldest first, and turns it into triangles on request. Sample
 * changes the queue; BuildRibbon only reads it and adds the current position as a temporary head,
 * so the ribbon reaches the object between laid points. Both must be given the same clock, because
 * a point's age is now minus its stamp.
 */
#include "engine/render/trail_renderer.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/live_list.h"

namespace engine {
namespace {

LiveList<TrailRenderer>& List() {
    static LiveList<TrailRenderer> list;
    return list;
}

}  // namespace

TrailRenderer::~TrailRenderer() {
    List().Remove(this, listed_);
}
const std::vector<TrailRenderer*>& TrailRenderer::Live() {
    return List().items();
}
void TrailRenderer::OnEnable() {
    List().Add(this, listed_);
}
void TrailRenderer::OnDisable() {
    List().Remove(this, listed_);
}

void TrailRenderer::Sample(double now) {
    // Runs before the emitting check, so a trail that has stopped emitting still shrinks.
    while (!points_.empty() && now - points_.front().time > static_cast<double>(time))
        points_.pop_front();
    if (!emitting)
        return;
    Vec3 p = transform().position();
    // With the default spacing of 0.05, steps of 0.02 along a line lay a point at every third
    // call, at 0.06.
    if (points_.empty() || glm::length(p - points_.back().position) >= minVertexDistance)
        points_.push_back(Point{p, now});
}

void TrailRenderer::BuildRibbon(const Vec3& viewer, double now, std::vector<TrailVertex>& out) const {
    // The object's own position is the head, whether or not a point was laid there.
    std::vector<Point> pts(points_.begin(), points_.end());
    Vec3 head = transform().position();
    if (emitting && (pts.empty() || pts.back().position != head))
        pts.push_back(Point{head, now});
    // One point has no direction, and a zero time would divide by zero in the age below.
    if (pts.size() < 2 || time <= 0.0f)
        return;
    struct Edge {
        Vec3 left, right;
        Vec4 color;
    };
    std::vector<Edge> edges;
    edges.reserve(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) {
        // Each point takes its direction from its neighbours; the two ends stand in for the
        // neighbour they lack.
        Vec3 prev = pts[i == 0 ? 0 : i - 1].position;
        Vec3 next = pts[std::min(i + 1, pts.size() - 1)].position;
        Vec3 tangent = next - prev;
        Vec3 side = glm::cross(tangent, viewer - pts[i].position);
        float len = glm::length(side);
        // The cross product is zero when the trail runs straight along the line of sight or the
        // neighbours coincide. Both edges then meet at the point instead of dividing by zero.
        side = len > 1e-9f ? side / len : Vec3(0.0f);
        float age =
            std::clamp(static_cast<float>((now - pts[i].time) / static_cast<double>(time)), 0.0f, 1.0f);
        // With time 0.3, a point 0.15 seconds old has age 0.5, so widths 0.05 and 0 give 0.025.
        float width = startWidth + (endWidth - startWidth) * age;
        Vec4 color = startColor + (endColor - startColor) * age;
        edges.push_back(
            Edge{pts[i].position - side * width * 0.5f, pts[i].position + side * width * 0.5f, color});
    }
    // Two triangles per pair of neighbouring points: 4 points append 18 vertices.
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
        const Edge& a = edges[i];
        const Edge& b = edges[i + 1];
        out.insert(out.end(), {{a.left, a.color}, {b.left, b.color}, {b.right, b.color}});
        out.insert(out.end(), {{a.left, a.color}, {b.right, b.color}, {a.right, a.color}});
    }
}

}  // namespace engine
