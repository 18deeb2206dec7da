#include "engine/core/script_input.h"

#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/content_root.h"
#include "engine/core/log.h"
#include "engine/core/scene_loader.h"

namespace engine {

using nlohmann::json;

std::vector<int> JsonArrayElementLines(const std::string& text) {
    std::vector<int> lines;
    int line = 1, depth = 0;
    bool inString = false, escape = false, expectElement = false;
    for (char c : text) {
        if (c == '\n')
            ++line;
        if (inString) {
            if (escape)
                escape = false;
            else if (c == '\\')
                escape = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        if (depth == 1 && expectElement && c != ']') {
            lines.push_back(line);
            expectElement = false;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                ++depth;
                if (depth == 1 && c == '[')
                    expectElement = true;
                break;
            case ']':
            case '}':
                --depth;
                break;
            case ',':
                if (depth == 1)
                    expectElement = true;
                break;
            default:
                break;
        }
    }
    return lines;
}

ScriptInput ScriptInput::Parse(const std::string& text, const std::string& file) {
    json doc = ParseJsonText(text, file);
    if (!doc.is_array())
        throw ContentError(file + ":1: a script is a JSON array of actions");
    std::vector<int> lines = JsonArrayElementLines(text);
    ScriptInput script;
    double lastT = 0.0;
    for (size_t i = 0; i < doc.size(); ++i) {
        const json& a = doc[i];
        int line = i < lines.size() ? lines[i] : 0;
        auto fail = [&](const std::string& why) -> void {
            throw ContentError(fmt::format("{}:{}: action {}: {}", file, line, i, why));
        };
        if (!a.is_object())
            fail("expected an object");
        Action act;
        act.line = line;
        if (!a.contains("t") || !a["t"].is_number() || a["t"].get<double>() < 0.0)
            fail("\"t\" must be a number of seconds >= 0");
        act.t = a["t"].get<double>();
        if (act.t < lastT)
            fail("actions must be in time order");
        lastT = act.t;
        int kinds = 0;
        for (auto it = a.begin(); it != a.end(); ++it) {
            const std::string& k = it.key();
            if (k == "t")
                continue;
            if (k == "tap") {
                ++kinds;
                if (!it->is_string() || it->get<std::string>().empty())
                    fail("\"tap\" names a UI node");
                act.kind = Kind::Tap;
                act.node = it->get<std::string>();
            } else if (k == "finger") {
                ++kinds;
                std::string what = it->is_string() ? it->get<std::string>() : "";
                if (what == "down")
                    act.kind = Kind::FingerDown;
                else if (what == "move")
                    act.kind = Kind::FingerMove;
                else if (what == "up")
                    act.kind = Kind::FingerUp;
                else
                    fail("\"finger\" is \"down\", \"move\" or \"up\"");
            } else if (k == "key") {
                ++kinds;
                act.kind = Kind::Key;
                act.key = it->is_string() ? KeyFromName(it->get<std::string>()) : Key::None;
                if (act.key == Key::None)
                    fail("unknown key " + it->dump());
            } else if (k == "quit") {
                ++kinds;
                if (!it->is_boolean() || !it->get<bool>())
                    fail("\"quit\" must be true");
                act.kind = Kind::Quit;
            } else if (k == "x" || k == "y") {
                if (!it->is_number())
                    fail("\"" + k + "\" must be a number of pixels");
                (k == "x" ? act.point.x : act.point.y) = it->get<float>();
                act.hasPoint = true;
            } else if (k == "id") {
                if (!it->is_number_integer() || it->get<int>() < 0)
                    fail("\"id\" must be a touch number >= 0");
                act.id = it->get<int>();
            } else if (k == "hold") {
                if (!it->is_number() || it->get<double>() < 0.0)
                    fail("\"hold\" must be seconds >= 0");
                act.hold = it->get<double>();
            } else {
                fail("unknown field \"" + k + "\"");
            }
        }
        if (kinds != 1)
            fail("an action has exactly one of \"tap\", \"finger\", \"key\" or \"quit\"");
        bool needsPoint = act.kind == Kind::FingerDown || act.kind == Kind::FingerMove;
        if (needsPoint && (!a.contains("x") || !a.contains("y")))
            fail("a finger down or move needs \"x\" and \"y\"");
        script.actions_.push_back(act);
    }
    return script;
}

ScriptInput ScriptInput::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw ContentError(path + ": cannot open the script");
    std::ostringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), path);
}

void ScriptInput::Perform(const Action& a, double now) {
    auto note = [&](const std::string& s) {
        if (observer_)
            observer_(s);
    };
    switch (a.kind) {
        case Kind::Tap: {
            std::optional<Vec2> p = locator_ ? locator_(a.node) : std::nullopt;
            if (!p) {
                Log::Warning("script line {}: no active UI node '{}' to tap; skipped", a.line, a.node);
                note("tap " + a.node + " (missing)");
                return;
            }
            Input::SetMousePosition(*p);
            Input::SetMouseButton(0, true);
            releases_.push_back({now, false, Key::None, true});
            note("tap " + a.node);
            return;
        }
        case Kind::FingerDown:
        case Kind::FingerMove:
        case Kind::FingerUp: {
            const char* what = a.kind == Kind::FingerDown   ? "down"
                               : a.kind == Kind::FingerMove ? "move"
                                                            : "up";
            if (a.id < 0) {
                Vec2 p = a.hasPoint ? a.point : mouseFinger_;
                mouseFinger_ = p;
                Input::SetMousePosition(p);
                if (a.kind == Kind::FingerDown)
                    Input::SetMouseButton(0, true);
                if (a.kind == Kind::FingerUp)
                    Input::SetMouseButton(0, false);
            } else {
                if (a.kind == Kind::FingerDown)
                    Input::TouchDown(a.id, a.point);
                else if (a.kind == Kind::FingerMove)
                    Input::TouchMove(a.id, a.point);
                else {
                    Vec2 p = a.point;
                    for (const Touch& t : Input::touches()) {
                        if (t.fingerId == a.id && !a.hasPoint)
                            p = t.position;
                    }
                    Input::TouchUp(a.id, p);
                }
            }
            note(fmt::format("finger {} {} {:.0f},{:.0f}", a.id, what, a.point.x, a.point.y));
            return;
        }
        case Kind::Key:
            Input::SetKey(a.key, true);
            releases_.push_back({now + a.hold, true, a.key, a.hold <= 0.0});
            note("key " + std::string(KeyName(a.key)));
            return;
        case Kind::Quit:
            quit_ = true;
            note("quit");
            return;
    }
}

void ScriptInput::Poll(double unscaledTime) {
    // Releases first, so a press lasts at least one whole frame.
    std::vector<Release> pending;
    pending.swap(releases_);
    for (const Release& r : pending) {
        if (r.afterFrame || unscaledTime + 1e-9 >= r.t) {
            if (r.key)
                Input::SetKey(r.k, false);
            else
                Input::SetMouseButton(0, false);
        } else {
            releases_.push_back(r);
        }
    }
    while (next_ < actions_.size() && actions_[next_].t <= unscaledTime + 1e-9) {
        Perform(actions_[next_], unscaledTime);
        ++next_;
    }
}

}  // namespace engine
