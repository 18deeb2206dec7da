/*
 * Plays sounds through an audio backend once their assets have loaded, on the agents of named
 * groups. A request waits in loading_ under its serial id; the success callback takes it out and
 * hands it to Start, which picks an agent or drops the request. From then on the agent holds the
 * serial id and the backend handle, so stopping a sound means looking in both places. Update
 * releases agents whose sounds have ended.
 */
#include "framework/sound_manager.h"

#include <algorithm>

#include "framework/log.h"
#include "framework/resource_manager.h"

namespace framework {

SoundManager::SoundManager(ResourceManager& resources, SoundBackend& backend)
    : resources_(resources), backend_(backend) {}

bool SoundManager::AddSoundGroup(std::string name, int agentCount, bool avoidBeingReplacedBySamePriority,
                                 bool mute, float volume) {
    if (HasSoundGroup(name))
        return false;
    // The group gets a copy of the name, because the original is moved into the map key next. The
    // unique_ptr keeps the group's address fixed, which the raw pointers in loading_ rely on.
    auto group = std::make_unique<SoundGroup>(name, agentCount, avoidBeingReplacedBySamePriority, mute,
                                              std::clamp(volume, 0.0f, 1.0f));
    groups_.emplace(std::move(name), std::move(group));
    return true;
}

SoundGroup* SoundManager::GetSoundGroup(std::string_view name) const {
    auto it = groups_.find(name);
    return it == groups_.end() ? nullptr : it->second.get();
}

// Muted gives 0; otherwise the two volumes multiply, so a group at 0.5 and a sound at 0.8 play at
// 0.4. A sound's own volume above 1 counts as 1.
float SoundManager::EffectiveVolume(const SoundGroup& group, float volumeInGroup) const {
    return group.mute_ ? 0.0f : group.volume_ * std::clamp(volumeInGroup, 0.0f, 1.0f);
}

void SoundManager::SetGroupMute(std::string_view name, bool mute) {
    SoundGroup* g = GetSoundGroup(name);
    if (!g)
        return;
    g->mute_ = mute;
    // Agents keep the volume they were requested with, not the multiplied one, so unmuting gives
    // each sound its level back.
    for (auto& a : g->agents_) {
        if (a.handle)
            backend_.SetVolume(a.handle, EffectiveVolume(*g, a.volumeInGroup));
    }
}

void SoundManager::SetGroupVolume(std::string_view name, float volume) {
    SoundGroup* g = GetSoundGroup(name);
    if (!g)
        return;
    g->volume_ = std::clamp(volume, 0.0f, 1.0f);
    for (auto& a : g->agents_) {
        if (a.handle)
            backend_.SetVolume(a.handle, EffectiveVolume(*g, a.volumeInGroup));
    }
}

int SoundManager::PlaySound(std::string_view asset, std::string_view groupName, int priority,
                            const PlaySoundParams& params, UserDataPtr userData) {
    SoundGroup* group = GetSoundGroup(groupName);
    if (!group) {
        Log::Warning("Can not play sound '{0}': sound group '{1}' does not exist.", asset, groupName);
        return 0;
    }
    int serialId = ++serial_;
    LoadAssetCallbacks callbacks;
    // Captures the serial id and not a pointer into loading_, whose elements move as others are
    // added or erased. When no entry has the id, the sound was stopped while loading and nothing
    // starts.
    callbacks.success = [this, serialId](const std::string&, const LoadedAsset&, float, const UserDataPtr&) {
        auto it = std::find_if(loading_.begin(), loading_.end(),
                               [&](const Loading& l) { return l.serialId == serialId; });
        if (it == loading_.end())
            return;
        Loading l = std::move(*it);
        loading_.erase(it);
        Start(l);
    };
    callbacks.failure = [this, serialId](const std::string& name, LoadResourceStatus,
                                         const std::string& message, const UserDataPtr&) {
        std::erase_if(loading_, [&](const Loading& l) { return l.serialId == serialId; });
        Log::Warning("Play sound '{0}' failure: {1}", name, message);
    };
    std::uint64_t request = resources_.LoadAsset(std::string(asset), priority, std::move(callbacks));
    // The entry stores the request id that LoadAsset returns, so it can only be added after the
    // call; the success callback counts on finding it here.
    loading_.push_back(
        Loading{serialId, std::string(asset), group, priority, params, std::move(userData), request});
    return serialId;
}

void SoundManager::Start(const Loading& l) {
    SoundGroup& g = *l.group;
    SoundGroup::Agent* agent = nullptr;
    for (auto& a : g.agents_) {
        if (!a.handle || !backend_.IsPlaying(a.handle)) {
            agent = &a;
            break;
        }
    }
    if (!agent) {
        // With no agent free, the lowest priority is the candidate, the first one among equals. If
        // the agents hold 10, 5 and 5 and the request has 5, the second agent is taken over,
        // unless the group protects equal priorities; then the request is dropped. A group has at
        // least one agent, so min_element has something to point to.
        SoundGroup::Agent* lowest =
            &*std::min_element(g.agents_.begin(), g.agents_.end(),
                               [](const auto& a, const auto& b) { return a.priority < b.priority; });
        bool yields = g.avoidBeingReplacedBySamePriority_ ? lowest->priority < l.priority
                                                          : lowest->priority <= l.priority;
        if (!yields) {
            Log::Warning("Play sound '{0}' failure: every agent of sound group '{1}' is busy.", l.asset,
                         g.Name());
            return;
        }
        agent = lowest;
    }
    // An agent whose sound ended keeps its handle until Update runs, so this stops either such a
    // leftover or the sound being replaced.
    if (agent->handle)
        backend_.Stop(agent->handle);
    SoundPlayback playback;
    playback.loop = l.params.loop;
    playback.volume = EffectiveVolume(g, l.params.volumeInSoundGroup);
    playback.spatialBlend = std::clamp(l.params.spatialBlend, 0.0f, 1.0f);
    playback.maxDistance = l.params.maxDistance;
    playback.hasPosition = l.params.worldPosition.has_value();
    if (playback.hasPosition)
        playback.position = *l.params.worldPosition;
    std::string error;
    int handle = backend_.Play(l.asset, playback, error);
    if (!handle) {
        Log::Warning("Play sound '{0}' failure: {1}", l.asset, error);
        *agent = {};
        return;
    }
    *agent = {l.serialId, handle, l.priority, l.params.volumeInSoundGroup};
}

bool SoundManager::StopSound(int serialId) {
    for (auto it = loading_.begin(); it != loading_.end(); ++it) {
        if (it->serialId != serialId)
            continue;
        resources_.CancelLoad(it->request);
        loading_.erase(it);
        return true;
    }
    for (auto& [name, g] : groups_) {
        for (auto& a : g->agents_) {
            // Cleared agents have serial id 0, so without the handle check a call with 0 would
            // match one and return true.
            if (a.serialId == serialId && a.handle) {
                backend_.Stop(a.handle);
                a = {};
                return true;
            }
        }
    }
    return false;
}

bool SoundManager::IsLoadingSound(int serialId) const {
    return std::any_of(loading_.begin(), loading_.end(),
                       [&](const Loading& l) { return l.serialId == serialId; });
}

bool SoundManager::IsPlayingSound(int serialId) const {
    for (auto& [name, g] : groups_) {
        for (auto& a : g->agents_) {
            if (a.serialId == serialId && a.handle)
                return backend_.IsPlaying(a.handle);
        }
    }
    return false;
}

void SoundManager::StopAllLoadingSounds() {
    for (Loading& l : loading_)
        resources_.CancelLoad(l.request);
    loading_.clear();
}

void SoundManager::StopAllLoadedSounds() {
    for (auto& [name, g] : groups_) {
        for (auto& a : g->agents_) {
            if (a.handle)
                backend_.Stop(a.handle);
            a = {};
        }
    }
}

int SoundManager::PlayMusic(std::string_view musicAssetName, float volume) {
    // Also cancels music that is still loading, since StopSound handles both states. The old music
    // is gone even if the group is missing and PlaySound returns 0.
    StopMusic();
    PlaySoundParams params;
    params.loop = true;
    params.volumeInSoundGroup = volume;
    musicSerialId_ = PlaySound(musicAssetName, kMusicGroup, kMusicPriority, params);
    return musicSerialId_;
}

void SoundManager::StopMusic() {
    if (musicSerialId_)
        StopSound(musicSerialId_);
    musicSerialId_ = 0;
}

void SoundManager::Update() {
    for (auto& [name, g] : groups_) {
        for (auto& a : g->agents_) {
            if (a.handle && !backend_.IsPlaying(a.handle)) {
                backend_.Stop(a.handle);
                a = {};
            }
        }
    }
}

}  // namespace framework
