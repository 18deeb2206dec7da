#pragma once
// Headless input from a script: a JSON array of timed actions (see docs/script.md).
//   {"t": 2.0, "tap": "StartButton"}          press and release the primary pointer on a UI node
//   {"t": 8.0, "finger": "down", "x": 540, "y": 900, "id": 1}   touch (no "id": the mouse finger)
//   {"t": 8.1, "finger": "move", "x": 600, "y": 880}
//   {"t": 9.0, "finger": "up"}
//   {"t": 12.0, "key": "N", "hold": 0.5}       key down, up after "hold" seconds (default: next frame)
//   {"t": 30.0, "quit": true}
// "t" is unscaled seconds since launch, so slow motion does not move the actions.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/input.h"

namespace engine {

class ScriptInput : public InputSource {
public:
    /// Finds the screen point of the first active UI node of that name, if there is one.
    using NodeLocator = std::function<std::optional<Vec2>(std::string_view)>;

    /// Parses a script; throws ContentError naming the file and the line of the fault.
    static ScriptInput Parse(const std::string& text, const std::string& file);
    static ScriptInput Load(const std::string& path);

    void SetNodeLocator(NodeLocator locator) { locator_ = std::move(locator); }
    /// Called for every action performed, with a one-line description (for the trace).
    void SetObserver(std::function<void(const std::string&)> observer) { observer_ = std::move(observer); }

    void Poll(double unscaledTime) override;
    bool QuitRequested() const override { return quit_; }
    bool Finished() const { return next_ >= actions_.size() && releases_.empty(); }

    enum class Kind { Tap, FingerDown, FingerMove, FingerUp, Key, Quit };
    struct Action {
        double t = 0.0;
        Kind kind = Kind::Quit;
        std::string node;
        Vec2 point{0.0f};
        bool hasPoint = false;
        int id = -1;  // -1: the mouse finger
        Key key = Key::None;
        double hold = 0.0;
        int line = 0;
    };
    const std::vector<Action>& actions() const { return actions_; }

private:
    struct Release {
        double t;
        bool key;
        Key k;
        bool afterFrame;  // release on the next poll, whatever the time
    };
    void Perform(const Action& a, double now);

    std::vector<Action> actions_;
    size_t next_ = 0;
    std::vector<Release> releases_;
    Vec2 mouseFinger_{0.0f};
    NodeLocator locator_;
    std::function<void(const std::string&)> observer_;
    bool quit_ = false;
};

/// Line numbers (1-based) where each element of a top-level JSON array starts.
std::vector<int> JsonArrayElementLines(const std::string& text);

}  // namespace engine
