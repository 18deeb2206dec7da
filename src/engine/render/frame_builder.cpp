#include "engine/render/frame_builder.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"

namespace engine {
namespace {

struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& m) {
        auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
        Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        Vec4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
        for (int i = 0; i < 6; ++i) {
            float len = glm::length(Vec3(p[i]));
            planes[i] = len > 0.0f ? p[i] / len : p[i];
        }
    }
    bool Sees(const Vec3& centre, float radius) const {
        for (const Vec4& p : planes) {
            if (glm::dot(Vec3(p), centre) + p.w < -radius)
                return false;
        }
        return true;
    }
};

/// Appends one instance; false when the model cannot be lit (a zero scale), so nothing is drawn.
bool AppendInstance(std::vector<float>& out, const Mat4& model, const Vec4& color, bool unlit) {
    glm::mat3 m3(model);
    float det = glm::determinant(m3);
    if (std::abs(det) < 1e-12f)
        return false;
    glm::mat3 normal = glm::transpose(glm::inverse(m3));
    const float* mp = &model[0][0];
    out.insert(out.end(), mp, mp + 16);
    const float* np = &normal[0][0];
    out.insert(out.end(), np, np + 9);
    out.insert(out.end(), {color.r, color.g, color.b, color.a, unlit ? 1.0f : 0.0f});
    return true;
}

float MaxScale(const Mat4& m) {
    return std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
}

}  // namespace

int FrameData::DrawCalls() const {
    int calls = static_cast<int>(opaque.size() + transparent.size()) + (trails.empty() ? 0 : 1);
    for (const UiBatch& b : ui.batches())
        calls += b.indexCount > 0 ? 1 : 0;
    return calls;
}

int FrameData::Triangles() const {
    size_t t = 0;
    for (const auto* list : {&opaque, &transparent}) {
        for (const MeshBatch& b : *list)
            t += b.mesh->triangleCount() * static_cast<size_t>(b.count);
    }
    t += trails.size() / 3 + ui.indices().size() / 3;
    return static_cast<int>(t);
}

void FrameBuilder::Build(World& world, int width, int height, double now, FrameData& frame) {
    frame.width = width;
    frame.height = height;
    frame.opaque.clear();
    frame.transparent.clear();
    frame.trails.clear();
    frame.ui.Clear();
    frame.culled = 0;

    Camera* camera = Camera::MainOf(world);
    frame.hasCamera = camera != nullptr;
    if (camera) {
        frame.clearColor = camera->backgroundColor;
        frame.view = camera->worldToCameraMatrix();
        frame.projection = camera->projectionMatrix();
        frame.viewProjection = frame.projection * frame.view;
        frame.cameraPosition = camera->transform().position();
    }

    frame.lightDirection = glm::normalize(Vec3(0.3f, -1.0f, 0.5f));
    frame.lightColor = Vec3(0.8f);
    frame.ambient = Vec3(0.4f);
    for (Light* light : Light::Live()) {
        if (&light->world() != &world)
            continue;
        frame.lightDirection = light->transform().forward();
        frame.lightColor = Vec3(light->color) * light->intensity;
        frame.ambient = Vec3(light->ambient);
        break;
    }

    if (camera) {
        Frustum frustum(frame.viewProjection);
        std::unordered_map<std::uint64_t, size_t> batchOf;
        transparent_.clear();
        for (const MeshRenderer* r : MeshRenderer::Live()) {
            const std::shared_ptr<const Mesh>& mesh = r->mesh();
            if (&r->world() != &world || !mesh || mesh->indices.empty())
                continue;
            const Mat4& model = r->transform().localToWorldMatrix();
            Vec3 centre = Vec3(model * Vec4((mesh->boundsMin + mesh->boundsMax) * 0.5f, 1.0f));
            float radius = glm::length(mesh->boundsMax - mesh->boundsMin) * 0.5f * MaxScale(model);
            if (!frustum.Sees(centre, radius)) {
                ++frame.culled;
                continue;
            }
            if (r->color.a < 1.0f) {
                if (r->color.a > 0.0f)
                    transparent_.push_back({glm::length(centre - frame.cameraPosition), r, model});
                continue;
            }
            auto [it, added] = batchOf.try_emplace(mesh->id(), frame.opaque.size());
            if (added)
                frame.opaque.push_back(MeshBatch{mesh, {}, 0});
            MeshBatch& b = frame.opaque[it->second];
            if (AppendInstance(b.instances, model, r->color, r->unlit))
                ++b.count;
        }
        std::stable_sort(transparent_.begin(), transparent_.end(),
                         [](const Transparent& a, const Transparent& b) { return a.distance > b.distance; });
        for (const Transparent& t : transparent_) {
            const auto& mesh = t.renderer->mesh();
            if (frame.transparent.empty() || frame.transparent.back().mesh != mesh)
                frame.transparent.push_back(MeshBatch{mesh, {}, 0});
            MeshBatch& b = frame.transparent.back();
            if (AppendInstance(b.instances, t.model, t.renderer->color, t.renderer->unlit))
                ++b.count;
        }
        std::erase_if(frame.opaque, [](const MeshBatch& b) { return b.count == 0; });
        std::erase_if(frame.transparent, [](const MeshBatch& b) { return b.count == 0; });
    }

    for (TrailRenderer* trail : TrailRenderer::Live()) {
        if (&trail->world() != &world)
            continue;
        trail->Sample(now);
        if (camera)
            trail->BuildRibbon(frame.cameraPosition, now, frame.trails);
    }

    UiTree::Collect(world, elements_);
    UiTree::Build(elements_, frame.ui);
}

}  // namespace engine
