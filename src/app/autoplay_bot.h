#pragma once
// A player made of code: it taps the start button, drags the aiming finger until the gun's aim point
// sits on the nearest living monster's most valuable part, keeps the finger down (firing) while it has
// a target, and taps the result form's button; after each level it reports what the level came to.
// It acts only through the input a player has (the mouse finger and taps, fed to engine::Input as an
// input source) and reads the world only to see where things are on screen.

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/aim_controller.h"
#include "app/level_tally.h"
#include "app/monster_spotter.h"
#include "engine/core/input.h"

namespace engine {
class Canvas;
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace app {

struct BotSettings {
    /// 0 a clumsy player (slow, shaky, often letting go), 1 a sharp one.
    double skill = 0.8;
    /// Levels to play; 0 for no end.
    int levels = 0;
    std::uint64_t seed = 1;
};

class AutoplayBot : public engine::InputSource {
public:
    using LevelDone = std::function<void(const LevelTally::Level&)>;

    AutoplayBot(engine::World& world, LevelTally& tally, BotSettings settings, LevelDone onLevel);

    void Poll(double unscaledTime) override;
    /// True once the levels asked for have been played to their result button.
    bool Done() const { return settings_.levels > 0 && levelsPlayed_ >= settings_.levels; }
    int levelsPlayed() const { return levelsPlayed_; }
    bool fingerDown() const { return fingerDown_; }

    /// The UI node names the bot presses.
    static constexpr const char* kStartButton = "StartButton";
    static constexpr const char* kSuccessButton = "SuccessBtn";
    static constexpr const char* kFailButton = "FailBtn";
    /// The success form's panel shown once the evacuation is over.
    static constexpr const char* kEvacuatedPanel = "Panel1";
    /// A success form whose evacuation panel never shows is left after this many seconds.
    static constexpr double kEvacuationWait = 20.0;

private:
    enum class Button { None, Start, Success, Fail };

    bool HandleButtons(double now);
    void Aim(double now, double dt);
    void Tap(std::string_view node, engine::Vec2 at, bool endsLevel);
    void FingerDown(engine::Vec2 at);
    void FingerUp();
    double Reaction();
    double Uniform(double lo, double hi);
    void Note(const std::string& action);

    engine::World& world_;
    LevelTally& tally_;
    BotSettings settings_;
    LevelDone onLevel_;
    std::mt19937_64 random_;
    AimController aim_;
    MonsterSpotter spotter_;
    std::vector<const engine::Canvas*> roots_;    // the active root canvases of the frame's look
    std::vector<const engine::Transform*> walk_;  // the UI nodes a look has still to visit

    double last_ = -1.0;
    bool releasePending_ = false;
    bool levelEndsOnRelease_ = false;
    int levelsPlayed_ = 0;

    Button seenButton_ = Button::None;
    double buttonSince_ = 0.0;
    double buttonReadyAt_ = 0.0;
    double nextTapAt_ = 0.0;
    bool tappedThisForm_ = false;

    bool fingerDown_ = false;
    engine::Vec2 finger_{0.0f};
    const engine::GameObject* target_ = nullptr;
    double reactUntil_ = 0.0;
    double restUntil_ = 0.0;
    engine::Vec2 jitter_{0.0f};
    double jitterUntil_ = 0.0;
};

}  // namespace app
