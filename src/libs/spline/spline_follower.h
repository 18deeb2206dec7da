#pragma once
// Carries its object along a spline at a speed in world units per second. It keeps the distance
// travelled (not a curve parameter), so long rides do not drift. A new follower plays at once.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace spline {

class Spline;

enum class WrapMode { Clamp, Loop };
enum class PositionUnits { WorldUnits, Normalized };

class SplineFollower : public engine::Component {
public:
    Spline* spline() const { return spline_.Get(); }
    /// Follows `spline` from the current position and puts the object there at once.
    void SetSpline(Spline* spline);

    /// Clamp stops at the ends; Loop wraps from one end to the other.
    WrapMode wrapMode() const { return wrap_; }
    void SetWrapMode(WrapMode mode) { wrap_ = mode; }
    /// The units of position() and SetPosition.
    PositionUnits positionUnits() const { return units_; }
    void SetPositionUnits(PositionUnits units) { units_ = units; }

    /// World units per second along the spline; negative runs backwards.
    float speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }

    /// Where along the spline the object is, in positionUnits().
    float position() const;
    /// Moves the object to `position` (in positionUnits()) at once.
    void SetPosition(float position);
    /// Distance from the start in world units, whatever the units.
    double distance() const { return distance_; }

    bool isPlaying() const { return playing_; }
    void Play() { playing_ = true; }
    void Pause() { playing_ = false; }

    /// Turns the object to face along the spline (on by default).
    bool followRotation() const { return followRotation_; }
    void SetFollowRotation(bool on) { followRotation_ = on; }

    /// Content: the name of the object whose spline to follow, looked up at Start when none is set.
    void SetSplineObjectName(std::string name) { splineObjectName_ = std::move(name); }

    std::string TypeName() const override { return "SplineFollower"; }

protected:
    void Start() override;
    void Update() override;

private:
    void Wrap();
    void Place();

    engine::Ref<Spline> spline_;
    WrapMode wrap_ = WrapMode::Clamp;
    PositionUnits units_ = PositionUnits::WorldUnits;
    float speed_ = 0.0f;
    double distance_ = 0.0;
    float pendingNormalized_ = -1.0f;  // a normalised position set before there was a spline
    bool playing_ = true;
    bool followRotation_ = true;
    std::string splineObjectName_;
};

/// Registers "Spline" and "SplineFollower" with the component registry (fields in docs/motion.md).
void RegisterSplineComponents();

}  // namespace spline
