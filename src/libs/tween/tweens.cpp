/*
 * Builds the tweens: a factory makes a core, fills in target, end value and duration, and passes
 * it to detail::Start, which registers it with the manager and returns a handle. Start values are
 * not read there but in Startup, when the tween first reaches its start, so a delayed or sequenced
 * tween begins from wherever the object is by then. ValueTweener covers plain values,
 * OffsetTweener punches and shakes, PathTweener paths; those that move a game object look it up
 * again before writing to it.
 */
#include "libs/tween/tweens.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "libs/tween/tween_core.h"
#include "libs/tween/tween_manager.h"

namespace tween {

using engine::GameObject;
using engine::Quat;
using engine::Ref;
namespace math = engine::math;

namespace detail {

TweenManager* CurrentManager() {
    TweenManager* m = TweenManager::Current();
    if (!m) {
        static bool warned = false;
        if (!warned) {
            warned = true;
            engine::Log::Error("tween: no tween manager is installed; tweens do nothing");
        }
    }
    return m;
}

Tween Start(const std::shared_ptr<Core>& core) {
    TweenManager* m = CurrentManager();
    if (!m)
        return Tween();
    m->Add(core);
    return Tween(core);
}

void TargetTransform(Core& c, engine::Transform& t) {
    c.hasTarget = true;
    c.target = Ref<engine::Object>(&t.gameObject());
    c.targetId = &t;
}

}  // namespace detail

namespace {

using detail::Start;
using detail::TargetTransform;
using detail::ValueTweener;

// t is not clamped, so an ease that leaves 0 to 1 carries the value past an end: from 2 to 6, t =
// 1.25 gives 7.
Vec3 MixVec(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * t;
}

Quat MixQuat(const Quat& a, const Quat& b, float t) {
    return math::Slerp(a, b, t);
}

// VectorTween treats whatever is not Position or LocalPosition as LocalScale, and RotationTween
// whatever is not Rotation as local, so a new channel needs its own branch in get and set.
enum class Channel { Position, LocalPosition, Rotation, LocalRotation, LocalScale };

Tween VectorTween(engine::Transform& t, Channel channel, Vec3 to, float duration) {
    auto tw = std::make_shared<ValueTweener<Vec3>>();
    TargetTransform(*tw, t);
    Ref<GameObject> go(&t.gameObject());
    // go is used without a check here because Startup calls get only after TargetsAlive has
    // confirmed the same game object.
    tw->get = [go, channel] {
        engine::Transform& tr = go->transform();
        return channel == Channel::Position        ? tr.position()
               : channel == Channel::LocalPosition ? tr.localPosition()
                                                   : tr.localScale();
    };
    tw->set = [go, channel](const Vec3& v) {
        GameObject* g = go.Get();
        if (!g)
            return;
        if (channel == Channel::Position)
            g->transform().SetPosition(v);
        else if (channel == Channel::LocalPosition)
            g->transform().SetLocalPosition(v);
        else
            g->transform().SetLocalScale(v);
    };
    tw->mix = MixVec;
    tw->end = to;
    tw->duration = duration;
    return Start(tw);
}

Tween RotationTween(engine::Transform& t, Channel channel, Vec3 eulerTo, float duration) {
    auto tw = std::make_shared<ValueTweener<Quat>>();
    TargetTransform(*tw, t);
    Ref<GameObject> go(&t.gameObject());
    bool world = channel == Channel::Rotation;
    tw->get = [go, world] { return world ? go->transform().rotation() : go->transform().localRotation(); };
    tw->set = [go, world](const Quat& q) {
        if (GameObject* g = go.Get())
            world ? g->transform().SetRotation(q) : g->transform().SetLocalRotation(q);
    };
    tw->mix = MixQuat;
    // Converted once to a quaternion, so the tween blends between two orientations, not between
    // three separate angles.
    tw->end = math::Euler(eulerTo);
    tw->duration = duration;
    return Start(tw);
}

// Punches and shakes: a run of offsets from the start value, ending at no offset.
class OffsetTweener : public detail::Tweener {
public:
    // MakeShake derives kind as 1 + this value, which leaves kind 0 for tweens that take part in
    // no takeover.
    enum What { LocalPosition, LocalScale, LocalRotation };
    Ref<GameObject> go;
    What what = LocalPosition;
    std::vector<Vec3> offsets;  // the last one is zero
    bool snapping = false;
    Vec3 startVector{0.0f};
    Quat startRotation = math::Identity();

protected:
    // Reading the transform during a running shake would take its offset for the rest value: with
    // rest 0 and offset 0.3 the new shake would settle at 0.3. So it takes over the start values
    // of a running shake of its kind and kills that one, without its onComplete.
    bool Startup() override {
        GameObject* g = go.Get();
        if (!g)
            return false;
        if (kind != 0 && manager) {
            auto running = std::dynamic_pointer_cast<OffsetTweener>(manager->FindRunning(targetId, kind));
            // Goto marks a tween started before it calls Startup, so the search can return this
            // very tween.
            if (running && running.get() != this) {
                startVector = running->startVector;
                startRotation = running->startRotation;
                running->killed = true;
                return true;
            }
        }
        startVector = what == LocalScale ? g->transform().localScale() : g->transform().localPosition();
        startRotation = g->transform().localRotation();
        return true;
    }

