#pragma once
// Sound and music by asset path, in named sound groups ("Music", "Sound", "UISound", ...) that can
// be muted and turned down as a whole. SDL2_mixer plays them; when no audio device opens, the null
// backend keeps the same bookkeeping and plays nothing.

#include <map>
#include <memory>
#include <string>

namespace engine {

struct SoundParams {
    float volume = 1.0f;  // 0..1, times the group's volume
    bool loop = false;
    std::string group = "Sound";
};

class Audio {
public:
    static constexpr const char* kMusicGroup = "Music";

    virtual ~Audio() = default;
    /// SDL2_mixer on the first device that opens (SDL_AUDIODRIVER chooses the driver), or the null
    /// backend when none does.
    static std::unique_ptr<Audio> Create();

    virtual const char* name() const = 0;
    virtual bool isNull() const = 0;

    /// Plays a sound file under the content root. Returns a handle, or 0 when it cannot play (the
    /// file is missing or unreadable, or every channel is busy: logged).
    virtual int PlaySound(const std::string& asset, const SoundParams& params = {}) = 0;
    virtual void StopSound(int handle) = 0;
    virtual void StopAllSounds() = 0;
    virtual bool IsPlaying(int handle) const = 0;
    /// The volume a playing sound has now, 0..1 (group and mute applied); -1 when it is not playing.
    virtual float PlayingVolume(int handle) const = 0;
    /// Changes the volume (0..1, before the group's) of a playing sound; nothing for an ended one.
    virtual void SetSoundVolume(int handle, float volume) = 0;

    /// Plays a music file in the "Music" group, replacing the music playing. False when it cannot.
    virtual bool PlayMusic(const std::string& asset, float volume = 1.0f, bool loop = true) = 0;
    virtual void StopMusic() = 0;
    virtual bool musicPlaying() const = 0;

    void SetGroupMuted(const std::string& group, bool muted);
    bool groupMuted(const std::string& group) const;
    /// Clamped to 0..1; applies to the group's sounds already playing.
    void SetGroupVolume(const std::string& group, float volume);
    float groupVolume(const std::string& group) const;
    /// What a sound of `volume` in `group` plays at: 0 when the group is muted.
    float EffectiveVolume(const std::string& group, float volume) const;

protected:
    /// A group's mute or volume changed: update what is playing in it.
    virtual void GroupChanged(const std::string& group) = 0;

private:
    struct Group {
        bool muted = false;
        float volume = 1.0f;
    };
    std::map<std::string, Group, std::less<>> groups_;
};

}  // namespace engine
