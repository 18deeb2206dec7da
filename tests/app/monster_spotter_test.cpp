#include "app/monster_spotter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <random>
#include <vector>

#include "app/screen_projection.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/screen.h"

namespace app {
namespace {

using engine::GameObject;
using engine::Vec3;

constexpr int kMonsterLayer = 8;

// A crowd of monsters of bones and parts at all sorts of offsets, turns and scales (mirrored and
// squashed too), spread around and across the edges of the screen and behind the camera, some of
// them inside another monster, a few parts animated on their own.
class SpotterCrowd : public ::testing::Test {
protected:
    SpotterCrowd() {
        engine::Screen::SetSize(1080, 1920);
        engine::Layers::SetName(kMonsterLayer, "Monster");
        GameObject* cam = world.CreateObject("Camera");
        camera = cam->AddComponent<engine::Camera>();
        cam->transform().SetPosition({0, 6, -12});
        cam->transform().SetEulerAngles({15, 5, 0});
        for (int m = 0; m < 40; ++m)
            Monster(nullptr, 0);
    }
    ~SpotterCrowd() override {
        engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
        engine::Layers::Reset();
    }

    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); }
    Vec3 Spread(float lo, float hi) { return {Uniform(lo, hi), Uniform(lo, hi), Uniform(lo, hi)}; }
    Vec3 Scale() {
        Vec3 s = Spread(0.6f, 1.3f);
        if (Uniform(0, 1) < 0.2f)
            s.x = -s.x;
        return s;
    }

    void Monster(GameObject* under, int depth) {
        GameObject* monster = world.CreateObject("Monster");
        monster->AddComponent<engine::Animator>();
        if (under)
            monster->transform().SetParent(&under->transform(), false);
        monster->transform().SetLocalPosition(under ? Spread(-1, 1)
                                                    : Vec3(Uniform(-40, 40), 0, Uniform(-25, 60)));
        monster->transform().SetLocalEulerAngles({0, Uniform(-180, 180), 0});
        monster->transform().SetLocalScale(Vec3(Uniform(0.5f, 2.0f)));
        Bones(monster, 0, depth);
    }
    void Bones(GameObject* parent, int level, int depth) {
        const int children = level == 0 ? 3 : 2;
        for (int i = 0; i < children; ++i) {
            GameObject* bone = world.CreateObject("Bone");
            bone->transform().SetParent(&parent->transform(), false);
            bone->transform().SetLocalPosition(Spread(-1.5f, 1.5f));
            bone->transform().SetLocalScale(Scale());
            bones.push_back(bone);
            for (int p = 0; p < 2; ++p)
                Part(bone);
            if (level < 2)
                Bones(bone, level + 1, depth);
        }
        if (level == 1 && depth == 0 && Uniform(0, 1) < 0.15f)
            Monster(parent, 1);
    }
    void Part(GameObject* bone) {
        // Now and then a heart or a part that can be knocked off.
        const char* names[] = {"Part", "Monster_5", "Part", "Monster_2", "Part", "Part", "Monster_11"};
        GameObject* part = world.CreateObject(names[parts.size() % std::size(names)]);
        part->SetLayer(kMonsterLayer);
        part->transform().SetParent(&bone->transform(), false);
        part->transform().SetLocalPosition(Spread(-0.8f, 0.8f));
        part->transform().SetLocalScale(Scale());
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->boundsMin = Spread(-1.5f, 0.0f);
        mesh->boundsMax = mesh->boundsMin + Spread(0.1f, 2.0f);
        part->AddComponent<engine::MeshRenderer>()->SetMesh(mesh);
        part->AddComponent<engine::BoxCollider>();
        if (Uniform(0, 1) < 0.05f)
            part->AddComponent<engine::Animator>();  // a part that is a monster of its own
        parts.push_back(part);
    }
    // Every bone turns, as the animators turn them between two looks.
    void Animate() {
        for (GameObject* bone : bones)
            bone->transform().SetLocalEulerAngles(Spread(-180, 180));
    }

