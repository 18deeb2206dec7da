/*
 * Turns a JSON script into a list of checked, timed actions and replays them as calls on Input.
 * Parse first sweeps the text for faults the real parser would hide or not place, then parses it,
 * finds the line of each element and checks the actions one by one, so a fault throws before a
 * script exists. After that Poll drives everything: each call lets go of what is due in releases_,
 * then passes due actions in order to Perform. Perform presses at once and queues tap and key
 * releases for a later Poll.
 */
#include "engine/core/script_input.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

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
        // Tested before the switch, because an element's first character may itself be a brace or
        // a quote that changes the state below. The closing bracket is excluded so that an empty
        // array gives no lines.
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

namespace {

constexpr std::uintmax_t kMaxScriptBytes = 16 * 1024 * 1024;

// Finds the first key given twice in one object, and the top-level element it is in (the parser
// keeps the last of the two without a word).
struct DuplicateKeyFinder : nlohmann::json_sax<json> {
    std::vector<std::set<std::string>> objects;  // keys seen, per open object
    // True for an object, false for an array. Unlike `objects`, it has an entry for both, so its
    // size is the nesting depth.
    std::vector<bool> isObject;                  // the open containers
    long element = -1;                           // index in the top-level array
    std::string duplicate;
    std::size_t errorAt = 0;  // byte offset of a syntax fault
    int errorId = 0;          // its nlohmann exception id; 0 when none

    // Counts a value only when the outer array is the sole open container. The start handlers call
    // this before they push, so a container counts as one element and its contents do not: in
    // [{"t":1},{"t":2,"t":3}] the repeated key is met with element at 1.
    void Value() {
        if (isObject.size() == 1 && !isObject[0])
            ++element;
    }
    bool null() override { return Value(), true; }
    bool boolean(bool) override { return Value(), true; }
    bool number_integer(number_integer_t) override { return Value(), true; }
    bool number_unsigned(number_unsigned_t) override { return Value(), true; }
    bool number_float(number_float_t, const string_t&) override { return Value(), true; }
    bool string(string_t&) override { return Value(), true; }
    bool binary(binary_t&) override { return Value(), true; }
    bool start_object(std::size_t) override {
        Value();
        isObject.push_back(true);
        objects.emplace_back();
        return true;
    }
    // Returning false ends the sweep, which leaves `element` at the action holding the repeated
    // key. Each open object has its own set, so the same key in two different objects is no
    // duplicate.
    bool key(string_t& k) override {
        if (!objects.back().insert(k).second) {
            duplicate = k;
            return false;
        }
        return true;
    }
    bool end_object() override {
        isObject.pop_back();
        objects.pop_back();
        return true;
    }
    bool start_array(std::size_t) override {
        Value();
        isObject.push_back(false);
        return true;
    }
    bool end_array() override {
        isObject.pop_back();
        return true;
    }
    bool parse_error(std::size_t at, const std::string&, const nlohmann::detail::exception& e) override {
        errorAt = at;
        // Kept so that Parse can tell the number overflow, 406, from ordinary syntax faults, which
        // it leaves to ParseJsonText to report.
        errorId = e.id;
        return false;
    }
};

}  // namespace

