#include "engine/audio/null_audio.h"

#include <filesystem>

#include "engine/core/content_root.h"
#include "engine/core/log.h"

namespace engine {

bool SoundAssetExists(const std::string& asset) {
    try {
        std::filesystem::path p = ContentRoot::Current().Resolve(asset);
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec))
            return true;
        Log::Warning("sound '{}' not found", asset);
    } catch (const std::exception& e) {
        Log::Warning("sound '{}': {}", asset, e.what());
    }
    return false;
}

int NullAudio::PlaySound(const std::string& asset, const SoundParams&) {
    if (!SoundAssetExists(asset))
        return 0;
    ++played_;
    return ++serial_;
}

bool NullAudio::PlayMusic(const std::string& asset, float, bool) {
    music_ = SoundAssetExists(asset);
    return music_;
}

}  // namespace engine
