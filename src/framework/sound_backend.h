#pragma once
// What the sound manager needs from an audio module: play an asset with its settings, stop it,
// ask whether it still plays, change its volume. The engine's audio module (or a null one) fills it.

#include <string>

#include "engine/core/math.h"

namespace framework {

struct SoundPlayback {
    bool loop = false;
    /// 0 to 1, group volume and mute already applied.
    float volume = 1.0f;
    /// 0 is flat (2D), 1 fully positional.
    float spatialBlend = 0.0f;
    float maxDistance = 100.0f;
    bool hasPosition = false;
    engine::Vec3 position{0.0f};
};

class SoundBackend {
public:
    virtual ~SoundBackend() = default;
    /// Starts the asset; returns a handle above 0, or 0 with `error` set.
    virtual int Play(const std::string& asset, const SoundPlayback& playback, std::string& error) = 0;
    virtual void Stop(int handle) = 0;
    /// False once the sound was stopped or, when it does not loop, has ended.
    virtual bool IsPlaying(int handle) const = 0;
    virtual void SetVolume(int handle, float volume) = 0;
};

}  // namespace framework
