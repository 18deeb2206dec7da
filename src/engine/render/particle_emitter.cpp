/*
 * Simulates a pool of particles and turns the living ones into camera-facing quads. Play resets
 * the clock, the burst index and the random state; Simulate, called from Update, then lays due
 * bursts, ages and moves the pool, and births particles through Emit, which alone adds to it.
 * AppendQuads only reads the result. Positions are stored in world space or the object's own space
 * and are not converted later, so `worldSpace` should not change while particles live.
 */
#include "engine/render/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/live_list.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;

LiveList<ParticleEmitter>& List() {
    static LiveList<ParticleEmitter> list;
    return list;
}

/// Two unit vectors across `axis`.
void Across(const Vec3& axis, Vec3& a, Vec3& b) {
    // A cross product with a nearly parallel vector is close to zero and can't be normalised, so x
    // replaces y near the vertical. `b` comes out unit length only if `axis` is.
    Vec3 helper = std::abs(axis.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    a = glm::normalize(glm::cross(axis, helper));
    b = glm::cross(axis, a);
}

}  // namespace

ParticleEmitter::~ParticleEmitter() {
    List().Remove(this, listed_);
}

const std::vector<ParticleEmitter*>& ParticleEmitter::Live() {
    return List().items();
}

void ParticleEmitter::OnEnable() {
    List().Add(this, listed_);
    if (playOnEnable)
        Play();
}

void ParticleEmitter::OnDisable() {
    List().Remove(this, listed_);
    emitting_ = false;
    startBursts_ = false;
    pool_.clear();
}

void ParticleEmitter::Update() {
    Simulate(Time::deltaTime);
}

float ParticleEmitter::Next() {
    // splitmix64: small, fast, and independent of how many draws the rest of the game makes.
    std::uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 24 bits fit a float exactly, so the largest result is 16777215/16777216 and rounding
    // can't produce 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

void ParticleEmitter::Play() {
    if (pool_.capacity() < static_cast<size_t>(std::max(maxParticles, 0)))
        pool_.reserve(static_cast<size_t>(maxParticles));
    pool_.clear();
    // Simulate walks the bursts with one index and stops at the first that isn't due, so an
    // unsorted early burst would wait behind a later one.
    std::sort(bursts.begin(), bursts.end(), [](const Burst& a, const Burst& b) { return a.time < b.time; });
    // One draw from Random per play, however many particles follow. The multiplier copies the draw
    // into both halves of the state: 5 gives 0x0000000500000006.
    rng_ = static_cast<std::uint64_t>(Random::Range(0, 0x7fffffff)) * 0x100000001ull + 1;
    time_ = 0.0f;
    owed_ = 0.0f;
    nextBurst_ = 0;
    emitting_ = true;
    // The first bursts wait for the next step: an object shown and placed in one frame is enabled
    // first and moved after, and its sparks belong where it ends up, not where it was last.
    startBursts_ = true;
}

void ParticleEmitter::Stop() {
    emitting_ = false;
}

void ParticleEmitter::Emit(int count) {
    if (count <= 0)
        return;
    Vec3 axis = glm::length(direction) > 1e-6f ? glm::normalize(direction) : Vec3(0, 1, 0);
    Vec3 origin(0.0f);
    if (worldSpace && gameObject()) {
        axis = transform().TransformDirection(axis);
        origin = transform().position();
    }
    Vec3 a, b;
    Across(axis, a, b);
    // At 60 degrees this is 0.5, so `c` below falls in (0.5, 1]; 0 degrees gives a straight line
    // and 180 the whole sphere.
    float cosSpread = std::cos(std::clamp(spreadAngle, 0.0f, 180.0f) * kPi / 180.0f);
    size_t room = static_cast<size_t>(std::max(maxParticles, 0));
    for (int i = 0; i < count && pool_.size() < room; ++i) {
        // Uniform over the cone's cap: cos of the angle from the axis uniform in [cosSpread, 1].
        float c = 1.0f - Next() * (1.0f - cosSpread);
        float s = std::sqrt(std::max(0.0f, 1.0f - c * c));
        float phi = 2.0f * kPi * Next();
        Vec3 dir = axis * c + (a * std::cos(phi) + b * std::sin(phi)) * s;
        float speed = startSpeed.min + (startSpeed.max - startSpeed.min) * Next();
        float life = lifetime.min + (lifetime.max - lifetime.min) * Next();
        // AppendQuads divides by the lifetime, so it must be positive. A skipped particle still
        // counts towards `count`.
        if (life <= 0.0f)
            continue;
        pool_.push_back(Particle{origin, dir * speed, 0.0f, life});
    }
}

void ParticleEmitter::Simulate(float dt) {
    // Comes before the `dt` check, so even a step of zero length lays these bursts.
    if (startBursts_) {
        startBursts_ = false;
        while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= 0.0f)
            Emit(bursts[nextBurst_++].count);
    }
    // A spent emitter (an effect kept shown after its sparks are gone) has nothing to do.
    if (dt <= 0.0f || (pool_.empty() && !emitting_))
        return;
    Vec3 fall(0.0f, -gravity * dt, 0.0f);
    if (!worldSpace && gameObject())
        fall = transform().InverseTransformDirection(fall);
    // Exponential decay makes the factor independent of step size: with drag 2, one step of 0.5 s
    // or two of 0.25 s both keep about 37% of the speed.
    float keep = drag > 0.0f ? std::exp(-drag * dt) : 1.0f;
    for (size_t i = 0; i < pool_.size();) {
        Particle& p = pool_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap, so `i` stays put to visit it next; the pool's order
            // is not kept.
            p = pool_.back();
            pool_.pop_back();
            continue;
        }
        p.velocity = (p.velocity + fall) * keep;
        p.position += p.velocity * dt;
        ++i;
    }
    if (!emitting_)
        return;
    float from = time_;
    time_ += dt;
    // Each pass covers one stretch of a cycle, so a step may cross its end. With duration 1,
    // looping, a step of 0.3 from 0.9 emits for 0.1, wraps to 0.2 and emits for 0.2 more, refiring
    // bursts due by then. A duration of 0 must leave the loop, as subtracting it would never end.
    while (true) {
        float to = std::min(time_, duration);
        while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= to)
            Emit(bursts[nextBurst_++].count);
        // At 10 per second and steps of 0.016 s, 0.16 is added each time: the seventh step reaches
        // 1.12, births one and carries 0.12.
        owed_ += rate * std::max(0.0f, to - from);
        int whole = static_cast<int>(owed_);
        owed_ -= static_cast<float>(whole);
        Emit(whole);
        if (time_ < duration)
            break;
        if (!loop || duration <= 0.0f) {
            emitting_ = false;
            break;
        }
        time_ -= duration;
        from = 0.0f;
        nextBurst_ = 0;
    }
}

void ParticleEmitter::AppendQuads(const Vec3& right, const Vec3& up, std::vector<QuadInstance>& out) const {
    const Mat4* model = worldSpace ? nullptr : &transform().localToWorldMatrix();
    for (const Particle& p : pool_) {
        float t = p.age / p.lifetime;
        float half = size.Evaluate(t) * 0.5f;
        Vec4 c = color.Evaluate(t);
        if (half <= 0.0f || c.a <= 0.0f)
            continue;
        // Only the centre goes through the matrix; the object's scale spreads local particles
        // apart but doesn't enlarge them.
        Vec3 at = model ? Vec3(*model * Vec4(p.position, 1.0f)) : p.position;
        out.push_back(QuadInstance{at, softness, right * half, 0.0f, up * half, 0.0f, c});
    }
}

}  // namespace engine
