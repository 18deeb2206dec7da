#pragma once
// The silent backend: sounds and music are checked (the file must exist under the content root) and
// counted, but nothing plays and nothing is ever playing. A sound is checked the first time it is
// asked for, as the mixer reads it once: a bad one is reported once and never counts.

#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/audio/audio.h"

namespace engine {

class NullAudio : public Audio {
public:
    const char* name() const override { return "null"; }
    bool isNull() const override { return true; }
    int PlaySound(const std::string& asset, const SoundParams& params = {}) override;
    void StopSound(int) override {}
    void StopAllSounds() override {}
    bool IsPlaying(int) const override { return false; }
    float PlayingVolume(int) const override { return -1.0f; }
    void SetSoundVolume(int, float) override {}
    bool PlayMusic(const std::string& asset, float volume = 1.0f, bool loop = true) override;
    void StopMusic() override { music_ = false; }
    bool musicPlaying() const override { return music_; }

    /// Sounds asked for so far that exist.
    int soundsPlayed() const { return played_; }

protected:
    void GroupChanged(const std::string&) override {}

private:
    std::unordered_map<std::string, bool> sounds_;  // asset -> found, for every sound asked for
    int played_ = 0;
    int serial_ = 0;
    bool music_ = false;
};

/// The real path of the sound file `asset` names, checked as ContentRoot::ResolveFile checks (inside
/// the root once links are followed, a regular file, within the size cap); nothing, logged, otherwise.
std::optional<std::filesystem::path> ResolveSoundAsset(const std::string& asset);

}  // namespace engine
