#pragma once
// The values a clip's tracks take at one time, worked out once for every animator that plays the
// clip. The animators playing a clip at one speed sample the same times (each starts at 0 and adds
// the same frame step), so an animator started a few frames after another asks for the poses the
// first one asked for then.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/euler_rotations.h"

namespace engine {

class PoseCache {
public:
    /// One track's value: `vector` for position and scale tracks, `rotation` for rotation tracks.
    struct Value {
        Vec3 vector{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    /// The value of each of `clip`'s tracks at `time`, in track order: Sample(time) of each, and for
    /// rotation tracks math::Euler of the sampled angles, bit for bit. Good until the next call.
    const Value* At(const std::shared_ptr<const AnimationClip>& clip, float time);

private:
    // A few recent times per clip, one per slot, picked by the time's bits; a newer time takes the
    // slot over. Times are told apart by their bits, so -0 and 0 are two poses.
    static constexpr int kSlotBits = 9;
    static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
    struct Slot {
        bool filled = false;
        std::uint32_t time = 0;
        std::vector<Value> values;
    };
    struct ClipPoses {
        std::shared_ptr<const AnimationClip> clip;  // held, so that its address names it for good
        std::vector<std::size_t> segments;          // each track's key pair last sampled
        std::vector<Slot> slots;
    };
    void Fill(ClipPoses& poses, Slot& slot, float time);

    std::unordered_map<const AnimationClip*, ClipPoses> clips_;
    EulerRotations rotations_;  // constant tracks and clips that share angles convert once
};

}  // namespace engine
