#pragma once
// Sounds by asset in groups: each group has a number of agents (voices) and its own volume and
// mute. A play request loads the asset and starts on a later frame; when every agent of the group
// is busy, the sound with the lowest priority gives way (or the request fails). Music is one
// looping sound in the "Music" group.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "framework/sound_backend.h"
#include "framework/user_data.h"

namespace framework {

class ResourceManager;

struct PlaySoundParams {
    bool loop = false;
    float volumeInSoundGroup = 1.0f;
    float spatialBlend = 0.0f;
    float maxDistance = 100.0f;
    std::optional<engine::Vec3> worldPosition;
};

class SoundGroup {
public:
    SoundGroup(std::string name, int agentCount, bool avoidBeingReplacedBySamePriority, bool mute,
               float volume)
        : name_(std::move(name)),
          agents_(static_cast<size_t>(agentCount < 1 ? 1 : agentCount)),
          avoidBeingReplacedBySamePriority_(avoidBeingReplacedBySamePriority),
          mute_(mute),
          volume_(volume) {}

    const std::string& Name() const { return name_; }
    int AgentCount() const { return static_cast<int>(agents_.size()); }
    bool AvoidBeingReplacedBySamePriority() const { return avoidBeingReplacedBySamePriority_; }
    bool Mute() const { return mute_; }
    float Volume() const { return volume_; }

private:
    friend class SoundManager;
    struct Agent {
        int serialId = 0;
        int handle = 0;
        int priority = 0;
        float volumeInGroup = 1.0f;
    };
    std::string name_;
    std::vector<Agent> agents_;
    bool avoidBeingReplacedBySamePriority_;
    bool mute_;
    float volume_;
};

class SoundManager {
public:
    static constexpr const char* kMusicGroup = "Music";
    static constexpr int kMusicPriority = 64;

    SoundManager(ResourceManager& resources, SoundBackend& backend);

    bool AddSoundGroup(std::string name, int agentCount, bool avoidBeingReplacedBySamePriority = false,
                       bool mute = false, float volume = 1.0f);
    bool HasSoundGroup(std::string_view name) const { return groups_.count(name) != 0; }
    SoundGroup* GetSoundGroup(std::string_view name) const;
    void SetGroupMute(std::string_view name, bool mute);
    void SetGroupVolume(std::string_view name, float volume);

    /// Queues a sound; returns its serial id (from 1), or 0 when the group does not exist.
    int PlaySound(std::string_view soundAssetName, std::string_view soundGroupName, int priority,
                  const PlaySoundParams& params = {}, UserDataPtr userData = {});
    bool StopSound(int serialId);
    bool IsLoadingSound(int serialId) const;
    bool IsPlayingSound(int serialId) const;
    void StopAllLoadingSounds();
    void StopAllLoadedSounds();

    /// Stops the current music and starts this one, looping, in the "Music" group.
    int PlayMusic(std::string_view musicAssetName, float volume = 1.0f);
    void StopMusic();
    int MusicSerialId() const { return musicSerialId_; }

    /// Frees agents whose sounds ended.
    void Update();

private:
    struct Loading {
        int serialId;
        std::string asset;
        SoundGroup* group;
        int priority;
        PlaySoundParams params;
        UserDataPtr userData;
        std::uint64_t request;
    };
    void Start(const Loading& loading);
    float EffectiveVolume(const SoundGroup& group, float volumeInGroup) const;

    ResourceManager& resources_;
    SoundBackend& backend_;
    std::map<std::string, std::unique_ptr<SoundGroup>, std::less<>> groups_;
    std::vector<Loading> loading_;
    int serial_ = 0;
    int musicSerialId_ = 0;
};

}  // namespace framework