    /// What the eyes must see: each part's mesh middle put on the screen by the camera itself.
    std::vector<SeenPart> Expected() const {
        std::vector<SeenPart> out;
        const Vec3 eye = camera->transform().position();
        for (const engine::MeshRenderer* renderer : engine::MeshRenderer::Live()) {
            const GameObject& go = *renderer->gameObject();
            const engine::Mesh& mesh = *engine::ObjectMesh(go);  // the first renderer's, on or off
            SeenPart p;
            p.part = &go;
            p.world = go.transform().TransformPoint((mesh.boundsMin + mesh.boundsMax) * 0.5f);
            const Vec3 s = camera->WorldToScreenPoint(p.world);
            if (s.z <= camera->nearClipPlane || s.x < 0 || s.y < 0 || s.x > 1080 || s.y > 1920)
                continue;
            p.monster = go.GetComponentInParent<engine::Animator>()->gameObject();
            p.screen = {s.x, s.y};
            p.distance = glm::length(p.world - eye);
            out.push_back(p);
        }
        return out;
    }

    /// One look of the spotter's, into `seen`, checked against what the camera puts on the screen.
    void Look(MonsterSpotter& spotter, std::vector<SeenPart>& seen) {
        seen = spotter.See(world, *camera);
        const std::vector<SeenPart> expected = Expected();
        ASSERT_EQ(seen.size(), expected.size());
        for (size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i].part, expected[i].part);
            EXPECT_EQ(seen[i].monster, expected[i].monster);
            EXPECT_EQ(seen[i].world, expected[i].world);
            EXPECT_EQ(seen[i].screen, expected[i].screen);
            EXPECT_EQ(seen[i].distance, expected[i].distance);
        }
    }

    engine::World world;
    engine::Camera* camera = nullptr;
    std::vector<GameObject*> bones;
    std::vector<GameObject*> parts;
    std::mt19937 random{2024};
};

// Whole monsters may be passed over, but only those none of whose parts is on the screen: look
// after look, from many places, the spotter sees exactly the parts, places and order the camera puts
// on the screen.
TEST_F(SpotterCrowd, SeesExactlyThePartsTheCameraPutsOnTheScreen) {
    MonsterSpotter spotter;
    size_t seenAtAll = 0;
    for (int look = 0; look < 60; ++look) {
        SCOPED_TRACE(testing::Message() << "look " << look);
        std::vector<SeenPart> seen;
        ASSERT_NO_FATAL_FAILURE(Look(spotter, seen));
        seenAtAll += seen.size();
        Animate();
        if (look % 3 == 2) {
            camera->transform().SetPosition(Spread(-20, 20) + Vec3(0, 6, -12));
            camera->transform().SetEulerAngles({Uniform(-30, 45), Uniform(-180, 180), 0});
        }
    }
    ASSERT_GT(seenAtAll, 0u);
    EXPECT_LT(seenAtAll, parts.size() * 60 / 2) << "most parts are off the screen";
}

// The eyes keep what they learnt of an object's components only while its list stays the same:
// a part that gains an animator becomes a monster of its own, one whose renderer goes is no longer
// seen, and one that gets a renderer again is seen again, look after look.
TEST_F(SpotterCrowd, FollowsPartsWhoseComponentsChange) {
    MonsterSpotter spotter;
    std::vector<engine::MeshRenderer*> dropped;
    for (int look = 0; look < 12; ++look) {
        SCOPED_TRACE(testing::Message() << "look " << look);
        std::vector<SeenPart> seen;
        ASSERT_NO_FATAL_FAILURE(Look(spotter, seen));
        // Change the components of the parts on the screen, so that the change shows.
        for (size_t i = 0; i < seen.size() && i < 6; ++i) {
            auto* part = const_cast<GameObject*>(seen[i].part);
            if (i % 3 == 0 && !part->GetComponent<engine::Animator>())
                part->AddComponent<engine::Animator>();
            else if (i % 3 == 1)
                world.Destroy(part->GetComponent<engine::MeshRenderer>());
            else if (i % 3 == 2 && !part->GetComponent<engine::BoxCollider>())
                part->AddComponent<engine::BoxCollider>();
        }
        world.FlushDestroyed();
        Animate();
    }
}

