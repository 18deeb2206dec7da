#include "app/level_tally.h"

#include "app/trace_tap.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/json_number.h"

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

// A trace line read as a flat object of plain text, the way the tracer writes them: members whose
// values are numbers, true, false, null or strings of printable ASCII without escapes. Such a line
// parses as JSON exactly when the reading gets through it, and then a member's string is the text
// between its quotes. Anything else (an escape, a byte past ASCII, a nested value) is left to the
// full parse: the reading says it cannot tell.
class FlatLine {
public:
    explicit FlatLine(std::string_view line) : s_(line) {}

    /// True when the whole line was read so; `value` is then the string of the last member named
    /// `key`, or empty when there is none or its value is no string (as the full parse would give).
    bool String(std::string_view key, std::string_view& value) {
        value = {};
        Space();
        if (!Take('{'))
            return false;
        Space();
        if (!Take('}')) {
            for (;;) {
                std::string_view name, text;
                if (!Text(name))
                    return false;
                Space();
                if (!Take(':'))
                    return false;
                Space();
                const bool isText = At() == '"';
                if (isText ? !Text(text) : !Scalar())
                    return false;
                if (name == key)
                    value = isText ? text : std::string_view();
                Space();
                if (Take(','))
                    Space();
                else if (Take('}'))
                    break;
                else
                    return false;
            }
        }
        Space();
        return i_ == s_.size();
    }

private:
    // The character at the reading point, or 0 past the end (a 0 in the line fails every test too).
    char At() const { return i_ < s_.size() ? s_[i_] : '\0'; }
    bool Take(char c) {
        if (At() != c)
            return false;
        ++i_;
        return true;
    }
    void Space() {
        while (At() == ' ' || At() == '\t' || At() == '\n' || At() == '\r')
            ++i_;
    }
    bool Text(std::string_view& text) {
        if (!Take('"'))
            return false;
        const std::size_t from = i_;
        for (;; ++i_) {
            if (i_ == s_.size())
                return false;
            const unsigned char c = static_cast<unsigned char>(s_[i_]);
            if (c == '"')
                break;
            if (c == '\\' || c < 0x20 || c >= 0x80)
                return false;
        }
        text = s_.substr(from, i_ - from);
        ++i_;
        return true;
    }
    // A literal or a JSON number.
    bool Scalar() {
        for (std::string_view word : {"true", "false", "null"}) {
            if (s_.substr(i_, word.size()) == word) {
                i_ += word.size();
                return true;
            }
        }
        engine::json_number::Scan number;
        const char* at = s_.data() + i_;
        if (!engine::json_number::ScanNumber(at, s_.data() + s_.size(), number))
            return false;
        i_ += static_cast<std::size_t>(number.end - at);
        return true;
    }

    std::string_view s_;
    std::size_t i_ = 0;
};

}  // namespace

void LevelTally::Read(std::string_view line) {
    // Most lines are logs and entity moves: a look at the kind first, a parse only for those counted.
    const std::string_view kind = TraceKind(line);
    const bool counted = kind == "shot" || kind == "state" || kind == "result" ||
                         (kind == "event" && line.find("NpcSurvivalEvent") != std::string_view::npos);
    if (!counted)
        return;
    // A shot, the line most often counted, is mostly read without a parse.
    if (kind == "shot") {
        if (current_.decided)
            return;
        std::string_view layer;
        if (FlatLine(line).String("layer", layer)) {
            ++current_.shots;
            if (layer == "Monster")
                ++current_.hits;
            return;
        }
    }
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
