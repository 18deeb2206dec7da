/*
 * Plays sounds and music through SDL_mixer. Open brings up the audio subsystem and the mixer
 * before an object exists, and the destructor takes both down. A sound is found or decoded by
 * Chunk, started on a free channel and noted in channels_ under a new handle, which ChannelOf
 * later turns back into a channel. The slot keeps the volume the caller asked for, so
 * SetSoundVolume and GroupChanged work out the mixer's volume afresh.
 */
#include "engine/audio/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "engine/audio/null_audio.h"
#include "engine/core/content_root.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// The mixer runs in the content's own format (every sound is 22,050 Hz mono and nothing is placed
// left or right): a sound is decoded into the mixer's format and kept, so at 44,100 Hz stereo each
// would take four times its size (the 8 s helicopter loop 1.4 MB instead of 0.35 MB). 512 samples a
// buffer keep the 23 ms latency of 1,024 at 44,100 Hz.
constexpr int kMixRate = 22050;
constexpr int kMixChannels = 1;
constexpr int kMixBufferSamples = 512;

// Rounds to the nearest mixer step, with MIX_MAX_VOLUME at 128: 0.7 gives 89.6, so 90. Keep v at
// zero or above, as Mix_Volume takes a negative number as a query and changes nothing.
int MixVolume(float v) {
    return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(kMixRate, MIX_DEFAULT_FORMAT, kMixChannels, kMixBufferSamples) != 0) {
        error = Mix_GetError();
        // The subsystem is up by now, and there is no object yet whose destructor would close it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    Mix_AllocateChannels(kChannels);
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Info("audio on SDL driver '{}'", driver ? driver : "?");
    return std::unique_ptr<SdlAudio>(new SdlAudio());
}

SdlAudio::~SdlAudio() {
    // Halted first, so that nothing is still being mixed when its data is freed below; the chunks
    // go before the mixer closes.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_)
        Mix_FreeMusic(music_);
    for (auto& [asset, chunk] : chunks_) {
        if (chunk)
            Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::Chunk(const std::string& asset) {
    auto it = chunks_.find(asset);
    if (it != chunks_.end())
        return it->second;
    // Stays null for a missing or unreadable file, and that null is stored too, so later requests
    // end at the lookup above.
    Mix_Chunk* chunk = nullptr;
    if (std::optional<std::filesystem::path> file = ResolveSoundAsset(asset)) {
        const std::string path = file->string();
        // Mix_LoadWAV loses its file handle when the file is not a sound; close it here instead.
        if (SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb")) {
            chunk = Mix_LoadWAV_RW(rw, 0);
            SDL_RWclose(rw);
        }
        if (!chunk)
            Log::Warning("sound '{}' cannot be read: {}", asset, Mix_GetError());
    }
    chunks_.emplace(asset, chunk);  // a bad asset is reported once
    return chunk;
}

int SdlAudio::PlaySound(const std::string& asset, const SoundParams& p) {
    Mix_Chunk* chunk = Chunk(asset);
    if (!chunk)
        return 0;
    // Channel -1 picks a free one; the last argument counts repeats, so 0 plays once and -1 loops
    // until halted.
    int ch = Mix_PlayChannel(-1, chunk, p.loop ? -1 : 0);
    if (ch < 0 || ch >= kChannels) {
        if (!warnedBusy_)
            Log::Warning("every sound channel is busy: '{}' not played", asset);
        warnedBusy_ = true;
        return 0;
    }
    Channel& c = channels_[static_cast<size_t>(ch)];
    // A new handle for each play makes an old one stop matching once its channel is reused.
    c.handle = ++serial_;
    c.group = p.group;
    c.volume = p.volume;
    Mix_Volume(ch, MixVolume(EffectiveVolume(p.group, p.volume)));
    return c.handle;
}

int SdlAudio::ChannelOf(int handle) const {
    if (handle <= 0)
        return -1;
    // A slot keeps its handle after the sound ends, hence the Mix_Playing test.
    for (int ch = 0; ch < kChannels; ++ch) {
        if (channels_[static_cast<size_t>(ch)].handle == handle && Mix_Playing(ch))
            return ch;
    }
    return -1;
}

void SdlAudio::StopSound(int handle) {
    int ch = ChannelOf(handle);
    if (ch >= 0)
        Mix_HaltChannel(ch);
}

void SdlAudio::StopAllSounds() {
    Mix_HaltChannel(-1);
}

bool SdlAudio::IsPlaying(int handle) const {
    return ChannelOf(handle) >= 0;
}

float SdlAudio::PlayingVolume(int handle) const {
    int ch = ChannelOf(handle);
    // Passing -1 only reads the volume, which comes back in mixer steps: 90 of 128 is 0.703.
    return ch < 0 ? -1.0f : static_cast<float>(Mix_Volume(ch, -1)) / MIX_MAX_VOLUME;
}

void SdlAudio::SetSoundVolume(int handle, float volume) {
    int ch = ChannelOf(handle);
    if (ch < 0)
        return;
    Channel& c = channels_[static_cast<size_t>(ch)];
    c.volume = volume;
    Mix_Volume(ch, MixVolume(EffectiveVolume(c.group, c.volume)));
}

bool SdlAudio::PlayMusic(const std::string& asset, float volume, bool loop) {
    // The old track ends even when the new one then fails to load.
    StopMusic();
    std::optional<std::filesystem::path> file = ResolveSoundAsset(asset);
    if (!file)
        return false;
    const std::string path = file->string();
    music_ = Mix_LoadMUS(path.c_str());
    if (!music_) {
        Log::Warning("music '{}' cannot be read: {}", asset, Mix_GetError());
        return false;
    }
    musicVolume_ = volume;
    Mix_VolumeMusic(MixVolume(EffectiveVolume(kMusicGroup, musicVolume_)));
    // Here the number counts plays, not repeats: 1 is once.
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
        Log::Warning("music '{}' cannot play: {}", asset, Mix_GetError());
        return false;
    }
    return true;
}

void SdlAudio::StopMusic() {
    Mix_HaltMusic();
    if (music_) {
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
}

bool SdlAudio::musicPlaying() const {
    // music_ stays set after a track runs out, so the mixer is asked as well.
    return music_ && Mix_PlayingMusic();
}

void SdlAudio::GroupChanged(const std::string& group) {
    for (int ch = 0; ch < kChannels; ++ch) {
        const Channel& c = channels_[static_cast<size_t>(ch)];
        // Idle channels are skipped, as PlaySound sets the volume anew when it reuses one.
        if (c.group == group && Mix_Playing(ch))
            Mix_Volume(ch, MixVolume(EffectiveVolume(group, c.volume)));
    }
    if (group == kMusicGroup)
        Mix_VolumeMusic(MixVolume(EffectiveVolume(kMusicGroup, musicVolume_)));
}

}  // namespace engine