// Monsters standing off the screen whose one part, at the end of a straight arm of bones, reaches
// just into it (or just past the near plane): the arm's reach is as long as it can be, and the part
// is still seen.
TEST_F(SpotterCrowd, SeesAPartAtTheFullReachOfAMonsterOffTheScreen) {
    for (GameObject* part : parts)
        part->SetActive(false);
    struct Reach {
        Vec3 tipScreen;  // where the part's middle is to be: x, y in pixels, z its depth
        Vec3 inward;     // from the monster's origin towards it, in screen terms (pixels, depth)
    };
    const Reach reaches[] = {{{3, 900, 20}, {20, 0, 0}},     {{1077, 300, 35}, {-20, 0, 0}},
                             {{500, 2, 12}, {0, 20, 0}},     {{700, 1917, 60}, {0, -20, 0}},
                             {{540, 960, 0.32f}, {0, 0, 1}}, {{2, 1500, 25}, {20, 0, 0}},
                             {{1078, 1000, 15}, {-20, 0, 0}}};
    std::vector<const GameObject*> tips;
    int made = 0;
    for (const Reach& r : reaches) {
        // The last two parts draw with a second renderer; the first one is switched off but still
        // gives the part's mesh, which reaches the screen (the one drawn sits at the part's origin).
        const bool offFirst = made++ >= 5;
        const Vec3 tip = camera->ScreenToWorldPoint(r.tipScreen);
        const Vec3 inward = glm::normalize(tip - camera->ScreenToWorldPoint(r.tipScreen - r.inward));
        GameObject* monster = world.CreateObject("Monster");
        monster->AddComponent<engine::Animator>();
        monster->transform().SetLocalScale(Vec3(1.5f));
        monster->transform().SetRotation(engine::math::LookRotation(inward, {0, 1, 0}));
        // Bones one after another straight along the monster's forward, each scaled evenly.
        const float lengths[] = {1.0f, 2.0f, 0.5f};
        const float scales[] = {1.2f, 0.8f, 1.5f};
        GameObject* bone = monster;
        float along = 0.0f, scale = 1.5f;
        for (int i = 0; i < 3; ++i) {
            GameObject* next = world.CreateObject("Bone");
            next->transform().SetParent(&bone->transform(), false);
            next->transform().SetLocalPosition({0, 0, lengths[i]});
            next->transform().SetLocalScale(Vec3(scales[i]));
            along += scale * lengths[i];
            scale *= scales[i];
            bone = next;
        }
        GameObject* part = world.CreateObject("Part");
        part->SetLayer(kMonsterLayer);
        part->transform().SetParent(&bone->transform(), false);
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->boundsMin = {-0.1f, -0.1f, 0.9f};
        mesh->boundsMax = {0.1f, 0.1f, 1.1f};
        part->AddComponent<engine::MeshRenderer>()->SetMesh(mesh);
        if (offFirst) {
            part->GetComponent<engine::MeshRenderer>()->SetEnabled(false);
            auto drawn = std::make_shared<engine::Mesh>();
            drawn->boundsMin = Vec3(-0.1f);
            drawn->boundsMax = Vec3(0.1f);
            part->AddComponent<engine::MeshRenderer>()->SetMesh(drawn);
        }
        part->AddComponent<engine::BoxCollider>();
        along += scale * 1.0f;
        monster->transform().SetPosition(tip - inward * along);
        const Vec3 origin = camera->WorldToScreenPoint(monster->transform().position());
        ASSERT_TRUE(origin.z <= camera->nearClipPlane || origin.x < 0 || origin.x > 1080 || origin.y < 0 ||
                    origin.y > 1920)
            << "the monster itself stands off the screen";
        tips.push_back(part);
    }
    const std::vector<SeenPart> seen = MonsterSpotter().See(world, *camera);
    const std::vector<SeenPart> expected = Expected();
    ASSERT_EQ(expected.size(), tips.size()) << "each arm's end is just on the screen";
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].part, tips[i]);
        EXPECT_EQ(seen[i].screen, expected[i].screen);
    }
}

