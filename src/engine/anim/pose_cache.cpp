/*
 * Looks a pose up by clip and time bits, and samples the tracks only when the slot holds another
 * time.
 */
#include "engine/anim/pose_cache.h"

#include <bit>

namespace engine {

const PoseCache::Value* PoseCache::At(const std::shared_ptr<const AnimationClip>& clip, float time) {
    ClipPoses& poses = clips_[clip.get()];
    // A null `clip` marks an entry just created by the lookup, whose per-track segments and slots
    // still need sizing.
    if (!poses.clip) {
        poses.clip = clip;
        poses.segments.assign(clip->tracks.size(), 0);
        poses.slots.resize(kSlots);
    }
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(time);
    Slot& slot = poses.slots[(bits * 0x9E3779B1u) >> (32 - kSlotBits)];
    // `filled` is needed because an unused slot's time of 0 has the same bits as time +0.
    if (!slot.filled || slot.time != bits)
        Fill(poses, slot, time);
    return slot.values.data();
}

void PoseCache::Fill(ClipPoses& poses, Slot& slot, float time) {
    const std::vector<AnimationTrack>& tracks = poses.clip->tracks;
    slot.filled = true;
    slot.time = std::bit_cast<std::uint32_t>(time);
    slot.values.resize(tracks.size());
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const Vec3 v = tracks[i].Sample(time, poses.segments[i]);
        if (tracks[i].property == AnimatedProperty::Rotation)
            slot.values[i].rotation = rotations_.Of(v);
        else
            slot.values[i].vector = v;
    }
}

}  // namespace engine
