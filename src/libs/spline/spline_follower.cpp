/*
 * Moves an object along a spline by keeping one number, the distance travelled in world units.
 * SetSpline, SetPosition and Update change that number, then call Wrap to bring it into the
 * spline's range and Place to write the pose, in that order. Start resolves a spline by object
 * name if none was set. The registration at the end maps content fields onto the same setters.
 */
#include "libs/spline/spline_follower.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "libs/spline/spline.h"

namespace spline {

void SplineFollower::SetSpline(Spline* s) {
    spline_ = engine::Ref<Spline>(s);
    // A normalised position set earlier can be converted only now that a length is known: 0.25 on
    // a spline of length 40 becomes distance 10. Resetting it to -1 lets a later change of spline
    // keep the current distance.
    if (s && pendingNormalized_ >= 0.0f) {
        distance_ = static_cast<double>(pendingNormalized_) * s->Length();
        pendingNormalized_ = -1.0f;
    }
    Wrap();
    Place();
}

float SplineFollower::position() const {
    if (units_ == PositionUnits::WorldUnits)
        return static_cast<float>(distance_);
    // Without a spline this reports the waiting position, with the -1 marker for "none" read as 0.
    Spline* s = spline_.Get();
    if (!s)
        return std::max(pendingNormalized_, 0.0f);
    float length = s->Length();
    return length > 0.0f ? static_cast<float>(distance_ / length) : 0.0f;
}

void SplineFollower::SetPosition(float position) {
    Spline* s = spline_.Get();
    if (units_ == PositionUnits::WorldUnits) {
        distance_ = position;
    } else if (s) {
        distance_ = static_cast<double>(position) * s->Length();
    } else {
        // Negative values mean that nothing is waiting, so a negative request is stored as 0.
        pendingNormalized_ = std::max(position, 0.0f);
        return;
    }
    Wrap();
    Place();
}

// Without a spline the distance stays as it is, and SetSpline wraps it later.
void SplineFollower::Wrap() {
    Spline* s = spline_.Get();
    if (!s)
        return;
    double length = s->Length();
    if (wrap_ == WrapMode::Loop && length > 0.0) {
        // fmod keeps the sign of the distance, hence the correction below. On a length of 10, 23
        // becomes 3 and -3 becomes 7. A path without length takes the clamp branch instead, as
        // fmod by zero gives NaN.
        distance_ = std::fmod(distance_, length);
        if (distance_ < 0.0)
            distance_ += length;
    } else {
        distance_ = std::clamp(distance_, 0.0, length);
    }
}

void SplineFollower::Place() {
    Spline* s = spline_.Get();
    // The setters may run before the component is on an object, and then there is no transform to
    // write.
    if (!s || !gameObject())
        return;
    engine::Transform& t = transform();
    engine::Vec3 p = s->PositionAtDistance(distance_);
    if (followRotation_) {
        engine::Vec3 d = s->DirectionAtDistance(distance_);
        // A path without length has no direction, so the object keeps its rotation and only its
        // position is set.
        if (d != engine::Vec3(0.0f)) {
            t.SetPositionAndRotation(p, engine::math::LookRotation(d));
            return;
        }
    }
    t.SetPosition(p);
}

// A spline set from code takes precedence over the name.
void SplineFollower::Start() {
    if (spline_ || splineObjectName_.empty())
        return;
    engine::GameObject* go = world().Find(splineObjectName_);
    Spline* s = go ? go->GetComponentInChildren<Spline>() : nullptr;
    if (!s) {
        engine::Log::Warning("SplineFollower on '{}': no spline on an object named '{}'",
                             gameObject()->name(), splineObjectName_);
        return;
    }
    SetSpline(s);
}

void SplineFollower::Update() {
    if (!playing_ || !spline_)
        return;
    // In Clamp mode the follower keeps playing at an end, with the distance pinned there each
    // frame, so reversing the speed moves it off again.
    distance_ += static_cast<double>(speed_) * engine::Time::deltaTime;
    Wrap();
    Place();
}

void RegisterSplineComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<Spline>("Spline", [](Spline& s, engine::FieldReader& f) {
        if (f.Has("points"))
            s.SetPoints(f.Vector3s("points"));
        // "type" names the component itself, so the kind of curve goes under "curve".
        if (f.Has("curve")) {
            std::string curve = f.String("curve", "");
            if (curve == "Linear")
                s.SetType(SplineType::Linear);
            else if (curve == "CatmullRom")
                s.SetType(SplineType::CatmullRom);
            else
                f.Fail("curve", "expected \"Linear\" or \"CatmullRom\"");
        }
        s.SetClosed(f.Bool("closed", s.closed()));
        if (f.Has("resolution")) {
            int r = f.Int("resolution", s.resolution());
            if (r < 1)
                f.Fail("resolution", "expected at least 1");
            s.SetResolution(r);
        }
        // A follower on it stays at its one point, or where it was.
        if (s.points().size() < 2)
            engine::Log::Warning("{}: {}: a Spline with {} point{} is no path (it needs two or more)",
                                 f.file(), f.path(), s.points().size(), s.points().size() == 1 ? "" : "s");
    });
    registry.Register<SplineFollower>("SplineFollower", [](SplineFollower& c, engine::FieldReader& f) {
        // Only the name is stored here; the lookup waits for Start.
        if (f.Has("spline"))
            c.SetSplineObjectName(f.String("spline", ""));
        if (f.Has("wrap")) {
            std::string wrap = f.String("wrap", "");
            if (wrap == "Clamp")
                c.SetWrapMode(WrapMode::Clamp);
            else if (wrap == "Loop")
                c.SetWrapMode(WrapMode::Loop);
            else
                f.Fail("wrap", "expected \"Clamp\" or \"Loop\"");
        }
        // Units must be applied before the position, because SetPosition interprets its argument
        // by them. In the other order, a Normalized position of 0.5 would be taken as half a world
        // unit.
        if (f.Has("units")) {
            std::string units = f.String("units", "");
            if (units == "WorldUnits")
                c.SetPositionUnits(PositionUnits::WorldUnits);
            else if (units == "Normalized")
                c.SetPositionUnits(PositionUnits::Normalized);
            else
                f.Fail("units", "expected \"WorldUnits\" or \"Normalized\"");
        }
        c.SetSpeed(f.Float("speed", c.speed()));
        if (f.Has("position"))
            c.SetPosition(f.Float("position", 0.0f));
        c.SetFollowRotation(f.Bool("followRotation", c.followRotation()));
        if (f.Bool("playing", c.isPlaying()))
            c.Play();
        else
            c.Pause();
    });
}

}  // namespace spline