// Following a part, while that part is on the screen the eyes give only it and those of its monster's
// parts worth the most of the monster's parts on the screen, and all parts while it is not: just
// what a full look gives, filtered so, in the same order and places. Followed: a part on the screen,
// one off it, a part that is a monster of its own, and none.
TEST_F(SpotterCrowd, FollowingAPartSeesItsMonstersBestPartsWhileThePartShows) {
    const GameObject* ownMonster = nullptr;
    for (const GameObject* part : parts) {
        if (part->GetComponent<engine::Animator>())
            ownMonster = part;
    }
    ASSERT_NE(ownMonster, nullptr);
    MonsterSpotter full, following;
    int otherMonstersLeft = 0, worseLeft = 0, followedBelowBest = 0;
    for (int look = 0; look < 45; ++look) {
        SCOPED_TRACE(testing::Message() << "look " << look);
        const ScreenProjection projection(*camera, 1080, 1920);
        const std::vector<SeenPart> all = full.See(world, *camera, projection);
        const GameObject* offScreen = parts[static_cast<size_t>(look) * 7 % parts.size()];
        for (const SeenPart& p : all)
            offScreen = p.part == offScreen ? nullptr : offScreen;
        const GameObject* onScreen = all.empty() ? nullptr : all[static_cast<size_t>(look) % all.size()].part;
        const GameObject* followed[] = {onScreen, offScreen, ownMonster, nullptr};
        for (const GameObject* part : followed) {
            const SeenPart* shown = nullptr;
            int best = 0;
            for (const SeenPart& p : all)
                shown = !shown && p.part == part ? &p : shown;
            for (const SeenPart& p : all)
                best = shown && p.monster == shown->monster ? std::max(best, p.value) : best;
            std::vector<SeenPart> expected;
            for (const SeenPart& p : all) {
                if (!shown || (p.monster == shown->monster && (p.value == best || p.part == part)))
                    expected.push_back(p);
                else if (p.monster != shown->monster)
                    ++otherMonstersLeft;
                else
                    ++worseLeft;
            }
            followedBelowBest += shown && shown->value < best;
            const std::vector<SeenPart> seen = following.See(world, *camera, projection, part);
            ASSERT_EQ(seen.size(), expected.size()) << (part ? part->name() : "none");
            for (size_t i = 0; i < seen.size(); ++i) {
                EXPECT_EQ(seen[i].part, expected[i].part);
                EXPECT_EQ(seen[i].monster, expected[i].monster);
                EXPECT_EQ(seen[i].world, expected[i].world);
                EXPECT_EQ(seen[i].screen, expected[i].screen);
                EXPECT_EQ(seen[i].distance, expected[i].distance);
                EXPECT_EQ(seen[i].value, expected[i].value);
            }
        }
        Animate();
        if (look % 3 == 2) {
            camera->transform().SetPosition(Spread(-20, 20) + Vec3(0, 6, -12));
            camera->transform().SetEulerAngles({Uniform(-30, 45), Uniform(-180, 180), 0});
        }
    }
    // Each way of leaving a part out happened.
    EXPECT_GT(otherMonstersLeft, 0);
    EXPECT_GT(worseLeft, 0);
    EXPECT_GT(followedBelowBest, 0);
}

}  // namespace
}  // namespace app
