#pragma once
// Plays the framework's sounds through the engine's audio module. The framework has already applied
// group volumes and mutes, so every sound goes to one engine group left at full volume.

#include <memory>

#include "engine/audio/audio.h"
#include "framework/sound_backend.h"

namespace app {

class AudioSoundBackend final : public framework::SoundBackend {
public:
    explicit AudioSoundBackend(std::unique_ptr<engine::Audio> audio) : audio_(std::move(audio)) {}

    int Play(const std::string& asset, const framework::SoundPlayback& playback, std::string& error) override;
    void Stop(int handle) override { audio_->StopSound(handle); }
    bool IsPlaying(int handle) const override { return audio_->IsPlaying(handle); }
    void SetVolume(int handle, float volume) override { audio_->SetSoundVolume(handle, volume); }

    engine::Audio& audio() { return *audio_; }

private:
    static constexpr const char* kGroup = "Framework";
    std::unique_ptr<engine::Audio> audio_;
};

}  // namespace app
