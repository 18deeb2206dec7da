#include "engine/render/frame_builder.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/scene_fog.h"

namespace engine {

struct FrameBuilder::Frustum {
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

namespace {

/// Appends one instance; false when the model cannot be lit (a zero scale), so nothing is drawn.
bool AppendInstance(MeshBatch& batch, const Mat4& model, const MeshRenderer& r) {
    glm::mat3 m3(model);
    float det = glm::determinant(m3);
    if (std::abs(det) < 1e-12f)
        return false;
    batch.instances.push_back(
        MeshInstance{model, glm::transpose(glm::inverse(m3)), r.color, r.emissive, r.unlit ? 1.0f : 0.0f});
    ++batch.count;
    batch.emissive = batch.emissive || r.emissive != Vec3(0.0f);
    return true;
}

std::uint64_t BatchKey(const Mesh& mesh, const Texture* texture) {
    return mesh.id() * 0x9E3779B97F4A7C15ull ^ (texture ? texture->id() : 0);
}

constexpr float kWholeScreen = 1e9f;

// An opaque instance whose bounds reach more than this many times its distance from the camera
// surrounds the camera (the ground under a level): what is in view stands on it, in front of it, so it
// is sorted by its far edge, not its centre. By its centre it came in the middle of the near to far
// order, and every instance after it was shaded once more where the ground hides it (a fifth of the
// pixels of a play frame). A room's walls around the camera are not that much wider than their
// distance and keep their place: what lies behind them is hidden.
constexpr float kSurroundsCamera = 4.0f;

/// The plane of the face of a box mesh at `model` that covers the whole screen from outside, if one
/// does: each corner's line of sight, from the near plane to the far one, enters the box through that
/// face, and the near plane's corners all lie beyond it, so the near plane cuts nothing off it. A face's
/// picture is convex, so holding the four corners it holds the whole screen, and then whatever lies on
/// the camera's side of its plane is in front of it and whatever lies beyond is hidden by it. The plane
/// is in world space, positive on the camera's side.
std::optional<Vec4> CoveringFace(const Mat4& inverseViewProjection, const Mat4& model, const Mesh& box) {
    if (std::abs(glm::determinant(glm::mat3(model))) < 1e-12f)
        return std::nullopt;  // not drawn at all (see AppendInstance)
    const Mat4 toBox = glm::inverse(model) * inverseViewProjection;
    const Vec2 corners[] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    Vec3 nearPoint[4], farPoint[4];
    for (int i = 0; i < 4; ++i) {
        Vec4 n = toBox * Vec4(corners[i], -1.0f, 1.0f);
        Vec4 f = toBox * Vec4(corners[i], 1.0f, 1.0f);
        if (n.w <= 0.0f || f.w <= 0.0f)
            return std::nullopt;
        nearPoint[i] = Vec3(n) / n.w;
        farPoint[i] = Vec3(f) / f.w;
    }
    int faceAxis = -1;
    float side = 0.0f;  // +1: the near plane is beyond the box's upper face on that axis; -1: its lower
    for (int axis = 0; axis < 3 && faceAxis < 0; ++axis) {
        bool below = true, above = true;
        for (const Vec3& p : nearPoint) {
            below = below && p[axis] < box.boundsMin[axis];
            above = above && p[axis] > box.boundsMax[axis];
        }
        if (below || above) {
            faceAxis = axis;
            side = above ? 1.0f : -1.0f;
        }
    }
    if (faceAxis < 0)
        return std::nullopt;
    for (int i = 0; i < 4; ++i) {
        // The part of the sight line inside each pair of the box's faces, as a share of its length.
        Vec3 d = farPoint[i] - nearPoint[i];
        float enter = 0.0f, leave = 1.0f, faceEnter = 0.0f;
        for (int axis = 0; axis < 3; ++axis) {
            float lo = box.boundsMin[axis] - nearPoint[i][axis],
                  hi = box.boundsMax[axis] - nearPoint[i][axis];
            if (d[axis] == 0.0f) {
                if (lo > 0.0f || hi < 0.0f)
                    return std::nullopt;
                continue;
            }
            float a = lo / d[axis], b = hi / d[axis];
            enter = std::max(enter, std::min(a, b));
            leave = std::min(leave, std::max(a, b));
            if (axis == faceAxis)
                faceEnter = std::min(a, b);
        }
        // It must cross the box, and come in through the face (not a side) as it does.
        if (enter > leave || faceEnter < enter)
            return std::nullopt;
    }
    Vec4 plane(0.0f);
    plane[faceAxis] = side;
    plane.w = -side * (side > 0.0f ? box.boundsMax[faceAxis] : box.boundsMin[faceAxis]);
    return glm::transpose(glm::inverse(model)) * plane;
}

float MaxScale(const Mat4& m) {
    return std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
}

}  // namespace

float Fog::Amount(float distance) const {
    if (!enabled)
        return 0.0f;
    if (end <= start)
        return distance >= end ? 1.0f : 0.0f;
    return std::clamp((distance - start) / (end - start), 0.0f, 1.0f);
}

int FrameData::DrawCalls() const {
    int calls = static_cast<int>(opaque.size() + transparent.size()) + (trails.empty() ? 0 : 1) +
                (backdrop.count > 0 ? 1 : 0);
    for (const QuadBatch* q : {&shadows, &particlesAlpha, &particlesAdditive})
        calls += q->quads.empty() ? 0 : 1;
    for (const UiBatch& b : ui.batches())
        calls += b.indexCount > 0 ? 1 : 0;
    return calls;
}

int FrameData::Triangles() const {
    size_t t = 0;
    if (backdrop.count > 0)
        t += backdrop.mesh->triangleCount();
    for (const auto* list : {&opaque, &transparent}) {
        for (const MeshBatch& b : *list)
            t += b.mesh->triangleCount() * static_cast<size_t>(b.count);
    }
    t += (shadows.quads.size() + static_cast<size_t>(Particles())) * 2;
    t += trails.size() / 3 + ui.indices().size() / 3;
    return static_cast<int>(t);
}

void FrameBuilder::Build(World& world, int width, int height, double now, FrameData& frame) {
    frame.width = width;
    frame.height = height;
    frame.opaque.clear();
    frame.transparent.clear();
    frame.trails.clear();
    frame.shadows.quads.clear();
    frame.particlesAlpha.quads.clear();
    frame.particlesAdditive.quads.clear();
    frame.sprites.clear();
    frame.ui.Clear();
    frame.culled = 0;
    frame.screenCovered = false;
    frame.backdrop.mesh.reset();
    frame.backdrop.texture.reset();
    frame.backdrop.instances.clear();
    frame.backdrop.count = 0;
    frame.backdrop.emissive = false;
    frame.backdropPlane = Vec4(0.0f, 0.0f, 0.0f, 1.0f);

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

    frame.fog = Fog{};
    for (SceneFog* fog : SceneFog::Live()) {
        if (&fog->world() != &world)
            continue;
        frame.fog = Fog{true, Vec3(fog->color), fog->start, fog->end};
        break;
    }

    if (camera) {
        FrameBuilder::Frustum frustum(frame.viewProjection);
        // A sphere of radius 1 at distance 1 spans this many pixels across (the projection's y scale).
        const float pixelsPerUnit = frame.projection[1][1] * static_cast<float>(height);
        std::unordered_map<std::uint64_t, size_t> batchOf;
        opaque_.clear();
        transparent_.clear();
        const Mat4 inverseViewProjection = glm::inverse(frame.viewProjection);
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
            float distance = glm::length(centre - frame.cameraPosition);
            // Across the screen in pixels; a camera inside the bounds sees it whole.
            float pixels = distance > radius ? radius * pixelsPerUnit / distance : kWholeScreen;
            const std::shared_ptr<const Mesh>* drawn = &mesh->ForPixels(mesh, pixels);
            if (r->color.a < 1.0f) {
                if (r->color.a > 0.0f)
                    transparent_.push_back({distance, r, model, drawn});
                continue;
            }
            bool surrounds = radius > kSurroundsCamera * distance;
            if (surrounds && !frame.screenCovered && (*drawn)->isBox) {
                if (std::optional<Vec4> face = CoveringFace(inverseViewProjection, model, **drawn)) {
                    frame.screenCovered = true;
                    frame.backdropPlane = *face;
                    frame.backdrop.mesh = *drawn;
                    frame.backdrop.texture = r->texture();
                    AppendInstance(frame.backdrop, model, *r);
                    continue;
                }
            }
            opaque_.push_back({surrounds ? distance + radius : distance, r, model, drawn});
        }
        // Opaque meshes near to far: a software rasteriser tests depth before shading, so whatever
        // lies behind something already drawn costs it almost nothing. Batches come in the order of
        // their nearest instance.
        std::stable_sort(opaque_.begin(), opaque_.end(),
                         [](const Seen& a, const Seen& b) { return a.distance < b.distance; });
        for (const Seen& o : opaque_) {
            const MeshRenderer& r = *o.renderer;
            const std::shared_ptr<const Mesh>& mesh = *o.mesh;
            auto [it, added] = batchOf.try_emplace(BatchKey(*mesh, r.texture().get()), frame.opaque.size());
            if (added)
                frame.opaque.push_back(MeshBatch{mesh, r.texture(), {}, 0});
            AppendInstance(frame.opaque[it->second], o.model, r);
        }
        std::stable_sort(transparent_.begin(), transparent_.end(),
                         [](const Seen& a, const Seen& b) { return a.distance > b.distance; });
        for (const Seen& t : transparent_) {
            const auto& mesh = *t.mesh;
            const auto& texture = t.renderer->texture();
            if (frame.transparent.empty() || frame.transparent.back().mesh != mesh ||
                frame.transparent.back().texture != texture)
                frame.transparent.push_back(MeshBatch{mesh, texture, {}, 0});
            AppendInstance(frame.transparent.back(), t.model, *t.renderer);
        }
        std::erase_if(frame.opaque, [](const MeshBatch& b) { return b.count == 0; });
        std::erase_if(frame.transparent, [](const MeshBatch& b) { return b.count == 0; });
        BuildShadows(world, frustum, frame);
        BuildParticles(world, frame);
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
    if (decodeSprites_) {
        for (const UiBatch& b : frame.ui.batches()) {
            if (b.sprite > 0 && std::none_of(frame.sprites.begin(), frame.sprites.end(),
                                             [&](const auto& s) { return s.first == b.sprite; }))
                frame.sprites.emplace_back(b.sprite, TextureLibrary::Sprite(b.sprite));
        }
    }
}

void FrameBuilder::BuildShadows(World& world, const Frustum& frustum, FrameData& frame) {
    for (const BlobShadow* s : BlobShadow::Live()) {
        if (&s->world() != &world)
            continue;
        Vec3 centre;
        float radius = 0.0f, alpha = 0.0f;
        if (!s->Disc(centre, radius, alpha) || !frustum.Sees(centre, radius))
            continue;
        frame.shadows.quads.push_back(QuadInstance{centre, s->softness, Vec3(radius, 0.0f, 0.0f), 0.0f,
                                                   Vec3(0.0f, 0.0f, radius), 0.0f,
                                                   Vec4(0.0f, 0.0f, 0.0f, alpha)});
    }
}

void FrameBuilder::BuildParticles(World& world, FrameData& frame) {
    Vec3 right(frame.view[0][0], frame.view[1][0], frame.view[2][0]);
    Vec3 up(frame.view[0][1], frame.view[1][1], frame.view[2][1]);
    for (const ParticleEmitter* e : ParticleEmitter::Live()) {
        if (&e->world() != &world || e->particles().empty())
            continue;
        QuadBatch& batch = e->blend == BlendMode::Additive ? frame.particlesAdditive : frame.particlesAlpha;
        e->AppendQuads(right, up, batch.quads);
    }
    // Blended particles back to front; added light needs no order.
    std::vector<QuadInstance>& quads = frame.particlesAlpha.quads;
    if (quads.size() > 1) {
        Vec3 forward(frame.view[0][2], frame.view[1][2], frame.view[2][2]);
        depthOrder_.clear();
        for (size_t i = 0; i < quads.size(); ++i)
            depthOrder_.push_back({glm::dot(quads[i].centre, forward), static_cast<std::uint32_t>(i)});
        std::sort(depthOrder_.begin(), depthOrder_.end(),
                  [](const auto& a, const auto& b) { return a.first > b.first; });
        sorted_.clear();
        for (const auto& [depth, i] : depthOrder_)
            sorted_.push_back(quads[i]);
        quads.swap(sorted_);
    }
}

}  // namespace engine
