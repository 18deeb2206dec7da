#pragma once
// Names the game shares: layer names and numbers, asset load priorities and the settings keys.

#include <string>
#include <string_view>

namespace ZorSpace {

class Constant {
public:
    class Layer {
    public:
        static constexpr const char* DefaultLayerName = "Default";
        static constexpr const char* UILayerName = "UI";
        static constexpr const char* TargetableObjectLayerName = "Targetable Object";

        /// The engine's layer numbers of the names above (-1 while a name has no layer).
        static int DefaultLayerId();
        static int UILayerId();
        static int TargetableObjectLayerId();
    };

    /// Load priorities handed to the resource loading; higher loads first.
    class AssetPriority {
    public:
        static constexpr int ConfigAsset = 100;
        static constexpr int DataTableAsset = 100;
        static constexpr int DictionaryAsset = 100;
        static constexpr int FontAsset = 50;
        static constexpr int MusicAsset = 20;
        static constexpr int SceneAsset = 0;
        static constexpr int SoundAsset = 30;
        static constexpr int UIFormAsset = 50;
        static constexpr int UISoundAsset = 30;
        static constexpr int PlayerAsset = 90;
        static constexpr int NpcAsset = 80;
        static constexpr int MonsterAsset = 70;
        static constexpr int EffectAsset = 80;
        static constexpr int SpriteAsset = 60;
        static constexpr int DownAsset = 80;
    };

    /// Keys of the persisted settings store.
    class Setting {
    public:
        static constexpr const char* Language = "Setting.Language";
        static constexpr const char* SoundGroupMuted = "Setting.{0}Muted";
        static constexpr const char* SoundGroupVolume = "Setting.{0}Volume";
        static constexpr const char* MusicMuted = "Setting.MusicMuted";
        static constexpr const char* MusicVolume = "Setting.MusicVolume";
        static constexpr const char* SoundMuted = "Setting.SoundMuted";
        static constexpr const char* SoundVolume = "Setting.SoundVolume";
        static constexpr const char* UISoundMuted = "Setting.UISoundMuted";
        static constexpr const char* UISoundVolume = "Setting.UISoundVolume";
        static constexpr const char* UserSetting = "Setting.User";

        /// SoundGroupMuted and SoundGroupVolume filled with a sound group's name ("Music" gives
        /// "Setting.MusicMuted").
        static std::string SoundGroupMutedKey(std::string_view soundGroupName);
        static std::string SoundGroupVolumeKey(std::string_view soundGroupName);
    };
};

}  // namespace ZorSpace
