#pragma once
// Playing the content's sounds by their table ids: a row of the "Sound", "UISound" or "Music"
// table gives the asset and how it plays, and the sound goes to the group of its kind. A missing
// row is logged and plays nothing.

#include <optional>

#include "engine/core/math.h"
#include "framework/user_data.h"

namespace ZorSpace {

class SoundExtension {
public:
    static constexpr const char* SoundGroup = "Sound";
    static constexpr const char* UISoundGroup = "UISound";

    /// Plays row `soundId` of the "Sound" table with the row's priority, loop, volume, spatial blend
    /// and distance, at `worldPosition` when given. Returns the framework's serial id (stop a
    /// looping sound with StopSound), or 0 when nothing plays.
    static int PlaySound(int soundId, std::optional<engine::Vec3> worldPosition = std::nullopt,
                         framework::UserDataPtr userData = {});
    /// Plays row `uiSoundId` of the "UISound" table with its priority and volume; the serial id or 0.
    static int PlayUISound(int uiSoundId, framework::UserDataPtr userData = {});
    /// Replaces the music playing with row `musicId` of the "Music" table, looping; the serial id
    /// or 0. A missing row leaves the music as it is.
    static int PlayMusic(int musicId);
    static void StopMusic();
    /// Stops a sound that is loading or playing; false when it is neither.
    static bool StopSound(int serialId);
    static bool IsPlayingSound(int serialId);
};

}  // namespace ZorSpace
