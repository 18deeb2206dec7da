#pragma once
// Loads the survivor-position file "Assets/GameMain/Configs/Npcs.json" at start-up and keeps its
// positions. The level flow places survivors from its own markers; the list is offered to others.

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace framework {
struct LoadedAsset;
}  // namespace framework

namespace ZorSpace {

class GameAiUtility {
public:
    using LoadAssetCb = std::function<void(const framework::LoadedAsset& asset)>;

    static constexpr const char* NpcJsonName = "Npcs";
    static constexpr int LoadPriority = 80;

    /// Starts loading the survivor positions; called once on entering the main procedure.
    static void PreLoadAssest();
    /// Empties the list and (re)loads it from the file; the list fills when the load completes.
    static void PauseNpcJson();
    static const std::vector<engine::Vec3>& GetNpcPoses() { return NpcPosArrs; }
    /// Loads an asset through GameEntry::Resource with priority 80 and hands it to `cb`; a failed
    /// load calls nothing.
    static void LoadAsset(const std::string& fullPath, LoadAssetCb cb);

    /// The positions of a parsed survivor-position file, in file order. A file that is not an
    /// array of {"name", "position"} objects is an error (logged with `file` and the JSON path)
    /// and gives none. A part that is not a number, or missing because the position has fewer
    /// than three parts, reads as 0 with a warning naming the element.
    static std::vector<engine::Vec3> ReadNpcPositions(const nlohmann::json& doc, std::string_view file);

    static std::vector<engine::Vec3> NpcPosArrs;
};

}  // namespace ZorSpace
