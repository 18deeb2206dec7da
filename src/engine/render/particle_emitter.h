#pragma once
// Sprays particles from its object: bursts at set times and a continuous rate, each particle flying
// out in a cone with gravity and drag, its size and colour following keys over its life. Drawn as
// camera-facing soft quads, one draw call per blend mode for every emitter together. The particles
// live in a pool sized once (maxParticles), so bursts allocate nothing after the first play.
// Simulation runs in Update on game time, the same with or without a GPU; each play takes its seed
// from the run's random generator, so a seeded run repeats exactly.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/frame_data.h"
#include "engine/render/life_keys.h"

namespace engine {

class ParticleEmitter : public Component {
public:
    ~ParticleEmitter() override;
    std::string TypeName() const override { return "ParticleEmitter"; }

    struct Range {
        float min, max;
    };
    struct Burst {
        float time;  // seconds after Play
        int count;
    };
    struct Particle {
        Vec3 position;  // in world space, or the object's local space when not worldSpace
        Vec3 velocity;
        float age;
        float lifetime;
    };

    // Emission
    float duration = 1.0f;  // seconds of emission per play (per cycle when looping)
    bool loop = false;      // starts over after each duration
    float rate = 0.0f;      // particles per second while emitting
    std::vector<Burst> bursts;
    bool playOnEnable = true;
    int maxParticles = 256;  // live at once; more are not born

    // Each particle
    Range lifetime{1.0f, 1.0f};
    Range startSpeed{2.0f, 2.0f};
    Vec3 direction{0.0f, 1.0f, 0.0f};  // the cone's axis, in the object's space
    float spreadAngle = 25.0f;         // the cone's half angle, degrees
    float gravity = 0.0f;              // metres per second squared, downwards
    float drag = 0.0f;                 // per second: speed shrinks by exp(-drag * t)
    LifeKeys<float> size{0.2f};
    LifeKeys<Vec4> color{Vec4(1.0f)};
    float softness = 0.6f;  // how far in from the rim the quad's round edge fades
    BlendMode blend = BlendMode::Alpha;
    bool worldSpace = true;  // false: particles move with the object

    /// Starts (over): clears the particles, takes a fresh seed and fires the bursts due at time 0.
    void Play();
    /// Stops emitting; the living particles fly on until their lifetime ends.
    void Stop();
    /// Removes every particle at once.
    void Clear() {
        pool_.clear();
        startBursts_ = false;
    }
    bool isEmitting() const { return emitting_; }
    /// Emitting, or particles still alive.
    bool IsAlive() const { return emitting_ || !pool_.empty(); }

    /// Advances the simulation by `dt` seconds (Update does this with the game's delta time).
    void Simulate(float dt);
    const std::vector<Particle>& particles() const { return pool_; }
    /// Appends each particle as a quad facing the camera (`right` and `up` are its axes).
    void AppendQuads(const Vec3& right, const Vec3& up, std::vector<QuadInstance>& out) const;

    static const std::vector<ParticleEmitter*>& Live();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Emit(int count);
    float Next();  // in [0, 1)

    std::vector<Particle> pool_;
    float time_ = 0.0f;
    float owed_ = 0.0f;  // fractional particles carried between steps
    size_t nextBurst_ = 0;
    bool emitting_ = false;
    bool startBursts_ = false;  // the bursts at time 0 are owed: laid at the next step, where it stands then
    std::uint64_t rng_ = 1;
    bool listed_ = false;
};

}  // namespace engine
