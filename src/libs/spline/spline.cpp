/*
 * Turns the control points into a world-space polyline with a running distance for each sample,
 * and answers length, position and direction queries from that table. The setters only mark the
 * table stale; Refresh rebuilds it on the next query, or when the transform's version has changed.
 * Locate does not refresh, so its callers run Refresh first and rule out tables with fewer than
 * two samples.
 */
#include "libs/spline/spline.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"

namespace spline {

void Spline::SetPoints(std::vector<Vec3> points) {
    points_ = std::move(points);
    dirty_ = true;
}

void Spline::SetType(SplineType type) {
    type_ = type;
    dirty_ = true;
}

void Spline::SetClosed(bool closed) {
    closed_ = closed;
    dirty_ = true;
}

void Spline::SetResolution(int samplesPerSegment) {
    resolution_ = std::max(1, samplesPerSegment);
    dirty_ = true;
}

namespace {

// Centripetal Catmull-Rom between p1 and p2: no cusps or loops where the points are unevenly spaced.
Vec3 CatmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float u) {
    // Knot spacing is the square root of the chord, so points 4 units apart lie 2 apart in t. The
    // floor keeps repeated points from giving a zero interval, which the divisions below would
    // turn into NaN.
    auto knot = [](const Vec3& a, const Vec3& b) { return std::max(std::sqrt(glm::length(b - a)), 1e-4f); };
    float t0 = 0.0f;
    float t1 = t0 + knot(p0, p1);
    float t2 = t1 + knot(p1, p2);
    float t3 = t2 + knot(p2, p3);
    // Maps u from 0..1 onto t1..t2. At u = 0 the blends all collapse to p1, so neighbouring
    // segments meet at their shared point.
    float t = t1 + (t2 - t1) * u;
    Vec3 a1 = p0 * ((t1 - t) / (t1 - t0)) + p1 * ((t - t0) / (t1 - t0));
    Vec3 a2 = p1 * ((t2 - t) / (t2 - t1)) + p2 * ((t - t1) / (t2 - t1));
    Vec3 a3 = p2 * ((t3 - t) / (t3 - t2)) + p3 * ((t - t2) / (t3 - t2));
    Vec3 b1 = a1 * ((t2 - t) / (t2 - t0)) + a2 * ((t - t0) / (t2 - t0));
    Vec3 b2 = a2 * ((t3 - t) / (t3 - t1)) + a3 * ((t - t1) / (t3 - t1));
    return b1 * ((t2 - t) / (t2 - t1)) + b2 * ((t - t1) / (t2 - t1));
}

}  // namespace

void Spline::Refresh() const {
    const engine::Transform& t = transform();
    if (!dirty_ && builtForVersion_ == t.version())
        return;
    dirty_ = false;
    builtForVersion_ = t.version();
    samples_.clear();
    distances_.clear();

    std::vector<Vec3> local;
    size_t n = points_.size();
    // Closing needs three points; with two, the flag is ignored and the path stays open.
    bool loop = closed_ && n > 2;
    if (type_ == SplineType::Linear || n < 3) {
        local = points_;
        if (loop)
            local.push_back(points_.front());
    } else {
        // Open ends get a mirrored neighbour, so the curve starts and ends at the end points.
        auto at = [&](long i) -> Vec3 {
            long count = static_cast<long>(n);
            if (loop)
                return points_[static_cast<size_t>(((i % count) + count) % count)];
            if (i < 0)
                return points_[0] * 2.0f - points_[1];
            if (i >= count)
                return points_[n - 1] * 2.0f - points_[n - 2];
            return points_[static_cast<size_t>(i)];
        };
        long segments = static_cast<long>(loop ? n : n - 1);
        for (long s = 0; s < segments; ++s) {
            for (int k = 0; k < resolution_; ++k) {
                // u stops short of 1 because the next segment's first sample is that same point;
                // the push after the loops supplies the final end. Four open points at resolution
                // 16 give 3 * 16 + 1 = 49 samples.
                float u = static_cast<float>(k) / static_cast<float>(resolution_);
                local.push_back(CatmullRom(at(s - 1), at(s), at(s + 1), at(s + 2), u));
            }
        }
        local.push_back(loop ? points_.front() : points_.back());
    }

    samples_.reserve(local.size());
    // Points are transformed before they are measured, so the distances include the object's
    // scale.
    for (const Vec3& p : local)
        samples_.push_back(t.TransformPoint(p));
    distances_.reserve(samples_.size());
    double total = 0.0;
    for (size_t i = 0; i < samples_.size(); ++i) {
        if (i > 0)
            total += glm::length(samples_[i] - samples_[i - 1]);
        distances_.push_back(total);
    }
}

float Spline::Length() const {
    Refresh();
    return distances_.empty() ? 0.0f : static_cast<float>(distances_.back());
}

// Needs at least two entries, since the search starts at the second. With distances 0, 3, 3, 7, a
// distance of 5 finds entry 3 and gives piece 2 at fraction 0.5, while 3 gives piece 0 at fraction
// 1.
size_t Spline::Locate(double distance, float& fraction) const {
    // The first piece that ends at or beyond `distance`; zero-length pieces are stepped over.
    auto it = std::lower_bound(distances_.begin() + 1, distances_.end(), distance);
    if (it == distances_.end())
        it = distances_.end() - 1;
    size_t end = static_cast<size_t>(it - distances_.begin());
    double piece = distances_[end] - distances_[end - 1];
    fraction = piece > 0.0
                   ? static_cast<float>(std::clamp((distance - distances_[end - 1]) / piece, 0.0, 1.0))
                   : 1.0f;
    return end - 1;
}

Vec3 Spline::PositionAtDistance(double distance) const {
    Refresh();
    if (samples_.empty())
        return transform().position();
    if (samples_.size() == 1)
        return samples_.front();
    float f = 0.0f;
    size_t i = Locate(std::clamp(distance, 0.0, distances_.back()), f);
    return f >= 1.0f ? samples_[i + 1] : samples_[i] + (samples_[i + 1] - samples_[i]) * f;
}

Vec3 Spline::DirectionAtDistance(double distance) const {
    Refresh();
    if (samples_.size() < 2 || distances_.back() <= 0.0)
        return Vec3(0.0f);
    float f = 0.0f;
    size_t i = Locate(std::clamp(distance, 0.0, distances_.back()), f);
    // Step over zero-length pieces (a repeated point), forward first, so every spot has a direction.
    auto empty = [this](size_t piece) { return distances_[piece + 1] - distances_[piece] <= 0.0; };
    // Some piece has length, as the total is above zero, so one of the scans reaches it. With
    // distances 0, 0, 4, a query at 0 lands on empty piece 0 and moves on to piece 1.
    size_t pieces = samples_.size() - 1;
    size_t j = i;
    while (j + 1 < pieces && empty(j))
        ++j;
    while (j > 0 && empty(j))
        --j;
    Vec3 d = samples_[j + 1] - samples_[j];
    float len = glm::length(d);
    return len > 0.0f ? d / len : Vec3(0.0f);
}

}  // namespace spline