ScriptInput ScriptInput::Parse(const std::string& text, const std::string& file) {
    // Looked at before parsing for real: a number too large for a double stops the parser with an
    // exception that names no place.
    DuplicateKeyFinder finder;
    // The result is not needed, since the finder's fields tell how the sweep ended.
    json::sax_parse(text, &finder);
    if (finder.errorId == 406) {
        // The offset is capped at the text's length so the iterator cannot pass the end; the
        // newlines before it, plus one, give the line.
        const auto end = text.begin() + static_cast<std::ptrdiff_t>(std::min(finder.errorAt, text.size()));
        const long line = 1 + std::count(text.begin(), end, '\n');
        throw ContentError(fmt::format("{}:{}: a number too large", file, line));
    }
    json doc = ParseJsonText(text, file);
    if (!doc.is_array())
        throw ContentError(file + ":1: a script is a JSON array of actions");
    std::vector<int> lines = JsonArrayElementLines(text);
    // Waits until the text is known to be an array, since the element index means nothing for
    // another top-level value.
    if (!finder.duplicate.empty()) {
        const long i = finder.element;
        const int line = i >= 0 && static_cast<std::size_t>(i) < lines.size() ? lines[i] : 1;
        throw ContentError(
            fmt::format("{}:{}: action {}: \"{}\" is given twice", file, line, i, finder.duplicate));
    }
    ScriptInput script;
    double lastT = 0.0;
    for (size_t i = 0; i < doc.size(); ++i) {
        const json& a = doc[i];
        int line = i < lines.size() ? lines[i] : 0;
        // Always throws, so the code after a failed check can rely on what was checked.
        auto fail = [&](const std::string& why) -> void {
            throw ContentError(fmt::format("{}:{}: action {}: {}", file, line, i, why));
        };
        if (!a.is_object())
            fail("expected an object");
        Action act;
        act.line = line;
        // A number too large for a double parses as infinity: every number must be finite.
        auto finite = [](const json& v) { return v.is_number() && std::isfinite(v.get<double>()); };
        // The order matters: on a const object, operator[] may be used only with a key that
        // exists.
        if (!a.contains("t") || !finite(a["t"]) || a["t"].get<double>() < 0.0)
            fail("\"t\" must be a number of seconds >= 0");
        act.t = a["t"].get<double>();
        // Equal times are allowed and keep file order. Poll stops at the first action not yet due,
        // so an earlier time placed later would run late.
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
                // A value that is not a string becomes empty text, which matches no case and ends
                // in the failure below.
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
                // A finite double can still be too large for the float it is stored in: 1e39
                // passes the first test and fails the second.
                if (!finite(*it) || std::abs(it->get<double>()) > std::numeric_limits<float>::max())
                    fail("\"" + k + "\" must be a number of pixels");
                (k == "x" ? act.point.x : act.point.y) = it->get<float>();
                act.hasPoint = true;
            } else if (k == "id") {
                // Read wide first: narrowing 4294967296 to an int would give finger 0.
                constexpr auto kMaxId = static_cast<std::uint64_t>(std::numeric_limits<int>::max());
                // The parser stores -1 as a signed integer, refused here, so a script gets the
                // mouse finger only by leaving "id" out. Fractions and integers beyond 64 bits are
                // stored as floating point and fail both branches.
                const bool inRange = it->is_number_unsigned()
                                         ? it->get<std::uint64_t>() <= kMaxId
                                         : it->is_number_integer() && it->get<std::int64_t>() >= 0;
                if (!inRange)
                    fail("\"id\" must be a touch number from 0 to 2147483647");
                act.id = it->get<int>();
            } else if (k == "hold") {
                if (!finite(*it) || it->get<double>() < 0.0)
                    fail("\"hold\" must be seconds >= 0");
                act.hold = it->get<double>();
            } else {
                fail("unknown field \"" + k + "\"");
            }
        }
        // Action starts with kind Quit, so without this check {"t": 1} would end the run.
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
    // ReadRegularFile says "cannot open the file" and why; a pipe or a device is refused.
    return Parse(ReadRegularFile(path, path, kMaxScriptBytes), path);
}

void ScriptInput::Perform(const Action& a, double now) {
    auto note = [&](const std::string& s) {
        if (observer_)
            observer_(s);
    };
    switch (a.kind) {
        case Kind::Tap: {
            // With no locator set, a tap is treated like one on a missing node: logged, noted and
            // skipped, and the script goes on.
            std::optional<Vec2> p = locator_ ? locator_(a.node) : std::nullopt;
            if (!p) {
                Log::Warning("script line {}: no active UI node '{}' to tap; skipped", a.line, a.node);
                note("tap " + a.node + " (missing)");
                return;
            }
            Input::SetMousePosition(*p);
            Input::SetMouseButton(0, true);
            // The flag afterFrame is true, so the time given here does not matter.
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
                // Parse requires a point for down and move, so the fallback serves a lift: down at
                // 540,900 and then an up without "x" and "y" releases at 540,900.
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
                    // A lift without a point ends where Input last has that touch; if no touch has
                    // the id, the action's default point is used.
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
            // Counted from the poll that performs the action, not from its "t": a key due at 12.0
            // but pressed at 12.01 with hold 0.5 is released from 12.51 on.
            releases_.push_back({now + a.hold, true, a.key, a.hold <= 0.0});
            note("key " + std::string(KeyName(a.key)));
            return;
        case Kind::Quit:
            // Only raises the flag that QuitRequested returns; other actions due in the same Poll
            // still run.
            quit_ = true;
            note("quit");
            return;
    }
}

void ScriptInput::Poll(double unscaledTime) {
    // Releases first, so a press lasts at least one whole frame.
    std::vector<Release> pending;
    // Emptying releases_ first lets the loop put back those not yet due without changing the list
    // it walks.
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
    // Performs every action that has come due, so a long frame skips none: at 2.1, actions at 2.0
    // and 2.05 both run and one at 2.5 waits. The small margin accepts a time that rounding left
    // just short.
    while (next_ < actions_.size() && actions_[next_].t <= unscaledTime + 1e-9) {
        Perform(actions_[next_], unscaledTime);
        ++next_;
    }
}

}  // namespace engine
