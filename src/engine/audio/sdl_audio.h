/*
 * Declares an Audio backend that owns its decoded sounds and its music track and hands out integer
 * handles for the sounds it starts. Objects come from Open alone, so one that exists has the
 * device open. A handle of 0 means that nothing was started.
 */
#pragma once
// The SDL2_mixer backend: sounds on mixing channels (loaded once per asset and kept), one music track.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"

// Declared here so that users of this header need not include the SDL headers.
struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

class SdlAudio : public Audio {
public:
    static constexpr int kChannels = 32;

    /// Opens the audio device; null, with `error` set, when none opens.
    static std::unique_ptr<SdlAudio> Open(std::string& error);
    ~SdlAudio() override;

    const char* name() const override { return "sdl_mixer"; }
    bool isNull() const override { return false; }
    int PlaySound(const std::string& asset, const SoundParams& params = {}) override;
    void StopSound(int handle) override;
    void StopAllSounds() override;
    bool IsPlaying(int handle) const override;
    float PlayingVolume(int handle) const override;
    void SetSoundVolume(int handle, float volume) override;
    bool PlayMusic(const std::string& asset, float volume = 1.0f, bool loop = true) override;
    void StopMusic() override;
    bool musicPlaying() const override;

protected:
    void GroupChanged(const std::string& group) override;

private:
    SdlAudio() = default;
    // What was last started on the mixer channel of the same index; handle 0 marks a slot not used
    // yet.
    struct Channel {
        int handle = 0;
        std::string group;
        float volume = 1.0f;
    };
    Mix_Chunk* Chunk(const std::string& asset);
    int ChannelOf(int handle) const;

    // A null value marks an asset that failed to load.
    std::map<std::string, Mix_Chunk*> chunks_;
    std::vector<Channel> channels_ = std::vector<Channel>(kChannels);
    _Mix_Music* music_ = nullptr;
    float musicVolume_ = 1.0f;
    int serial_ = 0;
    bool warnedBusy_ = false;
};

}  // namespace engine
