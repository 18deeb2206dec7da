#include "app/monster_spotter.h"

#include <array>
#include <string_view>
#include <unordered_map>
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

// The nearest object from `part` up with an enabled Animator. The parts of one monster share their
// ancestors, so the answer for each ancestor is kept for the rest of one look (`known`).
const engine::GameObject* MonsterOf(
    const engine::GameObject& part,
    std::unordered_map<const engine::Transform*, const engine::GameObject*>& known) {
    std::vector<const engine::Transform*> path;
    const engine::GameObject* found = nullptr;
    for (const engine::Transform* t = &part.transform(); t; t = t->parent()) {
        if (auto it = known.find(t); it != known.end()) {
            found = it->second;
            break;
        }
        path.push_back(t);
        if (engine::Animator* animator = t->gameObject().GetComponent<engine::Animator>();
            animator && animator->enabled()) {
            found = &t->gameObject();
            break;
        }
    }
    for (const engine::Transform* t : path)
        known.emplace(t, found);
    return found;
}

bool HasLiveCollider(const engine::GameObject& go) {
    for (const auto& component : go.components()) {
        const auto* c = engine::ComponentCast<const engine::Collider>::From(component.get());
        if (c && c->enabled() && !c->isTrigger())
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

std::vector<SeenPart> MonsterSpotter::See(const engine::World& world, const engine::Camera& camera) {
    std::vector<SeenPart> seen;
    const int monsterLayer = engine::Layers::NameToLayer("Monster");
    if (monsterLayer < 0)
        return seen;
    const engine::Vec3 eye = camera.transform().position();
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    std::unordered_map<const engine::Transform*, const engine::GameObject*> monsters;
    // The cheap tests first: most renderers are not on the monster layer.
    for (const engine::MeshRenderer* renderer : engine::MeshRenderer::Live()) {
        if (!renderer || !renderer->isActiveAndEnabled())
            continue;
        const engine::GameObject& go = *renderer->gameObject();
        if (go.layer() != monsterLayer || &go.world() != &world || go.IsDestroying() || !HasLiveCollider(go))
            continue;
        const engine::Rigidbody* body = go.GetComponent<engine::Rigidbody>();
        if (body && !body->isKinematic())
            continue;
        const engine::GameObject* monster = MonsterOf(go, monsters);
        std::shared_ptr<const engine::Mesh> mesh = engine::ObjectMesh(go);
        if (!monster || !mesh)
            continue;
        SeenPart p;
        p.part = &go;
        p.monster = monster;
        p.world = go.transform().TransformPoint((mesh->boundsMin + mesh->boundsMax) * 0.5f);
        engine::Vec3 screen = camera.WorldToScreenPoint(p.world);
        if (screen.z <= camera.nearClipPlane || screen.x < 0.0f || screen.y < 0.0f || screen.x > width ||
            screen.y > height)
            continue;
        p.screen = engine::Vec2(screen.x, screen.y);
        p.distance = glm::length(p.world - eye);
        p.value = PartValue(go);
        seen.push_back(p);
    }
    return seen;
}

const engine::GameObject* MonsterSpotter::FindArmPoint(const engine::World& world) {
    const engine::GameObject* arm = world.Find("ArmPoint");
    return arm && arm->activeInHierarchy() ? arm : nullptr;
}

}  // namespace app
