/*
 * Plays clips on the nodes at and below an animator's object. Play and CrossFade choose the
 * current state and have Bind resolve the clip's tracks to nodes; Evaluate then advances the time
 * and Apply samples the bindings and writes the transforms. Bindings point into the state's clip,
 * so they must be rebuilt when the clip is replaced. During a fade, from_ holds the starting pose
 * in the same order as the bindings. RegisterAnimComponents fills an animator from its file
 * fields.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/anim/animator_system.h"
#include "engine/anim/euler_rotations.h"
#include "engine/core/component_registry.h"
#include "engine/core/content_root.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

void Animator::AddState(std::shared_ptr<const AnimationClip> clip, std::string stateName) {
    if (!clip)
        return;
    State s;
    // Reads the clip's name while the pointer still holds the clip; the next line moves it away.
    s.name = stateName.empty() ? clip->name : std::move(stateName);
    s.clip = std::move(clip);
    int existing = Find(s.name);
    // A state of the same name is replaced in place, so the other states keep their indices and
    // current_ stays valid.
    if (existing >= 0) {
        states_[existing] = std::move(s);
        if (existing == current_) {
            // The old bindings pointed into the replaced clip.
            Bind(states_[existing]);
            // The held pose matched the old bindings by index, so a running fade ends here. The
            // time is kept, and the new clip goes on from the same moment.
            fading_ = false;
            from_.clear();
        }
    } else {
        states_.push_back(std::move(s));
    }
}

bool Animator::HasState(std::string_view state) const {
    return Find(state) >= 0;
}

int Animator::Find(std::string_view state) const {
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == state)
            return static_cast<int>(i);
    }
    return -1;
}

// The result is a reference, so the empty name for "nothing plays" needs a static string to refer
// to.
const std::string& Animator::currentStateName() const {
    static const std::string none;
    return current_ >= 0 ? states_[current_].name : none;
}

// Resolves the tracks in order and leaves out those whose node is not found, so there can be fewer
// bindings than tracks. A second pass links bindings to earlier ones, which spares Apply repeated
// lookups and walks up the hierarchy.
void Animator::Bind(State& state) {
    // Bound again on every Play and CrossFade: parts may have been added, moved or removed since.
    state.bindings.clear();
    Transform& self = transform();
    for (const AnimationTrack& track : state.clip->tracks) {
        Transform* node = nullptr;
        if (track.node.empty())
            node = &self;
        else if (track.node.find('/') != std::string::npos)
            node = self.Find(track.node);
        else
            node = self.FindDeep(track.node);
        if (!node) {
            // Warns on the state's first binding only; bound is set at the end, so later plays of
            // the same state stay quiet.
            if (!state.bound) {
                Log::Warning("Animator on '{}': clip '{}' animates '{}', which is not below it",
                             gameObject()->name(), state.clip->name, track.node);
            }
            continue;
        }
        Binding b{Ref<GameObject>(&node->gameObject()), &track, node};
        b.property = track.property;
        state.bindings.push_back(b);
    }
    // Links between the bindings, by the nodes as they hang now (`live` holds each one meanwhile).
    for (std::size_t i = 0; i < state.bindings.size(); ++i) {
        Binding& b = state.bindings[i];
        const Transform* parent = b.live->parent();
        if (parent == &self)
            b.parentAt = kParentSelf;
        // Links go to earlier bindings only, because Apply runs in order and has filled their live
        // pointers by then. If tracks 0 and 1 move Arm and track 2 moves its child Hand, binding 1
        // gets sameAs 0 and binding 2 gets parentAt 0.
        for (std::size_t j = 0; j < i; ++j) {
            const Transform* earlier = state.bindings[j].live;
            if (earlier == b.live) {
                b.sameAs = static_cast<std::int32_t>(j);
                break;
            }
            if (earlier == parent && b.parentAt == kNoParent)
                b.parentAt = static_cast<std::int32_t>(j);
        }
    }
    // These raw pointers are good only while the nodes exist, so none is kept after binding; Apply
    // sets them again on every pass.
    for (Binding& b : state.bindings)
        b.live = nullptr;
    state.bound = true;
    static_assert(sizeof(Binding) <= 128, "a binding is two cache lines");
}

// Starts from time 0 even when the state is already playing, unlike CrossFade, which leaves the
// current state alone. An unknown name changes nothing but the log.
void Animator::Play(std::string_view state) {
    int index = Find(state);
    if (index < 0) {
        Log::Warning("Animator on '{}' has no state '{}'", gameObject() ? gameObject()->name() : "?", state);
        return;
    }
    current_ = index;
    time_ = 0.0f;
    fading_ = false;
    from_.clear();
    Bind(states_[index]);
}

void Animator::CrossFade(std::string_view state, float normalisedDuration) {
    int index = Find(state);
    if (index < 0) {
        Log::Warning("Animator on '{}' has no state '{}'", gameObject() ? gameObject()->name() : "?", state);
        return;
    }
    if (index == current_)
        return;
    // The duration is a fraction of the clip being left, or of the target if nothing plays: 0.25
    // with a clip of length 2 fades over 0.5.
    float basis = current_ >= 0 ? states_[current_].clip->length : states_[index].clip->length;
    // A fade of no length becomes a plain Play, which also keeps Evaluate from dividing by zero.
    if (normalisedDuration * basis <= 0.0f) {
        Play(state);
        return;
    }
    State& target = states_[index];
    Bind(target);
    // Hold what the nodes show now; the fade blends from it into the new state.
    from_.clear();
    // One entry per binding, in the same order, since Apply pairs the two by index. A fade begun
    // during another starts from the half-blended pose the nodes show.
    for (const Binding& b : target.bindings) {
        Held h{b.node, b.track->property};
        Transform& t = b.node->transform();
        if (h.property == AnimatedProperty::Position)
            h.vector = t.localPosition();
        else if (h.property == AnimatedProperty::Scale)
            h.vector = t.localScale();
        else
            h.rotation = t.localRotation();
        from_.push_back(h);
    }
    current_ = index;
    time_ = 0.0f;
    fadeElapsed_ = 0.0f;
    fadeDuration_ = normalisedDuration * basis;
    fading_ = true;
}

void Animator::Evaluate(float deltaTime, EulerRotations* rotations) {
    if (current_ < 0)
        return;
    State& s = states_[current_];
    float length = s.clip->length;
    float step = deltaTime * speed_;
    time_ += step;
    if (s.clip->loop && length > 0.0f) {
        // A time inside the clip is its own remainder (fmod is exact); only one that ran over or
        // back past the start, or a NaN, is wrapped.
        if (!(time_ >= 0.0f && time_ < length)) {
            // For a length of 2, time 4.5 wraps to 0.5. Time -0.5, reached with a negative speed,
            // keeps its sign in fmod and becomes 1.5 by adding the length.
            time_ = std::fmod(time_, length);
            if (time_ < 0.0f)
                time_ += length;
        }
    } else {
        // A clip that does not loop stays at its end, or at 0 when run backwards. A looping clip
        // of length 0 comes here too, as fmod by 0 gives NaN.
        time_ = std::clamp(time_, 0.0f, length);
    }
    float weight = 1.0f;
    if (fading_) {
        // The absolute step lets a fade progress when the clip runs backwards. Speed counts here
        // as well: at speed 2 a fade takes half the time, and at speed 0 it stands still.
        fadeElapsed_ += std::fabs(step);
        weight = std::min(1.0f, fadeElapsed_ / fadeDuration_);
    }
    Apply(s, time_, weight, rotations);
    // Cleared after Apply, which needs from_ while blending. At weight 1 Apply has already written
    // the new state's own values.
    if (fading_ && weight >= 1.0f) {
        fading_ = false;
        from_.clear();
    }
}

namespace {

// Bit for bit: -0 and 0 may turn into rotations that differ in a signed zero.
bool SameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

bool SameBits(const Vec3& a, const Vec3& b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}

bool SameBits(const Quat& a, const Quat& b) {
    return SameBits(a.w, b.w) && SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}

// std::nextafter(t, u) for a t below some u: the float just above t.
float Above(float t) {
    // Zero is handled apart because stepping the bits of either zero down by one would give a NaN.
    // Elsewhere neighbouring floats have neighbouring bit patterns: 0x3F800000, which is 1, goes
    // to 0x3F800001, while a negative number moves towards zero, so its bits go down.
    if (t == 0.0f)
        return std::numeric_limits<float>::denorm_min();
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(t);
    return std::bit_cast<float>(t > 0.0f ? bits + 1 : bits - 1);
}

}  // namespace

// Besides the value, leaves the range of times it holds for in from and to, with from inside and
// to outside. A flat range keeps one value in base; otherwise start, span, base and rise describe
// the line between two keys.
Vec3 Animator::Binding::Resample(float time) {
    // The track's own sample, worked out here from its keys so the pair or held value found is kept
    // at once: the same comparisons pick the same pair, and the same arithmetic gives the same bits.
    const std::vector<AnimationKey>& keys = track->keys;
    const std::size_t count = keys.size();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // A NaN would fail the comparisons below and send upper_bound to the end, where there is no
    // following key to read.
    if (count == 0 || std::isnan(time)) {
        from = 1.0f;  // nothing kept: every such time is the track's to sample
        to = 0.0f;
        return track->Sample(time, segment);
    }
    const AnimationKey& first = keys.front();
    const AnimationKey& last = keys.back();
    flat = true;
    if (count == 1) {
        // One key: its value at every time.
        from = -kInfinity;
        to = kInfinity;
        base = first.value;
        return base;
    }
    if (time <= first.time) {
        from = -kInfinity;
        // The float just above the first key's time, so that the time itself still lies within the
        // range.
        to = std::nextafter(first.time, kInfinity);
        base = first.value;
        return base;
    }
    if (time >= last.time) {
        from = last.time;
        to = kInfinity;
        base = last.value;
        return base;
    }
    // The pair (a, b) with a.time <= time < b.time: the one kept, the one after it, or a search. The
    // first key's own time gives the key's value (above), so the first pair starts just after it.
    auto inPair = [&](std::size_t i) {
        return i + 1 < count && keys[i].time <= time && time < keys[i + 1].time;
    };
    if (!inPair(segment)) {
        if (inPair(segment + 1)) {
            ++segment;
        } else if (inPair(0)) {
            segment = 0;  // round the loop to the start
        } else {
            auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                         [](float t, const AnimationKey& k) { return t < k.time; });
            segment = static_cast<std::size_t>(next - keys.begin()) - 1;
        }
    }
    const AnimationKey& a = keys[segment];
    const AnimationKey& b = keys[segment + 1];
    from = segment == 0 ? Above(a.time) : a.time;
    to = b.time;
    flat = false;
    // The span is kept rather than its inverse: multiplying by a rounded inverse could give other
    // bits than the division in Between.
    start = a.time;
    span = b.time - a.time;
    base = a.value;
    rise = b.value - a.value;
    return base + rise * ((time - start) / span);
}

// Avoids two costs. Unchanged angles reuse the last converted rotation, and without a fade the
// write is skipped too if the node still has the rotation left here last time. Anything else that
// turned the node changes those bits, so the clip's value is written again.
[[gnu::always_inline]] inline void Animator::Rotate(Transform& t, Binding& b, const Vec3& euler,
                                                    const Quat* from, float weight,
                                                    EulerRotations* rotations) {
    const bool same = b.converted && SameBits(euler, b.lastEuler);
    if (same && !from && b.holds && SameBits(t.localRotation(), b.held))
        return;
    if (!same) {
        b.lastEuler = euler;
        b.lastRotation = rotations ? rotations->Of(euler) : math::Euler(euler);
        b.converted = true;
    }
    t.SetLocalRotation(from ? math::Lerp(*from, b.lastRotation, weight) : b.lastRotation);
    // A blended rotation is not the clip's own, so holds is cleared and the first pass after the
    // fade writes again. The value in held is read back from the transform, because that is what
    // the next comparison looks at.
    b.holds = !from;
    b.held = t.localRotation();
}

// Returns the node's transform, or null if its object is gone or no longer below the animator. If
// its parent is still the one linked by Bind and that one passed this check in the same pass, the
// walk up the hierarchy is skipped.
[[gnu::always_inline]] inline Transform* Animator::Ours(const Binding& b, const Binding* bindings,
                                                        const Transform& self) {
    GameObject* go = b.node.Get();
    if (!go)
        return nullptr;
    Transform& t = go->transform();
    // A part that has left the hierarchy (knocked off, re-parented) is no longer ours to move.
    const Transform* up = b.parentAt >= 0             ? bindings[b.parentAt].live
                          : b.parentAt == kParentSelf ? &self
                                                      : nullptr;
    if ((up && t.parent() == up) || t.IsChildOf(self))
        return &t;
    return nullptr;
}

void Animator::Apply(State& state, float time, float weight, EulerRotations* rotations) {
    const Transform& self = transform();
    // The sizes must agree because from_ is read by binding index; on a mismatch the new state is
    // applied unblended.
    const bool blend = fading_ && weight < 1.0f && from_.size() == state.bindings.size();
    Binding* const bindings = state.bindings.data();
    const std::size_t count = state.bindings.size();
    for (std::size_t i = 0; i < count; ++i) {
        Binding& b = bindings[i];
        // Set before the null test, since later bindings read it: further tracks of a lost node
        // are skipped without another lookup.
        b.live = b.sameAs >= 0 ? bindings[b.sameAs].live : Ours(b, bindings, self);
        if (!b.live)
            continue;
        Transform& t = *b.live;
        Vec3 v = b.Sample(time);
        switch (b.property) {
            case AnimatedProperty::Position:
                t.SetLocalPosition(blend ? math::LerpVec(from_[i].vector, v, weight) : v);
                break;
            case AnimatedProperty::Scale:
                if (blend)
                    t.SetLocalScale(math::LerpVec(from_[i].vector, v, weight));
                else if (!SameBits(v, t.localScale()))  // the same scale again would only mark it moved
                    t.SetLocalScale(v);
                break;
            case AnimatedProperty::Rotation:
                Rotate(t, b, v, blend ? &from_[i].rotation : nullptr, weight, rotations);
                break;
        }
    }
}

// The default state gives way to one already chosen, so a Play made before Start is not restarted
// or replaced.
void Animator::Start() {
    if (current_ < 0 && !defaultState_.empty())
        Play(defaultState_);
}

void Animator::OnEnable() {
    if (auto* system = world().Service<AnimatorSystem>()) {
        system->Add(this);
        return;
    }
    // Shared by all animators, so a world without the system gives one warning in the whole run,
    // naming the first animator that met it.
    static bool warned = false;
    if (!warned) {
        warned = true;
        Log::Warning("Animator on '{}': no animator system is installed, so animators do not play",
                     gameObject()->name());
    }
}

void Animator::OnDisable() {
    if (auto* system = world().Service<AnimatorSystem>())
        system->Remove(this);
}

void RegisterAnimComponents() {
    ComponentRegistry::Instance().RegisterCopied<Animator>("Animator", [](Animator& a, FieldReader& f) {
        if (f.Has("clips")) {
            std::vector<std::string> clips = f.Strings("clips");
            const ContentRoot& content = ContentRoot::Current();
            for (size_t i = 0; i < clips.size(); ++i) {
                try {
                    a.AddState(AnimationClip::Load(content, clips[i]));
                } catch (const ContentError& e) {
                    // Wraps the clip's own fault with the place that asked for it, down to the
                    // index in the clips list.
                    throw ContentError(f.file() + ": " + f.path() + "/clips/" + std::to_string(i) + ": " +
                                       e.what());
                }
            }
            // Without a defaultState field the first clip's name is the default. Loading it again
            // costs a cache lookup, as the loop above has loaded it.
            if (!clips.empty() && !f.Has("defaultState"))
                a.SetDefaultState(AnimationClip::Load(content, clips.front())->name);
        }
        if (f.Has("defaultState")) {
            std::string state = f.String("defaultState", "");
            // Comes after the clips are added, which HasState needs. An empty name is accepted,
            // and Start then plays nothing.
            if (!state.empty() && !a.HasState(state))
                f.Fail("defaultState", "no clip of this animator is named '" + state + "'");
            a.SetDefaultState(state);
        }
        a.SetSpeed(f.Float("speed", a.speed()));
    });
}

}  // namespace engine