    void Apply(float eased) override {
        GameObject* g = go.Get();
        if (!g)
            return;
        // The offset is added to the stored start, not to the current value, so offsets do not
        // pile up from frame to frame.
        Vec3 off = OffsetAt(eased);
        engine::Transform& t = g->transform();
        switch (what) {
            case LocalPosition: {
                Vec3 p = startVector + off;
                if (snapping)
                    p = glm::round(p);
                t.SetLocalPosition(p);
                break;
            }
            case LocalScale:
                t.SetLocalScale(startVector + off);
                break;
            case LocalRotation:
                t.SetLocalRotation(startRotation * math::Euler(off));
                break;
        }
    }

private:
    // The share is cut into equal swings, each leading from the offset before to the next, the
    // first from zero. With 4 offsets and 0.625, x is 2.5: swing 2, half done, so halfway between
    // offsets[1] and offsets[2].
    Vec3 OffsetAt(float eased) const {
        if (offsets.empty() || eased >= 1.0f)
            return Vec3(0.0f);
        float x = std::max(eased, 0.0f) * static_cast<float>(offsets.size());
        size_t i = std::min(static_cast<size_t>(x), offsets.size() - 1);
        float f = x - static_cast<float>(i);
        f = 0.5f - 0.5f * std::cos(f * 3.14159265f);  // each swing eases in and out
        Vec3 from = i == 0 ? Vec3(0.0f) : offsets[i - 1];
        return from + (offsets[i] - from) * f;
    }
};

// vibrato counts swings per second, cut to a whole number: 10 over 0.55 s gives 5, over 0.1 s the
// minimum of 2.
int Swings(int vibrato, float duration) {
    return std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
}

// An even height z and an even angle around it spread directions evenly over the unit sphere; the
// max guards the root against a tiny negative from rounding.
Vec3 RandomDirection() {
    float z = engine::Random::Range(-1.0f, 1.0f);
    float a = engine::Random::Range(0.0f, 6.2831853f);
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return Vec3(r * std::cos(a), r * std::sin(a), z);
}

// Roughly back the way it came, turned by up to `randomness` degrees.
Vec3 NextShakeDirection(const Vec3& previous, float randomness) {
    // The cross product gives an axis at right angles to previous, about which the reverse is
    // turned. It vanishes when both are parallel, hence the fallback to a coordinate axis that
    // previous is not close to.
    Vec3 axis = glm::cross(previous, RandomDirection());
    if (glm::length(axis) < 1e-4f)
        axis = glm::cross(previous, std::fabs(previous.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0));
    float angle = engine::Random::Range(-randomness, randomness);
    return glm::normalize(math::AngleAxis(angle, axis) * -previous);
}

std::shared_ptr<OffsetTweener> MakeShake(engine::Transform& t, OffsetTweener::What what, float duration,
                                         Vec3 strength, int vibrato, float randomness, bool fadeOut) {
    auto tw = std::make_shared<OffsetTweener>();
    TargetTransform(*tw, t);
    tw->go = Ref<GameObject>(&t.gameObject());
    tw->what = what;
    tw->kind = 1 + static_cast<int>(what);
    tw->duration = duration;
    // Each swing has its own easing in OffsetAt, so the run as a whole stays linear.
    tw->ease = Ease::Linear;
    int n = Swings(vibrato, duration);
    Vec3 dir = RandomDirection();
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            dir = NextShakeDirection(dir, std::clamp(randomness, 0.0f, 180.0f));
        // With 5 swings the fade gives 1, 0.8, 0.6, 0.4 and 0.2.
        float amplitude = fadeOut ? static_cast<float>(n - i) / static_cast<float>(n) : 1.0f;
        tw->offsets.push_back(dir * strength * amplitude);
    }
    tw->offsets.push_back(Vec3(0.0f));
    return tw;
}

// Runs from p1 at u = 0 to p2 at u = 1; p0 and p3 only shape the direction at the two ends.
Vec3 CatmullRomPoint(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float u) {
    float u2 = u * u, u3 = u2 * u;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * u3);
}

