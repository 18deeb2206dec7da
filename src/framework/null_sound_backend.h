#pragma once
// A silent sound backend for headless runs and tests: it keeps what would play, and a sound that
// does not loop counts as ended one real second after it started.

#include <map>
#include <string>

#include "framework/sound_backend.h"

namespace framework {

class NullSoundBackend final : public SoundBackend {
public:
    static constexpr double kSoundSeconds = 1.0;

    struct Playing {
        std::string asset;
        SoundPlayback playback;
        double startTime;
    };

    int Play(const std::string& asset, const SoundPlayback& playback, std::string& error) override;
    void Stop(int handle) override { playing_.erase(handle); }
    bool IsPlaying(int handle) const override;
    void SetVolume(int handle, float volume) override;

    const std::map<int, Playing>& playing() const { return playing_; }

private:
    std::map<int, Playing> playing_;
    int next_ = 1;
};

}  // namespace framework
