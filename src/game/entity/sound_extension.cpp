/*
 * Plays sounds by table id. The three play methods follow the same path: find the row, return 0 if
 * it is missing, return 0 if there is no sound manager, then hand the asset path and the row's
 * settings to the manager. The serial id that comes back is what StopSound and IsPlayingSound
 * take.
 */
#include "game/entity/sound_extension.h"

#include "framework/data_table_manager.h"
#include "framework/log.h"
#include "framework/sound_manager.h"
#include "game/data/dr_music.h"
#include "game/data/dr_sound.h"
#include "game/data/dr_ui_sound.h"
#include "game/flow/asset_utility.h"
#include "game/game_entry.h"

namespace ZorSpace {
namespace {

template <typename Row>
const Row* FindRow(int id) {
    const auto* table = GameEntry::DataTable ? GameEntry::DataTable->GetDataTable<Row>() : nullptr;
    return table ? table->GetDataRow(id) : nullptr;
}

/// A missing row is reported once: the gun asks for its sound twice a second.
template <typename Row>
bool FirstMiss(int id) {
    const auto* table = GameEntry::DataTable ? GameEntry::DataTable->GetDataTable<Row>() : nullptr;
    // Without a table this is true on each call, so the warning repeats until the table exists;
    // only an existing table can remember an id.
    return !table || table->FirstMiss(id);
}

}  // namespace

int SoundExtension::PlaySound(int soundId, std::optional<engine::Vec3> worldPosition,
                              framework::UserDataPtr userData) {
    const DRSound* row = FindRow<DRSound>(soundId);
    if (!row) {
        if (FirstMiss<DRSound>(soundId))
            framework::Log::Warning("Can not load sound '{}' from data table.", soundId);
        return 0;
    }
    // Tested after the row, so a wrong id is logged even when no sound manager exists.
    if (!GameEntry::Sound)
        return 0;
    framework::PlaySoundParams params;
    params.loop = row->Loop();
    params.volumeInSoundGroup = row->Volume();
    params.spatialBlend = row->SpatialBlend();
    params.maxDistance = row->MaxDistance();
    // An empty optional is passed on as it is, which keeps "no position" distinct from the origin.
    params.worldPosition = worldPosition;
    return GameEntry::Sound->PlaySound(AssetUtility::GetSoundAsset(row->AssetName()), SoundGroup,
                                       row->Priority(), params, std::move(userData));
}

int SoundExtension::PlayUISound(int uiSoundId, framework::UserDataPtr userData) {
    const DRUISound* row = FindRow<DRUISound>(uiSoundId);
    if (!row) {
        if (FirstMiss<DRUISound>(uiSoundId))
            framework::Log::Warning("Can not load UI sound '{}' from data table.", uiSoundId);
        return 0;
    }
    if (!GameEntry::Sound)
        return 0;
    // Only the volume is set; loop, spatial blend, distance and position keep the defaults of
    // PlaySoundParams.
    framework::PlaySoundParams params;
    params.volumeInSoundGroup = row->Volume();
    return GameEntry::Sound->PlaySound(AssetUtility::GetSoundAsset(row->AssetName()), UISoundGroup,
                                       row->Priority(), params, std::move(userData));
}

int SoundExtension::PlayMusic(int musicId) {
    const DRMusic* row = FindRow<DRMusic>(musicId);
    if (!row) {
        if (FirstMiss<DRMusic>(musicId))
            framework::Log::Warning("Can not load music '{}' from data table.", musicId);
        return 0;
    }
    if (!GameEntry::Sound)
        return 0;
    // Only the asset name is taken from the row; no group, priority or volume is passed.
    return GameEntry::Sound->PlayMusic(AssetUtility::GetMusicAsset(row->AssetName()));
}

void SoundExtension::StopMusic() {
    if (GameEntry::Sound)
        GameEntry::Sound->StopMusic();
}

bool SoundExtension::StopSound(int serialId) {
    // The && guards against a null manager: without one the answer is false.
    return GameEntry::Sound && GameEntry::Sound->StopSound(serialId);
}

bool SoundExtension::IsPlayingSound(int serialId) {
    return GameEntry::Sound && GameEntry::Sound->IsPlayingSound(serialId);
}

}  // namespace ZorSpace
