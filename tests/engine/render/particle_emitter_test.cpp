/*
 * Checks how particles are born, move, age and die, and how values keyed over a life are blended.
 * The fixture's tests set an emitter's fields, start it with Play or by activating its object, and
 * then step it by hand with Simulate, so the elapsed time is known; one test leaves the stepping
 * to engine.Frame. A burst at time 0 is owed at the start and laid by the next step, even one of
 * zero length, so counts are read after a step.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/render/life_keys.h"
#include "engine/render/particle_emitter.h"

namespace engine {
namespace {

class Particles : public ::testing::Test {
protected:
    // The object is active, so adding the emitter starts it; it is stopped before its fields are
    // set and the test decides when to play. Equal ends of the lifetime range make the particles
    // of one burst die together.
    ParticleEmitter* Emitter(int burst, float lifetime = 1.0f) {
        GameObject* go = world.CreateObject("Effect");
        auto* e = go->AddComponent<ParticleEmitter>();
        e->Stop();
        e->bursts = {{0.0f, burst}};
        e->lifetime = {lifetime, lifetime};
        return e;
    }
    Engine engine;
    World& world = engine.world();
};

TEST(LifeKeys, BlendBetweenKeysAndHoldBeyondThem) {
    LifeKeys<float> k;
    // Between keys the value is linear: 0.4 is halfway from 0.2 to 0.6, giving 1 + 0.5 * (3 - 1) =
    // 2. Before the first key and after the last, that key's value holds.
    k.keys = {{0.2f, 1.0f}, {0.6f, 3.0f}, {1.0f, 0.0f}};
    struct Case {
        float t, expected;
    } cases[] = {{0.0f, 1.0f}, {0.2f, 1.0f}, {0.4f, 2.0f}, {0.6f, 3.0f},
                 {0.8f, 1.5f}, {1.0f, 0.0f}, {2.0f, 0.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(k.Evaluate(c.t), c.expected) << "t = " << c.t;
    LifeKeys<Vec4> colour;
    colour.keys = {{0.0f, Vec4(1, 1, 1, 1)}, {1.0f, Vec4(1, 0, 0, 0)}};
    Vec4 half = colour.Evaluate(0.5f);
    EXPECT_FLOAT_EQ(half.g, 0.5f);
    EXPECT_FLOAT_EQ(half.a, 0.5f);
    EXPECT_FLOAT_EQ(LifeKeys<float>(0.3f).Evaluate(0.7f), 0.3f);
}

TEST_F(Particles, ABurstLivesItsLifetimeAndTheEmitterThenDies) {
    ParticleEmitter* e = Emitter(30, 1.0f);
    e->Play();
    EXPECT_TRUE(e->particles().empty());  // a burst at 0 is laid at the next step,
    EXPECT_TRUE(e->IsAlive());
    e->Simulate(0.0f);  // even a paused one
    EXPECT_EQ(e->particles().size(), 30u);
    for (int i = 0; i < 5; ++i)
        e->Simulate(0.1f);
    EXPECT_EQ(e->particles().size(), 30u);
    EXPECT_TRUE(e->IsAlive());
    // The five steps above reach 0.5 s of a 1 s life; six more make 1.1 s, clear of rounding at
    // exactly 1.
    for (int i = 0; i < 6; ++i)
        e->Simulate(0.1f);
    EXPECT_TRUE(e->particles().empty());
    EXPECT_FALSE(e->IsAlive());  // the one-second duration is over too
}

TEST_F(Particles, ContinuousRateAndTimedBurstsAddUpOverTheDuration) {
    ParticleEmitter* e = Emitter(0, 10.0f);
    e->bursts = {{0.5f, 7}, {0.0f, 3}};
    e->rate = 50.0f;
    e->duration = 1.0f;
    e->Play();
    e->Simulate(0.0f);
    EXPECT_EQ(e->particles().size(), 3u);
    for (int i = 0; i < 61; ++i)  // a step past the second, whatever the rounding
        e->Simulate(1.0f / 60.0f);
    // Nothing reaches its 10 s lifetime here, so the count equals the births. The tolerance of 1
    // allows for how the fractions of the rate round.
    EXPECT_NEAR(static_cast<double>(e->particles().size()), 3 + 7 + 50, 1.0);
    EXPECT_FALSE(e->isEmitting());
    e->Simulate(1.0f);
    EXPECT_NEAR(static_cast<double>(e->particles().size()), 60, 1.0);  // no more born after the duration

    ParticleEmitter* looping = Emitter(4, 10.0f);
    looping->loop = true;
    looping->duration = 0.5f;
    looping->Play();
    for (int i = 0; i < 10; ++i)
        looping->Simulate(0.1f);  // one second: the 0-time burst at 0, 0.5 and 1.0
    EXPECT_EQ(looping->particles().size(), 12u);
    looping->Stop();
    // Longer than one 0.5 s loop, so an emitter that went on looping after Stop would show 16.
    looping->Simulate(0.6f);
    EXPECT_EQ(looping->particles().size(), 12u);  // stopping keeps the living ones
    EXPECT_TRUE(looping->IsAlive());
}

TEST_F(Particles, GravityAndDragFollowTheirFormulas) {
    ParticleEmitter* e = Emitter(1, 10.0f);
    e->direction = Vec3(1, 0, 0);
    e->spreadAngle = 0.0f;
    e->startSpeed = {4.0f, 4.0f};
    e->gravity = 10.0f;
    e->drag = 0.5f;
    e->Play();
    for (int i = 0; i < 100; ++i)
        e->Simulate(0.01f);
    const ParticleEmitter::Particle& p = e->particles().at(0);
    EXPECT_NEAR(p.velocity.x, 4.0f * std::exp(-0.5f), 1e-3f);  // drag shrinks speed by exp(-drag t)
    // With drag 0.5 the exact fall speed after 1 s is 10 / 0.5 * (1 - exp(-0.5)), about 7.87,
    // between the two bounds.
    EXPECT_LT(p.velocity.y, -7.0f);  // a second of 10 m/s2 fall, less what drag took
    EXPECT_GT(p.velocity.y, -10.0f);
    EXPECT_NEAR(p.age, 1.0f, 1e-4f);
}

TEST_F(Particles, TheSameSeedRepeatsABurstExactlyAndAnotherSeedDoesNot) {
    auto run = [&](std::uint64_t seed) {
        // The generator is shared state, so it is seeded right before each run; otherwise the
        // second run would continue the first one's sequence.
        Random::Seed(seed);
        ParticleEmitter* e = Emitter(40, 2.0f);
        e->startSpeed = {1.0f, 6.0f};
        e->lifetime = {0.5f, 2.0f};
        e->spreadAngle = 60.0f;
        e->gravity = 9.8f;
        e->Play();
        for (int i = 0; i < 30; ++i)
            e->Simulate(1.0f / 60.0f);
        std::vector<float> out;
        for (const auto& p : e->particles())
            out.insert(out.end(), {p.position.x, p.position.y, p.position.z, p.lifetime});
        return out;
    };
    std::vector<float> a = run(11), b = run(11), c = run(12);
    // 40 particles with four floats each. The run lasts 0.5 s, the shortest lifetime drawn, so the
    // whole burst is still there.
    ASSERT_EQ(a.size(), 160u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(Particles, ConeSpreadKeepsEveryDirectionWithinTheAngle) {
    ParticleEmitter* e = Emitter(200, 5.0f);
    e->direction = Vec3(0, 0, 1);
    e->spreadAngle = 30.0f;
    e->startSpeed = {1.0f, 1.0f};
    e->maxParticles = 500;
    e->Play();
    e->Simulate(0.0f);
    float widest = 0.0f;
    for (const auto& p : e->particles()) {
        // The axis is +z, so the z of the unit velocity is the cosine of the angle to it:
        // spreadAngle is half the cone's opening. The clamp keeps a rounded 1.0000001 from turning
        // acos into NaN.
        float angle = std::acos(std::clamp(glm::normalize(p.velocity).z, -1.0f, 1.0f)) * 180.0f / 3.14159265f;
        widest = std::max(widest, angle);
    }
    EXPECT_LE(widest, 30.01f);
    EXPECT_GT(widest, 20.0f);  // and it does spread
}

TEST_F(Particles, ThePoolIsSizedOnceAndCapsTheCount) {
    ParticleEmitter* e = Emitter(50, 0.2f);
    e->maxParticles = 80;
    e->bursts = {{0.0f, 50}, {0.1f, 50}};
    e->Play();
    // Taken after Play and before the first step, so storage that grew while particles were being
    // born would show as a changed pointer or capacity.
    const ParticleEmitter::Particle* storage = e->particles().data();
    size_t capacity = e->particles().capacity();
    for (int round = 0; round < 5; ++round) {
        e->Play();
        // One step passes both burst times, 0 and 0.1, and stays under the 0.2 s lifetime: 50
        // particles, then 30 of the next 50.
        e->Simulate(0.15f);
        EXPECT_EQ(e->particles().size(), 80u);  // the second burst is cut at the cap
        EXPECT_EQ(e->particles().data(), storage) << "a burst after warm-up allocated";
        EXPECT_EQ(e->particles().capacity(), capacity);
    }
}

TEST_F(Particles, LocalSpaceParticlesMoveWithTheObjectAndEnablingPlays) {
    GameObject* go = world.CreateObject("Spark");
    // Inactive before the emitter is added, so adding it does not play and the fields are set
    // before the first start.
    go->SetActive(false);
    auto* e = go->AddComponent<ParticleEmitter>();
    e->bursts = {{0.0f, 5}};
    e->startSpeed = {0.0f, 0.0f};
    e->worldSpace = false;
    EXPECT_FALSE(e->IsAlive());
    go->SetActive(true);  // shown: plays
    e->Simulate(0.0f);
    ASSERT_EQ(e->particles().size(), 5u);
    // The particles were born while the object stood at the origin, so an x of 3 can come from
    // nothing but the object's later move.
    go->transform().SetPosition({3, 0, 0});
    std::vector<QuadInstance> quads;
    e->AppendQuads(Vec3(1, 0, 0), Vec3(0, 1, 0), quads);
    ASSERT_EQ(quads.size(), 5u);
    EXPECT_FLOAT_EQ(quads[0].centre.x, 3.0f);
    EXPECT_FLOAT_EQ(quads[0].axisX.x, 0.1f);  // half the default size 0.2
    go->SetActive(false);                     // hidden: gone
    EXPECT_FALSE(e->IsAlive());
}

// An effect is shown (enabled) first and placed after, in one frame: its first burst belongs where
// it is placed, pointing the way it is turned, not where the pooled object last stood.
TEST_F(Particles, TheFirstBurstIsLaidWhereTheEmitterStandsAtItsStep) {
    GameObject* go = world.CreateObject("Hit");
    go->SetActive(false);
    auto* e = go->AddComponent<ParticleEmitter>();
    e->bursts = {{0.0f, 8}};
    e->startSpeed = {1.0f, 1.0f};
    e->spreadAngle = 0.0f;
    e->direction = Vec3(0, 1, 0);
    go->SetActive(true);
    go->transform().SetPosition({5, 2, -3});
    go->transform().SetEulerAngles({0, 0, -90});  // up turns to +x
    e->Simulate(0.5f);
    ASSERT_EQ(e->particles().size(), 8u);
    for (const auto& p : e->particles()) {
        EXPECT_NEAR(p.position.x, 5.5f, 1e-4f);  // born at the new place, moved half a second along +x
        EXPECT_NEAR(p.position.y, 2.0f, 1e-4f);
        EXPECT_NEAR(p.position.z, -3.0f, 1e-4f);
    }
    e->Play();
    e->Clear();  // forgets the owed burst too
    e->Simulate(0.0f);
    EXPECT_TRUE(e->particles().empty());
}

TEST_F(Particles, SimulatedByTheFrameOnGameTime) {
    Random::Seed(3);
    ParticleEmitter* e = Emitter(10, 0.5f);
    e->Play();
    for (int i = 0; i < 20; ++i)
        engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(e->particles().size(), 10u);
    // 20 frames are 0.33 s, inside the 0.5 s lifetime; 12 more make 0.53 s, just past it.
    for (int i = 0; i < 12; ++i)
        engine.Frame(1.0f / 60.0f);
    EXPECT_TRUE(e->particles().empty());
}

}  // namespace
}  // namespace engine
