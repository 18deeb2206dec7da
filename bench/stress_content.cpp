#include "stress_content.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

namespace bench {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const char* kAssets = "Assets/GameMain/";

bool ReadText(const fs::path& path, std::string& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path.string();
        return false;
    }
    std::stringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

bool WriteText(const fs::path& path, const std::string& text, std::string& error) {
    std::ofstream out(path, std::ios::trunc);
    out << text;
    if (!out) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

bool ReadJson(const fs::path& path, json& out, std::string& error) {
    std::string text;
    if (!ReadText(path, text, error))
        return false;
    out = json::parse(text, nullptr, false);
    if (out.is_discarded()) {
        error = "not JSON: " + path.string();
        return false;
    }
    return true;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream s(text);
    for (std::string line; std::getline(s, line);)
        lines.push_back(line);
    return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    return out;
}

// "Key = Value" lines of the configuration: the value of `key` replaced (or the line added).
void SetConfig(std::vector<std::string>& lines, const std::string& key, const std::string& value) {
    for (std::string& l : lines) {
        if (l.rfind(key + " ", 0) == 0 || l.rfind(key + "=", 0) == 0) {
            l = key + " = " + value;
            return;
        }
    }
    lines.push_back(key + " = " + value);
}

// A data-table row (tab-separated, first column empty) whose id is `id`: column `column` replaced.
bool SetCell(std::vector<std::string>& lines, const std::string& id, std::size_t column,
             const std::string& value) {
    for (std::string& l : lines) {
        if (l.empty() || l[0] == '#')
            continue;
        std::vector<std::string> cells;
        std::stringstream s(l);
        for (std::string cell; std::getline(s, cell, '\t');)
            cells.push_back(cell);
        if (cells.size() <= column || cells.size() < 2 || cells[1] != id)
            continue;
        cells[column] = value;
        l.clear();
        for (std::size_t i = 0; i < cells.size(); ++i)
            l += (i ? "\t" : "") + cells[i];
        return true;
    }
    return false;
}

json* Child(json& node, const std::string& name) {
    if (!node.contains("children"))
        return nullptr;
    for (json& c : node["children"]) {
        if (c.value("name", "") == name)
            return &c;
    }
    return nullptr;
}

}  // namespace

bool MakeStressContent(const std::string& shippedContent, const std::string& folder, const StressSize& size,
                       std::string& error) {
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::copy(shippedContent, folder, fs::copy_options::recursive, ec);
    if (ec) {
        error = "cannot copy the content to " + folder + ": " + ec.message();
        return false;
    }
    const fs::path root = fs::path(folder) / kAssets;

    // Survivors, bullets and the gun's rate. The gun fires at most once a frame, so 100 shots a second
    // need frames of 1/100 s or shorter.
    std::string text;
    if (!ReadText(root / "Configs/DefaultConfig.txt", text, error))
        return false;
    std::vector<std::string> config = Lines(text);
    SetConfig(config, "Game.NPCStart", std::to_string(size.survivors));
    SetConfig(config, "Game.ShowBullet", "true");
    if (!WriteText(root / "Configs/DefaultConfig.txt", Joined(config), error))
        return false;
    if (!ReadText(root / "DataTables/Gun.txt", text, error))
        return false;
    std::vector<std::string> guns = Lines(text);
    // Columns: (empty), Id, Note, MoveSpeed, FireCd (shots a second), Damage.
    for (const char* id : {"40001", "40002"}) {
        if (!SetCell(guns, id, 4, std::to_string(size.shotsPerSecond))) {
            error = std::string("no gun row ") + id + " in Gun.txt";
            return false;
        }
    }
    if (!WriteText(root / "DataTables/Gun.txt", Joined(guns), error))
        return false;

    // A marker for each survivor: a grid inside the group's trigger box (2.2 wide, 2 deep).
    json npcRoot;
    if (!ReadJson(root / "Prefabs/Survivors/NpcRoot.json", npcRoot, error))
        return false;
    npcRoot["children"] = json::array();
    const int perRow = 10;
    for (int i = 0; i < size.survivors; ++i) {
        const float x = -0.99f + 0.22f * static_cast<float>(i % perRow);
        const float z = 0.3f - 0.18f * static_cast<float>(i / perRow);
        npcRoot["children"].push_back(
            {{"name", "NpcPos" + std::to_string(i + 1)}, {"position", {x, 0.0f, z}}});
    }
    if (!WriteText(root / "Prefabs/Survivors/NpcRoot.json", npcRoot.dump(1), error))
        return false;

    // A place for each monster (the group lays them out itself, in rows of two).
    json monsterRoot;
    if (!ReadJson(root / "Prefabs/Monsters/MonsterRoot.json", monsterRoot, error))
        return false;
    json* points = Child(monsterRoot, "PointRoot");
    if (!points) {
        error = "no PointRoot in MonsterRoot.json";
        return false;
    }
    (*points)["children"] = json::array();
    for (int i = 0; i < size.monsters; ++i)
        (*points)["children"].push_back(
            {{"name", "Point" + std::to_string(i)}, {"position", {0.0f, 0.0f, -3.0f}}});
    if (!WriteText(root / "Prefabs/Monsters/MonsterRoot.json", monsterRoot.dump(1), error))
        return false;

    // Level 1: the opening sequence shows monster 0; the other monsters come from triggers spread
    // along the road between the first and the last of the level's own, named 1 to 5 in turn (the
    // level row has six monster kinds).
    json level;
    if (!ReadJson(root / "Scenes/Level1.json", level, error))
        return false;
    json* triggers = nullptr;
    for (json& r : level["roots"]) {
        if (r.value("name", "") == "MonsterTriggers")
            triggers = &r;
    }
    if (!triggers || !triggers->contains("children") || (*triggers)["children"].empty()) {
        error = "no MonsterTriggers in Level1.json";
        return false;
    }
    const json model = (*triggers)["children"].front();
    const float firstZ = (*triggers)["children"].front()["position"][2].get<float>();
    const float lastZ = (*triggers)["children"].back()["position"][2].get<float>();
    const int count = size.monsters - 1;
    (*triggers)["children"] = json::array();
    for (int i = 0; i < count; ++i) {
        json t = model;
        t["name"] = std::to_string(i % 5 + 1);
        const float f = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
        t["position"][2] = firstZ + (lastZ - firstZ) * f;
        (*triggers)["children"].push_back(t);
    }
    return WriteText(root / "Scenes/Level1.json", level.dump(1), error);
}

}  // namespace bench
