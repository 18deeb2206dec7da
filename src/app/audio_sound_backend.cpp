/*
 * Starts sounds on the engine's audio module and reports a handle of zero or less as an error
 * naming the asset.
 */
#include "app/audio_sound_backend.h"

namespace app {

int AudioSoundBackend::Play(const std::string& asset, const framework::SoundPlayback& playback,
                            std::string& error) {
    int handle = audio_->PlaySound(asset, {playback.volume, playback.loop, kGroup});
    if (handle <= 0)
        error = "sound asset '" + asset + "' could not be played";
    return handle;
}

}  // namespace app
