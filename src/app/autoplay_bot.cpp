#include "app/autoplay_bot.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "app/monster_spotter.h"
#include "app/screen_projection.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_tree.h"

namespace app {
namespace {

// How a player's hand varies with skill s (0 to 1).
constexpr double kFastestReaction = 0.12;  // seconds, at s = 1
constexpr double kSlowestReaction = 0.85;  // seconds added at s = 0
constexpr float kMaxJitter = 60.0f;        // pixels of aim error at s = 0
constexpr double kJitterHold = 0.45;       // seconds one aim error lasts
constexpr double kLetGoPerSecond = 0.6;    // chance a second of lifting the finger, at s = 0
constexpr double kShortestRest = 0.3;      // seconds
constexpr double kLongestRestAdded = 0.9;  // seconds added at s = 0
constexpr double kRetapAfter = 1.0;        // a press the form did not take is tried again
constexpr float kEdgeMargin = 24.0f;       // pixels: a finger this close to the edge is put down anew

float Responsiveness(double s) {
    return static_cast<float>(0.3 + 0.45 * s);
}
float MaxStep(double s) {
    return static_cast<float>(15.0 + 45.0 * s);
}

BotSettings Clamped(BotSettings s) {
    s.skill = std::clamp(s.skill, 0.0, 1.0);
    return s;
}

// Only what lies under an active root canvas can be placed, so only those trees are walked, not
// every monster's bones. Into `roots`, whose room is kept from frame to frame.
void ActiveRootCanvases(engine::World& world, std::vector<const engine::Canvas*>& roots) {
    roots.clear();
    for (const engine::Canvas* canvas : engine::Canvas::Live()) {
        if (&canvas->world() == &world && canvas->isActiveAndEnabled() && canvas->IsRoot())
            roots.push_back(canvas);
    }
}

// Whether a node under `roots` passes the test FindNodeScreenPoint makes (an active node of that
// name under a canvas, active ancestors only), for several names in one walk of the trees: most
// frames show none of the buttons. The answer does not hang on the order the nodes are met in, so
// the walk keeps the nodes still to visit in `stack` (room kept from frame to frame) rather than
// calling itself.
bool AnyVisible(const std::vector<const engine::Canvas*>& roots,
                std::initializer_list<std::string_view> names, std::vector<const engine::Transform*>& stack) {
    stack.clear();
    for (const engine::Canvas* canvas : roots)
        stack.push_back(&canvas->transform());
    while (!stack.empty()) {
        const engine::Transform& t = *stack.back();
        stack.pop_back();
        if (!t.gameObject().activeSelf())
            continue;
        if (std::find(names.begin(), names.end(), t.gameObject().name()) != names.end()) {
            engine::UiPlacement p;
            if (engine::UiTree::Place(t, p))
                return true;
        }
        stack.insert(stack.end(), t.children().begin(), t.children().end());
    }
    return false;
}

// Where a transform stands in the world's walk (scene, root, then child at each level), so nodes
// found under different canvases can be put in the order a walk of the whole world meets them.
std::vector<size_t> WalkPlace(const engine::World& world, const engine::Transform& t) {
    std::vector<size_t> place;
    const engine::Transform* at = &t;
    for (; at->parent(); at = at->parent()) {
        const auto& siblings = at->parent()->children();
        place.push_back(
            static_cast<size_t>(std::find(siblings.begin(), siblings.end(), at) - siblings.begin()));
    }
    for (size_t s = 0; s < world.scenes().size(); ++s) {
        const auto& roots = world.scenes()[s]->RootTransforms();
        auto it = std::find(roots.begin(), roots.end(), at);
        if (it != roots.end()) {
            place.push_back(static_cast<size_t>(it - roots.begin()));
            place.push_back(s);
            break;
        }
    }
    std::reverse(place.begin(), place.end());
    return place;
}

// The first node a walk of `t` meets that passes FindNodeScreenPoint's test.
const engine::Transform* FirstNamedNode(const engine::Transform& t, std::string_view name) {
    if (!t.gameObject().activeSelf())
        return nullptr;
    if (t.gameObject().name() == name) {
        engine::UiPlacement p;
        if (engine::UiTree::Place(t, p))
            return &t;
    }
    for (const engine::Transform* c : t.children()) {
        if (const engine::Transform* found = FirstNamedNode(*c, name))
            return found;
    }
    return nullptr;
}

// FindNodeScreenPoint's answer, found by walking the active root canvases only: a walk of the whole
// world visits every monster's bones on each frame a form is up.
std::optional<engine::Vec2> Visible(const engine::World& world,
                                    const std::vector<const engine::Canvas*>& roots, const char* node) {
    const engine::Transform* found = nullptr;
    std::vector<size_t> foundPlace;
    for (const engine::Canvas* canvas : roots) {
        const engine::Transform* t = FirstNamedNode(canvas->transform(), node);
        if (!t)
            continue;
        if (!found) {
            found = t;
            continue;
        }
        if (foundPlace.empty())
            foundPlace = WalkPlace(world, *found);
        std::vector<size_t> place = WalkPlace(world, *t);
        if (place < foundPlace) {
            found = t;
            foundPlace = std::move(place);
        }
    }
    if (!found)
        return std::nullopt;
    engine::UiPlacement p;
    engine::UiTree::Place(*found, p);
    return engine::ToScreen(p.matrix, p.rect().center());
}

}  // namespace

AutoplayBot::AutoplayBot(engine::World& world, LevelTally& tally, BotSettings settings, LevelDone onLevel)
    : world_(world),
      tally_(tally),
      settings_(Clamped(settings)),
      onLevel_(std::move(onLevel)),
      random_(settings.seed ^ 0x9e3779b97f4a7c15ull),
      aim_(Responsiveness(settings_.skill), MaxStep(settings_.skill)) {}

double AutoplayBot::Uniform(double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(random_);
}

double AutoplayBot::Reaction() {
    return kFastestReaction + (1.0 - settings_.skill) * kSlowestReaction + Uniform(0.0, 0.1);
}

void AutoplayBot::Note(const std::string& action) {
    engine::Trace::Write("input", {{"action", "bot " + action}});
}

void AutoplayBot::Poll(double now) {
    const double dt = last_ < 0.0 ? 0.0 : std::max(0.0, now - last_);
    last_ = now;
    if (releasePending_) {
        // The press of a tap lasts one whole frame, like a quick finger.
        engine::Input::SetMouseButton(0, false);
        releasePending_ = false;
        if (levelEndsOnRelease_) {
            levelEndsOnRelease_ = false;
            LevelTally::Level done = tally_.Close();
            ++levelsPlayed_;
            if (onLevel_)
                onLevel_(done);
        }
        return;
    }
    if (fingerDown_ && !engine::Input::GetMouseButton(0)) {
        // Something else let go of the button (the window lost focus): start the drag anew.
        fingerDown_ = false;
        aim_.Release();
    }
    if (Done() || HandleButtons(now))
        return;
    Aim(now, dt);
}

bool AutoplayBot::HandleButtons(double now) {
    Button b = Button::None;
    const char* name = nullptr;
    std::optional<engine::Vec2> at;
    // A look at the forms changes nothing in the world: the canvases found serve the whole look.
    ActiveRootCanvases(world_, roots_);
    if (!AnyVisible(roots_, {kSuccessButton, kFailButton, kStartButton}, walk_)) {
        b = Button::None;
    } else if ((at = Visible(world_, roots_, kSuccessButton))) {
        b = Button::Success;
        name = kSuccessButton;
    } else if ((at = Visible(world_, roots_, kFailButton))) {
        b = Button::Fail;
        name = kFailButton;
    } else if ((at = Visible(world_, roots_, kStartButton))) {
        b = Button::Start;
        name = kStartButton;
    }
    if (b == Button::None) {
        seenButton_ = Button::None;
        return false;
    }
    if (b != seenButton_) {
        seenButton_ = b;
        buttonSince_ = now;
        buttonReadyAt_ = b == Button::Success ? -1.0 : now + Reaction();
        tappedThisForm_ = false;
    }
    if (fingerDown_) {
        FingerUp();  // hands off the gun while a form waits for a press
        return true;
    }
    if (b == Button::Success && buttonReadyAt_ < 0.0) {
        // A player watches the survivors board before going on; the panel says the boarding is over.
        if (!Visible(world_, roots_, kEvacuatedPanel) && now - buttonSince_ < kEvacuationWait)
            return true;
        buttonReadyAt_ = now + Reaction();
    }
    if (now < buttonReadyAt_ || now < nextTapAt_)
        return true;
    Tap(name, *at, b != Button::Start);
    nextTapAt_ = now + kRetapAfter;
    return true;
}

void AutoplayBot::Aim(double now, double dt) {
    engine::Camera* camera = engine::Camera::MainOf(world_);
    const engine::GameObject* arm = MonsterSpotter::FindArmPoint(world_);
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    // The camera's matrices, made once for the look and the aim point (the finger moves nothing).
    std::optional<ScreenProjection> projection;
    std::vector<SeenPart> parts;
    if (camera && arm) {
        projection.emplace(*camera, width, height);
        parts = spotter_.See(world_, *camera, *projection, target_);
    }
    if (parts.empty()) {
        if (fingerDown_)
            FingerUp();
        target_ = nullptr;
        return;
    }

    // Stay on the monster being shot while it lives; otherwise the nearest one. (While the part aimed
    // at is on the screen, the eyes gave only its monster's parts.)
    const engine::GameObject* monster = nullptr;
    const engine::GameObject* previousMonster = nullptr;
    for (const SeenPart& p : parts) {
        if (p.part == target_)
            previousMonster = p.monster;
    }
    if (previousMonster) {
        monster = previousMonster;
    } else {
        float nearest = 0.0f;
        for (const SeenPart& p : parts) {
            if (!monster || p.distance < nearest) {
                monster = p.monster;
                nearest = p.distance;
            }
        }
    }
    // Its most valuable part; among equals the one already aimed at, else the nearest.
    const SeenPart* pick = nullptr;
    for (const SeenPart& p : parts) {
        if (p.monster != monster)
            continue;
        if (!pick || p.value > pick->value ||
            (p.value == pick->value && pick->part != target_ &&
             (p.part == target_ || p.distance < pick->distance)))
            pick = &p;
    }
    if (pick->part != target_) {
        target_ = pick->part;
        if (monster != previousMonster)
            reactUntil_ = now + Reaction();
    }

    if (now < restUntil_) {
        if (fingerDown_)
            FingerUp();
        return;
    }
    const double skill = settings_.skill;
    if (fingerDown_ && Uniform(0.0, 1.0) < (1.0 - skill) * kLetGoPerSecond * dt) {
        restUntil_ = now + kShortestRest + Uniform(0.0, (1.0 - skill) * kLongestRestAdded);
        FingerUp();
        return;
    }
    if (now < reactUntil_)
        return;  // still taking in the new target: the finger stays where it is
    if (!fingerDown_) {
        FingerDown(engine::Vec2(width * 0.5f, height * 0.4f));
        return;
    }
    if (now >= jitterUntil_) {
        const float radius = static_cast<float>((1.0 - skill) * kMaxJitter);
        const double angle = Uniform(0.0, 6.283185307179586);
        const float r = radius * static_cast<float>(std::sqrt(Uniform(0.0, 1.0)));
        jitter_ =
            engine::Vec2(r * static_cast<float>(std::cos(angle)), r * static_cast<float>(std::sin(angle)));
        jitterUntil_ = now + kJitterHold;
    }
    const engine::Vec3 aimPoint = projection->ToScreen(arm->transform().position());
    if (aimPoint.z <= 0.0f)
        return;
    const engine::Vec2 move = aim_.Step(engine::Vec2(aimPoint.x, aimPoint.y), pick->screen + jitter_);
    const engine::Vec2 next = finger_ + move;
    if (next.x < kEdgeMargin || next.y < kEdgeMargin || next.x > width - kEdgeMargin ||
        next.y > height - kEdgeMargin) {
        FingerUp();  // out of room: lift and put the finger down again in the middle
        return;
    }
    finger_ = next;
    engine::Input::SetMousePosition(next);
}

void AutoplayBot::Tap(std::string_view node, engine::Vec2 at, bool endsLevel) {
    engine::Input::SetMousePosition(at);
    engine::Input::SetMouseButton(0, true);
    releasePending_ = true;
    // A second press on the same result form (the first was not taken) ends nothing more.
    levelEndsOnRelease_ = endsLevel && !tappedThisForm_;
    tappedThisForm_ = true;
    Note("tap " + std::string(node));
}

void AutoplayBot::FingerDown(engine::Vec2 at) {
    finger_ = at;
    engine::Input::SetMousePosition(at);
    engine::Input::SetMouseButton(0, true);
    fingerDown_ = true;
    aim_.Release();
    Note(fmt::format("finger down {:.0f},{:.0f}", at.x, at.y));
}

void AutoplayBot::FingerUp() {
    engine::Input::SetMouseButton(0, false);
    fingerDown_ = false;
    aim_.Release();
    Note("finger up");
}

}  // namespace app
