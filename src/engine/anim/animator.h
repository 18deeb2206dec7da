#pragma once
// Plays named states (one clip each) on the nodes below its object: Play, CrossFade from the current
// pose, and a playback speed. The animator system evaluates every enabled animator once per frame.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {

class EulerRotations;
class GameObject;

class Animator : public Component {
public:
    /// Adds a state playing `clip`, named after the clip unless `stateName` is given. A second state of
    /// the same name replaces the first.
    void AddState(std::shared_ptr<const AnimationClip> clip, std::string stateName = {});
    bool HasState(std::string_view state) const;

    /// Starts `state` from its beginning. A missing state logs a warning and changes nothing.
    void Play(std::string_view state);
    /// Blends from the current pose into `state` over `normalisedDuration` × the length of the state
    /// being left (of `state` itself when nothing plays). Cross-fading to the state already playing does
    /// nothing; a duration of 0 or less is Play. A missing state logs a warning and changes nothing.
    void CrossFade(std::string_view state, float normalisedDuration);

    /// Playback speed: 1 normal, 0 holds the pose (a running cross-fade holds too), negative plays back.
    float speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }

    /// Name of the state playing or being faded into; "" before the first Play.
    const std::string& currentStateName() const;
    /// Seconds into the current state (wrapped for looping clips).
    float stateTime() const { return time_; }
    bool IsInTransition() const { return fading_; }

    /// State played when the animator first starts, unless something was played before ("" for none).
    const std::string& defaultState() const { return defaultState_; }
    void SetDefaultState(std::string state) { defaultState_ = std::move(state); }

    /// Advances by `deltaTime` scaled seconds and writes the pose. Called by the animator system, which
    /// hands its shared `rotations` (null: each conversion is worked out anew).
    void Evaluate(float deltaTime, EulerRotations* rotations = nullptr);

    std::string TypeName() const override { return "Animator"; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static constexpr std::int32_t kNoParent = -1;
    static constexpr std::int32_t kParentSelf = -2;
    struct Binding {
        Ref<GameObject> node;
        const AnimationTrack* track = nullptr;
        // The node's transform as this evaluation found it (null: gone or no longer below the
        // animator). A later binding of the same node takes it as it is (`sameAs`), and one whose
        // node hung below this one's when bound (`parentAt`, or kParentSelf for the animator's own
        // object) is ours while it still does, without walking up to the animator.
        Transform* live = nullptr;
        std::size_t segment = 0;  // the track's key pair last sampled
        // That pair by value (or the value the track holds before its first key or after its last,
        // `flat`): a time in [from, to) is sampled as the track would, without reading its keys
        // (from > to when there is nothing kept).
        float from = 1.0f, to = 0.0f;
        float start = 0.0f, span = 1.0f;
        Vec3 base{0.0f}, rise{0.0f};
        // The last Euler angles turned into a rotation (once `converted`), and that rotation: held
        // poses and constant tracks then skip the conversion.
        Vec3 lastEuler{0.0f};
        Quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
        // The rotation the node took from the last write of `lastRotation` unblended (`holds` is
        // false after a blended write or none): while the angles stay and the node still shows it,
        // writing it again would change no bit and only mark the subtree moved.
        Quat held{1.0f, 0.0f, 0.0f, 0.0f};
        std::int32_t sameAs = -1;
        std::int32_t parentAt = kNoParent;
        AnimatedProperty property = AnimatedProperty::Position;  // the track's, read without it
        bool flat = false;
        bool converted = false;
        bool holds = false;

        /// track->Sample(time), bit for bit.
        Vec3 Sample(float time) {
            if (time >= from && time < to)
                return flat ? base : base + rise * ((time - start) / span);
            return Resample(time);
        }
        Vec3 Resample(float time);
    };
    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;
        std::vector<Binding> bindings;
        bool bound = false;
    };
    struct Held {
        Ref<GameObject> node;
        AnimatedProperty property;
        Vec3 vector{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    int Find(std::string_view state) const;
    void Bind(State& state);
    static Transform* Ours(const Binding& b, const Binding* bindings, const Transform& self);
    void Apply(State& state, float time, float weight, EulerRotations* rotations);
    static void Rotate(Transform& t, Binding& b, const Vec3& euler, const Quat* from, float weight,
                       EulerRotations* rotations);

    std::vector<State> states_;
    int current_ = -1;
    float time_ = 0.0f;
    float speed_ = 1.0f;
    bool fading_ = false;
    float fadeElapsed_ = 0.0f;
    float fadeDuration_ = 0.0f;
    std::vector<Held> from_;  // the pose a cross-fade starts from
    std::string defaultState_;
};

/// Registers "Animator" with the component registry (fields: "clips", "defaultState", "speed").
void RegisterAnimComponents();

}  // namespace engine
