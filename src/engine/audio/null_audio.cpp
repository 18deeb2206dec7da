/*
 * Keeps the results of playing without making sound: assets must still resolve, and sounds still
 * get handles.
 */
#include "engine/audio/null_audio.h"

#include <filesystem>

#include "engine/core/content_root.h"
#include "engine/core/log.h"

namespace engine {

std::optional<std::filesystem::path> ResolveSoundAsset(const std::string& asset) {
    try {
        return ContentRoot::Current().ResolveFile(asset);
    } catch (const ContentError& e) {
        Log::Warning("sound: {}", e.what());
    }
    return std::nullopt;
}

int NullAudio::PlaySound(const std::string& asset, const SoundParams&) {
    auto it = sounds_.find(asset);
    // The outcome is remembered, failures included, so replaying a missing sound returns 0 without
    // resolving or warning again.
    if (it == sounds_.end())
        it = sounds_.emplace(asset, ResolveSoundAsset(asset).has_value()).first;
    if (!it->second)
        return 0;
    ++played_;
    return ++serial_;
}

bool NullAudio::PlayMusic(const std::string& asset, float, bool) {
    // Resolved on each call; a failure also clears the flag left by earlier music.
    music_ = ResolveSoundAsset(asset).has_value();
    return music_;
}

}  // namespace engine
