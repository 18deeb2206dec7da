/*
 * Turns a JSON array of named positions into one shared static list of points. PauseNpcJson
 * empties the list and requests the file through LoadAsset, which carries the caller's callback as
 * user data to the load's success handler. That handler passes the asset on, ReadNpcPositions
 * parses its document, and the result replaces the list whole. Until then, and after a failed load
 * or a malformed element, readers of the list find it empty.
 */
#include "game/data/game_ai_utility.h"

#include <fmt/format.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "framework/log.h"
#include "framework/resource_manager.h"
#include "framework/text_parse.h"
#include "framework/user_data.h"
#include "game/game_entry.h"

namespace ZorSpace {

std::vector<engine::Vec3> GameAiUtility::NpcPosArrs;

namespace {

// The callback travels to the load's success handler as its user data.
class LoadAssetCbData final : public framework::UserData {
public:
    explicit LoadAssetCbData(GameAiUtility::LoadAssetCb cb) : callback(std::move(cb)) {}
    GameAiUtility::LoadAssetCb callback;
};

std::string NpcJsonPath() {
    return fmt::format("Assets/GameMain/Configs/{0}.json", GameAiUtility::NpcJsonName);
}

// "Npcs.json: /3/position (\"Npc4\")": where a position's fault is, with the element's name.
std::string Where(std::string_view file, std::size_t index, const nlohmann::json& element) {
    // The name is optional: without one, or with one that is not a string, the index alone
    // identifies the element. The type test comes first because get<std::string> throws on other
    // JSON types.
    auto name = element.find("name");
    if (name != element.end() && name->is_string()) {
        return fmt::format("{0}: /{1}/position (\"{2}\")", file, index, name->get<std::string>());
    }
    return fmt::format("{0}: /{1}/position", file, index);
}

}  // namespace

void GameAiUtility::PreLoadAssest() {
    PauseNpcJson();
}

void GameAiUtility::PauseNpcJson() {
    NpcPosArrs.clear();
    const std::string path = NpcJsonPath();
    // The path is captured by value because the callback can outlive this call's local variables.
    LoadAsset(path, [path](const framework::LoadedAsset& asset) {
        if (!asset.document) {
            framework::Log::Error("{0}: the survivor positions are not a JSON text.", path);
            return;
        }
        NpcPosArrs = ReadNpcPositions(*asset.document, path);
    });
}

void GameAiUtility::LoadAsset(const std::string& fullPath, LoadAssetCb cb) {
    if (!GameEntry::Resource) {
        framework::Log::Error("Can not load asset '{0}': no resource loading is set.", fullPath);
        return;
    }
    framework::LoadAssetCallbacks callbacks;
    callbacks.success = [](const std::string& /*assetName*/, const framework::LoadedAsset& asset,
                           float /*duration*/, const framework::UserDataPtr& userData) {
        // Skips user data of another type and an empty callback, since calling an empty
        // std::function throws.
        if (auto* data = framework::UserDataAs<LoadAssetCbData>(userData); data && data->callback)
            data->callback(asset);
    };
    GameEntry::Resource->LoadAsset(fullPath, LoadPriority, std::move(callbacks),
                                   std::make_shared<LoadAssetCbData>(std::move(cb)));
}

std::vector<engine::Vec3> GameAiUtility::ReadNpcPositions(const nlohmann::json& doc, std::string_view file) {
    if (!doc.is_array()) {
        framework::Log::Error(
            "{0}: the survivor positions must be a JSON array of {{\"name\", \"position\"}} objects.", file);
        return {};
    }
    std::vector<engine::Vec3> positions;
    positions.reserve(doc.size());
    for (std::size_t i = 0; i < doc.size(); ++i) {
        const nlohmann::json& element = doc[i];
        if (!element.is_object()) {
            framework::Log::Error("{0}: /{1}: expected an object with \"name\" and \"position\".", file, i);
            // One malformed element discards the positions gathered so far as well, so the result
            // never holds a shortened list whose indices no longer match the file.
            return {};
        }
        auto position = element.find("position");
        if (position == element.end() || !position->is_string()) {
            framework::Log::Error("{0}: /{1}/position: expected a string such as \"1.5_0_-3\".", file, i);
            return {};
        }
        // The parts below are views into this string, so it has to live until the element is done.
        const std::string text = position->get<std::string>();
        float xyz[3] = {0.0f, 0.0f, 0.0f};
        std::size_t parts = 0;
        std::size_t start = 0;
        // Splits at each "_": "1.5_0_-3" is cut at 3 and 5, then no further, giving "1.5", "0" and
        // "-3" with parts at 3. An empty string still counts as one part.
        while (true) {
            const std::size_t cut = text.find('_', start);
            const std::string_view part = std::string_view(text).substr(
                start, cut == std::string::npos ? std::string::npos : cut - start);
            // Parts beyond the third are counted but not read, so "1_2_3_4" gives (1, 2, 3)
            // without a warning.
            if (parts < 3) {
                std::optional<float> value = framework::ParseFloat(part);
                xyz[parts] = value.value_or(0.0f);
                if (!value) {
                    framework::Log::Warning("{0} '{1}': part {2} '{3}' is not a number; it reads as 0.",
                                            Where(file, i, element), text, parts, part);
                }
            }
            ++parts;
            if (cut == std::string::npos)
                break;
            start = cut + 1;
        }
        // For "5_2" the loop ends with parts at 2 and the third coordinate keeps its initial 0.
        if (parts < 3) {
            framework::Log::Warning("{0} '{1}' has {2} of 3 parts; the missing ones read as 0.",
                                    Where(file, i, element), text, parts);
        }
        positions.emplace_back(xyz[0], xyz[1], xyz[2]);
    }
    return positions;
}

}  // namespace ZorSpace
