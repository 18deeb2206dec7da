#pragma once
// The stress level's content, made for the benchmark from the shipped content (which it never
// changes): a copy in a temp folder whose level 1 has 50 monsters (the opening one and 49 "ShowMonster"
// triggers along the road), 100 survivors, bullets instead of rays ("Game.ShowBullet") and a gun of
// 100 shots a second. The monster group gets a place for each monster and the survivor group a marker
// for each survivor, so nobody has to share.

#include <string>

namespace bench {

struct StressSize {
    int monsters = 50;
    int survivors = 100;
    int shotsPerSecond = 100;
};

/// Writes the stress content under `folder` (replacing it). False with `error` set on failure.
bool MakeStressContent(const std::string& shippedContent, const std::string& folder, const StressSize& size,
                       std::string& error);

}  // namespace bench