// Turns the path into straight pieces with their running length, so the eased share measures
// distance and unevenly spaced points do not change the speed.
class PathTweener : public detail::Tweener {
public:
    Ref<GameObject> go;
    std::vector<Vec3> points;
    PathType type = PathType::Linear;
    int resolution = 10;

protected:
    bool Startup() override {
        GameObject* g = go.Get();
        if (!g)
            return false;
        std::vector<Vec3> all;
        all.push_back(g->transform().localPosition());
        all.insert(all.end(), points.begin(), points.end());
        samples_.clear();
        if (type == PathType::Linear || all.size() < 3) {
            samples_ = all;
        } else {
            size_t n = all.size();
            // The curve needs a neighbour beyond each end, so one is mirrored: points 0 and 3 give
            // -3 before the first.
            auto at = [&](long i) -> Vec3 {
                if (i < 0)
                    return all[0] * 2.0f - all[1];
                if (i >= static_cast<long>(n))
                    return all[n - 1] * 2.0f - all[n - 2];
                return all[static_cast<size_t>(i)];
            };
            int steps = std::max(1, resolution);
            for (long s = 0; s + 1 < static_cast<long>(n); ++s) {
                // k stops short of the segment's end, which the next segment supplies as its
                // start; the last point follows after the loop. Three points at 10 steps give 21
                // samples.
                for (int k = 0; k < steps; ++k)
                    samples_.push_back(CatmullRomPoint(at(s - 1), at(s), at(s + 1), at(s + 2),
                                                       static_cast<float>(k) / static_cast<float>(steps)));
            }
            samples_.push_back(all.back());
        }
        lengths_.assign(1, 0.0f);
        for (size_t i = 1; i < samples_.size(); ++i)
            lengths_.push_back(lengths_.back() + glm::length(samples_[i] - samples_[i - 1]));
        return true;
    }

    void Apply(float eased) override {
        GameObject* g = go.Get();
        if (!g || samples_.empty())
            return;
        if (eased >= 1.0f || samples_.size() == 1 || lengths_.back() <= 0.0f) {
            g->transform().SetLocalPosition(eased >= 1.0f ? samples_.back() : samples_.front());
            return;
        }
        float d = std::max(eased, 0.0f) * lengths_.back();
        // The search skips entry 0, so end - 1 is valid. With lengths 0, 3, 7 and d = 4 it finds
        // entry 2, a quarter along that piece.
        auto it = std::lower_bound(lengths_.begin() + 1, lengths_.end(), d);
        size_t end = static_cast<size_t>(it - lengths_.begin());
        float piece = lengths_[end] - lengths_[end - 1];
        float f = piece > 0.0f ? (d - lengths_[end - 1]) / piece : 1.0f;
        g->transform().SetLocalPosition(samples_[end - 1] + (samples_[end] - samples_[end - 1]) * f);
    }

private:
    std::vector<Vec3> samples_;
    std::vector<float> lengths_;
};

}  // namespace

Tween Move(engine::Transform& target, Vec3 to, float duration) {
    return VectorTween(target, Channel::Position, to, duration);
}

Tween MoveLocal(engine::Transform& target, Vec3 to, float duration) {
    return VectorTween(target, Channel::LocalPosition, to, duration);
}

