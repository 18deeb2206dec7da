#pragma once
// A ribbon through the recent positions of its object (a bullet's streak). Points older than `time`
// seconds of game time fall off the tail; the ribbon turns to face the camera.

#include <deque>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

struct TrailVertex {
    Vec3 position;
    Vec4 color;
};

class TrailRenderer : public Component {
public:
    ~TrailRenderer() override;
    std::string TypeName() const override { return "TrailRenderer"; }

    /// Seconds a point stays on the trail.
    float time = 0.3f;
    float startWidth = 0.05f;  // at the head (the object)
    float endWidth = 0.0f;     // at the tail
    Vec4 startColor{1.0f, 0.9f, 0.5f, 1.0f};
    Vec4 endColor{1.0f, 0.9f, 0.5f, 0.0f};
    /// A new point is laid when the object has moved this far from the last one.
    float minVertexDistance = 0.05f;
    /// While false no new points are laid; the old ones still age away.
    bool emitting = true;

    struct Point {
        Vec3 position;
        double time;
    };
    /// Removes every point, so the next ribbon starts at the object's position.
    void Clear() { points_.clear(); }
    const std::deque<Point>& points() const { return points_; }

    /// Lays a point at the object's position when due and drops the expired ones (`now` in game seconds).
    void Sample(double now);
    /// Appends the ribbon's triangles, wound to face `viewer`, from the tail to the object.
    void BuildRibbon(const Vec3& viewer, double now, std::vector<TrailVertex>& out) const;

    static const std::vector<TrailRenderer*>& Live();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::deque<Point> points_;
    bool listed_ = false;
};

}  // namespace engine
