/*
 * Plays nothing: each request is recorded under a fresh handle, and the clock alone decides
 * whether it would still sound.
 */
#include "framework/null_sound_backend.h"

#include "engine/core/time.h"

namespace framework {

int NullSoundBackend::Play(const std::string& asset, const SoundPlayback& playback, std::string&) {
    int handle = next_++;
    playing_[handle] = Playing{asset, playback, engine::Time::unscaledTime};
    return handle;
}

bool NullSoundBackend::IsPlaying(int handle) const {
    auto it = playing_.find(handle);
    if (it == playing_.end())
        return false;
    // A one-shot started at 10.0 still plays at 10.9 and has ended at 11.0, but its entry stays
    // until Stop erases it.
    return it->second.playback.loop || engine::Time::unscaledTime - it->second.startTime < kSoundSeconds;
}

void NullSoundBackend::SetVolume(int handle, float volume) {
    auto it = playing_.find(handle);
    if (it != playing_.end())
        it->second.playback.volume = volume;
}

}  // namespace framework
