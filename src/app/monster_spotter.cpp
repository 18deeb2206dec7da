#include "app/monster_spotter.h"

#include <array>
#include <string_view>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/screen.h"

namespace app {
namespace {

constexpr std::array<std::string_view, 6> kHeartParts = {"Monster_5",  "Monster_6",    "Monster_9",
                                                         "Monster_17", "Monster_18_1", "Monster_19"};
constexpr std::array<std::string_view, 4> kLooseParts = {"Monster_2", "Monster_3", "Monster_4", "Monster_11"};

// Camera::WorldToScreenPoint with the camera's two matrices made once for a whole look instead of
// once a point (the same arithmetic, so the same points to the last bit).
class ScreenProjection {
public:
    explicit ScreenProjection(const engine::Camera& camera)
        : view_(camera.worldToCameraMatrix()),
          projection_(camera.projectionMatrix()),
          width_(static_cast<float>(camera.pixelWidth())),
          height_(static_cast<float>(camera.pixelHeight())) {}

    engine::Vec3 ToScreen(const engine::Vec3& world) const {
        engine::Vec4 view = view_ * engine::Vec4(world, 1.0f);
        engine::Vec4 clip = projection_ * view;
        if (clip.w == 0.0f)
            return engine::Vec3(0.0f, 0.0f, view.z);
        engine::Vec2 ndc(clip.x / clip.w, clip.y / clip.w);
        return engine::Vec3((ndc.x + 1.0f) * 0.5f * width_, (ndc.y + 1.0f) * 0.5f * height_, view.z);
    }

private:
    engine::Mat4 view_;
    engine::Mat4 projection_;
    float width_;
    float height_;
};

bool HasLiveCollider(const ComponentFacts& facts) {
    for (const engine::Collider* c : facts.colliders) {
        if (c->enabled() && !c->isTrigger())
            return true;
    }
    return false;
}

}  // namespace

int MonsterSpotter::PartValue(const engine::GameObject& part) {
    for (std::string_view n : kHeartParts) {
        if (part.name() == n)
            return 3;
    }
    for (std::string_view n : kLooseParts) {
        if (part.name() == n)
            return 2;
    }
    return 1;
}

// The nearest object from `part` up with an enabled Animator. The parts of one monster share their
// ancestors, so each ancestor's answer is noted for the rest of the look.
const engine::GameObject* MonsterSpotter::MonsterOf(const engine::GameObject& part) {
    path_.clear();
    const engine::GameObject* found = nullptr;
    for (const engine::Transform* t = &part.transform(); t; t = t->parent()) {
        const engine::GameObject& go = t->gameObject();
        ComponentFacts& facts = facts_.Of(go);
        if (facts.monsterLook == facts_.look()) {
            found = facts.monster;
            break;
        }
        path_.push_back(&facts);
        if (facts.animator && facts.animator->enabled()) {
            found = &go;
            break;
        }
    }
    for (ComponentFacts* facts : path_) {
        facts->monsterLook = facts_.look();
        facts->monster = found;
    }
    return found;
}

std::vector<SeenPart> MonsterSpotter::See(const engine::World& world, const engine::Camera& camera) {
    std::vector<SeenPart> seen;
    seen.reserve(lastSeen_);
    const int monsterLayer = engine::Layers::NameToLayer("Monster");
    if (monsterLayer < 0)
        return seen;
    facts_.NextLook();
    const engine::Vec3 eye = camera.transform().position();
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    const ScreenProjection projection(camera);
    // The cheap tests first: most renderers are not on the monster layer.
    for (const engine::MeshRenderer* renderer : engine::MeshRenderer::Live()) {
        if (!renderer || !renderer->isActiveAndEnabled())
            continue;
        const engine::GameObject& go = *renderer->gameObject();
        if (go.layer() != monsterLayer || &go.world() != &world || go.IsDestroying())
            continue;
        const ComponentFacts& facts = facts_.Of(go);
        if (!HasLiveCollider(facts) || (facts.body && !facts.body->isKinematic()))
            continue;
        // The object's first renderer draws its mesh (engine::ObjectMesh).
        const engine::Mesh* mesh = facts.renderer ? facts.renderer->mesh().get() : nullptr;
        if (!mesh)
            continue;
        SeenPart p;
        p.part = &go;
        p.world = go.transform().TransformPoint((mesh->boundsMin + mesh->boundsMax) * 0.5f);
        engine::Vec3 screen = projection.ToScreen(p.world);
        if (screen.z <= camera.nearClipPlane || screen.x < 0.0f || screen.y < 0.0f || screen.x > width ||
            screen.y > height)
            continue;
        // Last, as it walks up the hierarchy: most parts are off the screen.
        p.monster = MonsterOf(go);
        if (!p.monster)
            continue;
        p.screen = engine::Vec2(screen.x, screen.y);
        p.distance = glm::length(p.world - eye);
        p.value = PartValue(go);
        seen.push_back(p);
    }
    lastSeen_ = seen.size();
    return seen;
}

const engine::GameObject* MonsterSpotter::FindArmPoint(const engine::World& world) {
    const engine::GameObject* arm = world.Find("ArmPoint");
    return arm && arm->activeInHierarchy() ? arm : nullptr;
}

}  // namespace app
