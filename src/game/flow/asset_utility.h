#pragma once
// How a table row's asset name becomes a content path. The tables name full content paths
// ("Assets/GameMain/Prefabs/Weapons/Plane.json"), so each kind's path is the name itself; the functions
// stay so that a folder layout can change in one place.

#include <string>
#include <string_view>

namespace ZorSpace {

struct AssetUtility {
    static std::string GetEntityAsset(std::string_view assetName) { return std::string(assetName); }
    static std::string GetSceneAsset(std::string_view assetName) { return std::string(assetName); }
    static std::string GetUIFormAsset(std::string_view assetName) { return std::string(assetName); }
    static std::string GetSoundAsset(std::string_view assetName) { return std::string(assetName); }
    static std::string GetMusicAsset(std::string_view assetName) { return std::string(assetName); }
    static std::string GetConfigAsset(std::string_view name) {
        return "Assets/GameMain/Configs/" + std::string(name) + ".txt";
    }
};

}  // namespace ZorSpace
