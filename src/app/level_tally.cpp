#include "app/level_tally.h"

#include "app/trace_tap.h"

#include <fmt/format.h>

#include <algorithm>

#include <nlohmann/json.hpp>

namespace app {
namespace {

// Field readers that give the default for a missing field or one of another type (never throw).
double Number(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<double>() : 0.0;
}
std::string Text(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}
bool Flag(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace

void LevelTally::Read(std::string_view line) {
    // Most lines are logs and entity moves: a look at the kind first, a parse only for those counted.
    const std::string_view kind = TraceKind(line);
    const bool counted = kind == "shot" || kind == "state" || kind == "result" ||
                         (kind == "event" && line.find("NpcSurvivalEvent") != std::string_view::npos);
    if (!counted)
        return;
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object())
        return;
    const double rt = Number(j, "rt");
    if (kind == "state") {
        if (Text(j, "state") == "Running") {
            startedAt_ = rt;
            current_ = Level{};
        }
    } else if (kind == "shot") {
        if (current_.decided)
            return;
        ++current_.shots;
        if (Text(j, "layer") == "Monster")
            ++current_.hits;
    } else if (kind == "result") {
        if (current_.decided)
            return;  // the game takes only the first result of a level
        current_.decided = true;
        current_.success = Flag(j, "success");
        current_.level = static_cast<int>(Number(j, "level"));
        current_.shownLevel = static_cast<int>(Number(j, "shownLevel"));
        current_.seconds = std::max(0.0, rt - startedAt_);
    } else if (kind == "event" && Text(j, "name") == "NpcSurvivalEvent") {
        ++current_.rescued;
    }
}

LevelTally::Level LevelTally::Close() {
    Level done = current_;
    current_ = Level{};
    return done;
}

std::string LevelTally::Format(const Level& l) {
    const char* result = !l.decided ? "undecided" : l.success ? "success" : "fail";
    return fmt::format("level={} result={} seconds={:.1f} rescued={} shots={} hits={}", l.shownLevel, result,
                       l.seconds, l.rescued, l.shots, l.hits);
}

}  // namespace app
