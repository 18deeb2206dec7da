#pragma once

#include "libs/spline/spline_follower.h"

namespace ZorSpace {

// Both groups, the crowd and the horde, ride the road at this pace (units a second).
inline constexpr float kRoadPace = 0.5f;

// Pauses a group's ride along the road, or sets it going again at the road's pace.
inline void HoldOnRoad(spline::SplineFollower& follower, bool stop) {
    if (stop) {
        follower.Pause();
    } else {
        follower.Play();
        follower.SetSpeed(kRoadPace);
    }
}

}  // namespace ZorSpace
