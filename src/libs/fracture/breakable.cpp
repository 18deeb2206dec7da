/*
 * Turns a mesh object into falling pieces in two steps that each take effect once. Initialize does
 * the cutting and the physics setup, at start or when called; Demolish runs it if that has not
 * happened yet, hides the object and spawns one object per stored piece under a shared root. The
 * pieces are kept in the object's local space, so its transform at the moment of the break decides
 * where they appear. fragments() looks them up through references, because they can disappear by
 * fading or with the root.
 */
#include "libs/fracture/breakable.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "libs/fracture/fragment_fade.h"

namespace fracture {

using engine::GameObject;

void Breakable::Start() {
    if (initializeAtStart)
        Initialize();
}

void Breakable::Initialize() {
    if (initialized_ || !gameObject())
        return;
    initialized_ = true;
    GameObject& go = *gameObject();
    std::shared_ptr<const engine::Mesh> mesh = engine::ObjectMesh(go);
    if (!mesh || mesh->triangleCount() == 0) {
        engine::Log::Warning("Breakable on '{}': no mesh to break", go.name());
    } else {
        // An amount of 30 with a total of 20 asks for 20 pieces. The inner max keeps the upper
        // bound at 1 or more, as std::clamp is undefined when its bounds cross.
        int count = std::clamp(amount, 1, std::max(1, totalAmount));
        pieces_ = CutMesh(*mesh, count);
    }
    // A body already on the object is reused, with its kinematic flag overwritten; Static leaves
    // an existing one as it is.
    if (simulationType != SimulationType::Static) {
        auto* body = go.GetComponent<engine::Rigidbody>();
        if (!body)
            body = go.AddComponent<engine::Rigidbody>();
        body->SetKinematic(simulationType == SimulationType::Kinematic);
    }
    if (!go.GetComponent<engine::Collider>() && mesh) {
        auto* collider = go.AddComponent<engine::MeshCollider>();
        collider->SetConvex(true);
        collider->SetMesh(engine::MeshData{mesh->vertices, mesh->indices});
    }
}

GameObject& Breakable::FragmentRoot() {
    // Looked up by name for each demolition rather than cached. A root already being destroyed is
    // replaced, since new pieces under it would be lost with it.
    GameObject* root = world().Find(kFragmentRootName);
    if (!root || root->IsDestroying())
        root = world().CreateObject(kFragmentRootName, gameObject()->scene());
    return *root;
}

void Breakable::Demolish() {
    if (demolished_ || !gameObject())
        return;
    demolished_ = true;
    // Does nothing if the pieces were cut earlier; otherwise the cutting cost falls into this
    // call.
    Initialize();
    GameObject& go = *gameObject();

    // Hidden, and out of the way of rays and triggers; the object itself stays, with its components.
    std::vector<engine::MeshRenderer*> renderers;
    go.GetComponents(renderers);
    std::vector<engine::Collider*> colliders;
    go.GetComponents(colliders);
    engine::Vec4 color = renderers.empty() ? engine::Vec4(1.0f) : renderers.front()->color;
    bool unlit = !renderers.empty() && renderers.front()->unlit;
    for (auto* r : renderers)
        r->SetEnabled(false);
    for (auto* c : colliders)
        c->SetEnabled(false);
    // Without pieces, as for a missing mesh, the object just vanishes.
    if (pieces_.empty())
        return;

    engine::Transform& t = go.transform();
    const engine::Quat rotation = t.rotation();
    const engine::Vec3 scale = t.lossyScale();
    GameObject& root = FragmentRoot();
    for (size_t i = 0; i < pieces_.size(); ++i) {
        const MeshPiece& p = pieces_[i];
        GameObject* piece = world().CreateObject(go.name() + "_piece" + std::to_string(i), root.scene());
        piece->SetLayer(go.layer());
        piece->transform().SetParent(&root.transform(), false);
        // Piece vertices are relative to the piece's centre. With the object at (10, 0, 0),
        // unrotated and scaled by 2, a centre of (0, 0, 0.5) lands at (10, 0, 1).
        piece->transform().SetPositionAndRotation(t.TransformPoint(p.center), rotation);
        // Set as a local scale, this matches the object's size only while the root's own scale is
        // 1.
        piece->transform().SetLocalScale(scale);
        auto* renderer = piece->AddComponent<engine::MeshRenderer>();
        renderer->SetMesh(p.mesh);
        renderer->color = color;
        renderer->unlit = unlit;
        auto* collider = piece->AddComponent<engine::MeshCollider>();
        collider->SetConvex(true);
        // The index list stays empty: a convex hull is defined by its points alone.
        collider->SetMesh(engine::MeshData{p.mesh->vertices, {}});
        piece->AddComponent<engine::Rigidbody>();
        if (fadeType == FadeType::ScaleDown)
            piece->AddComponent<FragmentFade>(fadeTime);
        fragments_.emplace_back(piece);
    }
}

std::vector<GameObject*> Breakable::fragments() const {
    std::vector<GameObject*> out;
    for (const auto& f : fragments_) {
        if (GameObject* go = f.Get(); go && !go->IsDestroying())
            out.push_back(go);
    }
    return out;
}

void RegisterFractureComponents() {
    engine::ComponentRegistry::Instance().Register<Breakable>(
        "Breakable", [](Breakable& b, engine::FieldReader& f) {
            b.initializeAtStart = f.Bool("initializeAtStart", b.initializeAtStart);
            if (f.Has("simulationType")) {
                std::string s = f.String("simulationType", "");
                if (s == "Dynamic")
                    b.simulationType = SimulationType::Dynamic;
                else if (s == "Kinematic")
                    b.simulationType = SimulationType::Kinematic;
                else if (s == "Static")
                    b.simulationType = SimulationType::Static;
                else
                    f.Fail("simulationType", "expected \"Dynamic\", \"Kinematic\" or \"Static\"");
            }
            if (f.Has("fadeType")) {
                std::string s = f.String("fadeType", "");
                if (s == "None")
                    b.fadeType = FadeType::None;
                else if (s == "ScaleDown")
                    b.fadeType = FadeType::ScaleDown;
                else
                    f.Fail("fadeType", "expected \"None\" or \"ScaleDown\"");
            }
            b.fadeTime = f.Float("fadeTime", b.fadeTime);
            // Zero is allowed: FragmentFade then removes the piece in its first Update, before it
            // would divide by the fade time.
            if (b.fadeTime < 0.0f)
                f.Fail("fadeTime", "expected 0 or more seconds");
            b.amount = f.Int("amount", b.amount);
            b.totalAmount = f.Int("totalAmount", b.totalAmount);
            if (b.amount < 1)
                f.Fail("amount", "expected at least 1 piece");
            if (b.totalAmount < 1)
                f.Fail("totalAmount", "expected at least 1 piece");
        });
}

}  // namespace fracture