Tween Rotate(engine::Transform& target, Vec3 eulerTo, float duration) {
    return RotationTween(target, Channel::Rotation, eulerTo, duration);
}

Tween RotateLocal(engine::Transform& target, Vec3 eulerTo, float duration) {
    return RotationTween(target, Channel::LocalRotation, eulerTo, duration);
}

Tween Scale(engine::Transform& target, Vec3 to, float duration) {
    return VectorTween(target, Channel::LocalScale, to, duration);
}

Tween Scale(engine::Transform& target, float to, float duration) {
    return VectorTween(target, Channel::LocalScale, Vec3(to), duration);
}

Tween PunchScale(engine::Transform& target, Vec3 punch, float duration, int vibrato, float elasticity) {
    auto tw = std::make_shared<OffsetTweener>();
    TargetTransform(*tw, target);
    tw->go = Ref<GameObject>(&target.gameObject());
    tw->what = OffsetTweener::LocalScale;
    tw->duration = duration;
    tw->ease = Ease::Linear;
    // Out to the punch, then ever smaller swings back past the start and out again.
    int n = Swings(vibrato, duration);
    float e = std::clamp(elasticity, 0.0f, 1.0f);
    for (int i = 0; i < n; ++i) {
        float amplitude = static_cast<float>(n - i) / static_cast<float>(n);
        // Punch 1, elasticity 0.5 and 4 swings give 1, -0.375, 0.5 and -0.125; elasticity 0 keeps
        // the swings from crossing the start.
        tw->offsets.push_back(i % 2 == 0 ? punch * amplitude : -punch * amplitude * e);
    }
    tw->offsets.push_back(Vec3(0.0f));
    return detail::Start(tw);
}

Tween ShakePosition(engine::Transform& target, float duration, Vec3 strength, int vibrato, float randomness,
                    bool snapping, bool fadeOut) {
    auto tw =
        MakeShake(target, OffsetTweener::LocalPosition, duration, strength, vibrato, randomness, fadeOut);
    tw->snapping = snapping;
    return detail::Start(tw);
}

Tween ShakeRotation(engine::Transform& target, float duration, Vec3 strength, int vibrato, float randomness,
                    bool fadeOut) {
    return detail::Start(
        MakeShake(target, OffsetTweener::LocalRotation, duration, strength, vibrato, randomness, fadeOut));
}

Tween PathLocal(engine::Transform& target, std::vector<Vec3> points, float duration, PathType type,
                int resolution) {
    auto tw = std::make_shared<PathTweener>();
    TargetTransform(*tw, target);
    tw->go = Ref<GameObject>(&target.gameObject());
    tw->points = std::move(points);
    tw->type = type;
    tw->resolution = resolution;
    tw->duration = duration;
    return detail::Start(tw);
}

// Without a target nothing ends this tween when an object goes, so whatever get and set capture
// must stay valid until it ends or is killed.
Tween To(std::function<float()> get, std::function<void(float)> set, float to, float duration) {
    auto tw = std::make_shared<ValueTweener<float>>();
    tw->get = std::move(get);
    tw->set = [set = std::move(set)](const float& v) { set(v); };
    tw->mix = [](const float& a, const float& b, float t) { return a + (b - a) * t; };
    tw->end = to;
    tw->duration = duration;
    return detail::Start(tw);
}

Tween To(engine::Object& owner, std::function<float()> get, std::function<void(float)> set, float to,
         float duration) {
    auto tw = std::make_shared<ValueTweener<float>>();
    // With owner as target the tween stops once owner is destroyed, and get and set are not called
    // after that.
    tw->hasTarget = true;
    tw->target = Ref<engine::Object>(&owner);
    tw->targetId = &owner;
    tw->get = std::move(get);
    tw->set = [set = std::move(set)](const float& v) { set(v); };
    tw->mix = [](const float& a, const float& b, float t) { return a + (b - a) * t; };
    tw->end = to;
    tw->duration = duration;
    return detail::Start(tw);
}

Sequence MakeSequence() {
    auto seq = std::make_shared<detail::SequenceCore>();
    // The empty sequence is registered at once like a tween; it first moves on the next Update,
    // and steps can be added until it starts.
    if (!detail::Start(seq).IsActive())
        return Sequence();
    return Sequence(seq);
}

}  // namespace tween
