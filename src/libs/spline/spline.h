#pragma once
// A path through points local to its object, straight or Catmull-Rom, measured in world units.
// Positions are looked up by distance along the path through an arc-length table.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace spline {

using engine::Vec3;

enum class SplineType { Linear, CatmullRom };

class Spline : public engine::Component {
public:
    /// Control points in the object's local space.
    const std::vector<Vec3>& points() const { return points_; }
    void SetPoints(std::vector<Vec3> points);
    SplineType type() const { return type_; }
    void SetType(SplineType type);
    /// A closed path runs from the last point back to the first.
    bool closed() const { return closed_; }
    void SetClosed(bool closed);
    /// Straight pieces per curved segment in the arc-length table (at least 1; linear paths are exact).
    int resolution() const { return resolution_; }
    void SetResolution(int samplesPerSegment);

    /// Length in world units (the object's scale counts).
    float Length() const;
    /// World position `distance` world units from the start, clamped to the ends.
    Vec3 PositionAtDistance(double distance) const;
    /// Unit world direction of travel at `distance` (zero for a path without length).
    Vec3 DirectionAtDistance(double distance) const;

    std::string TypeName() const override { return "Spline"; }

private:
    void Refresh() const;
    /// Index of the table piece holding `distance` and the fraction along it.
    size_t Locate(double distance, float& fraction) const;

    std::vector<Vec3> points_;
    SplineType type_ = SplineType::Linear;
    bool closed_ = false;
    int resolution_ = 16;

    // Arc-length table in world space, rebuilt when the points or the object's pose change.
    mutable bool dirty_ = true;
    mutable std::uint32_t builtForVersion_ = 0;
    mutable std::vector<Vec3> samples_;
    mutable std::vector<double> distances_;  // distance from the start to each sample
};

}  // namespace spline
