/*
 * Chooses the audio backend and keeps each group's mute and volume. The setters store the new
 * value before calling GroupChanged, so an EffectiveVolume asked for there already reflects it.
 */
#include "engine/audio/audio.h"

#include <algorithm>

#include "engine/audio/null_audio.h"
#include "engine/audio/sdl_audio.h"
#include "engine/core/log.h"

namespace engine {

std::unique_ptr<Audio> Audio::Create() {
    std::string error;
    if (auto sdl = SdlAudio::Open(error))
        return sdl;
    Log::Info("no audio device ({}): sounds are silent", error);
    return std::make_unique<NullAudio>();
}

// Leaves the group's volume alone, so unmuting brings the earlier level back.
void Audio::SetGroupMuted(const std::string& group, bool muted) {
    groups_[group].muted = muted;
    GroupChanged(group);
}

bool Audio::groupMuted(const std::string& group) const {
    auto it = groups_.find(group);
    return it != groups_.end() && it->second.muted;
}

void Audio::SetGroupVolume(const std::string& group, float volume) {
    groups_[group].volume = std::clamp(volume, 0.0f, 1.0f);
    GroupChanged(group);
}

float Audio::groupVolume(const std::string& group) const {
    auto it = groups_.find(group);
    return it == groups_.end() ? 1.0f : it->second.volume;
}

// Volume 1.5 in a group at 0.4 is clamped to 1 first and gives 0.4; a group never set counts as
// unmuted at 1.
float Audio::EffectiveVolume(const std::string& group, float volume) const {
    if (groupMuted(group))
        return 0.0f;
    return std::clamp(volume, 0.0f, 1.0f) * groupVolume(group);
}

}  // namespace engine
