#pragma once
// One frame as the renderer backends receive it: the camera, the light and fog, the meshes batched
// by mesh and texture with their per-instance data, the blob shadows and particles as quads, the
// trails' triangles and the UI's draw list.

#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "engine/render/trail_renderer.h"
#include "engine/ui/ui_geometry.h"

namespace engine {

/// One mesh instance as the GPU reads it. The backend's attribute layout is taken from this struct
/// (offsetof), so the two cannot drift apart.
struct MeshInstance {
    Mat4 model;        // by column
    glm::mat3 normal;  // by column
    Vec4 color;
    Vec3 emissive;  // added after lighting
    float unlit;    // 1: the colour is drawn as it is
};
inline constexpr int kInstanceFloats = 33;
static_assert(sizeof(MeshInstance) == kInstanceFloats * sizeof(float), "MeshInstance must be tightly packed");
static_assert(std::is_trivially_copyable_v<MeshInstance>);

/// A flat quad with a soft round edge: a particle (facing the camera) or a blob shadow (on the ground).
struct QuadInstance {
    Vec3 centre;
    float softness;  // 0: a hard disc; 1: fades from the centre to the rim
    Vec3 axisX;      // half the quad's width, along its side
    float pad0;
    Vec3 axisY;  // half its height
    float pad1;
    Vec4 color;
};
inline constexpr int kQuadFloats = 16;
static_assert(sizeof(QuadInstance) == kQuadFloats * sizeof(float), "QuadInstance must be tightly packed");

struct MeshBatch {
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<const Texture> texture;  // null: untextured
    std::vector<MeshInstance> instances;
    int count = 0;
    bool emissive = false;  // some instance glows
};

enum class BlendMode { Alpha, Additive };

struct QuadBatch {
    BlendMode blend = BlendMode::Alpha;
    std::vector<QuadInstance> quads;
};

struct Fog {
    bool enabled = false;
    Vec3 color{0.7f};
    float start = 20.0f, end = 80.0f;
    /// How much of the fog colour shows at `distance` (depth along the camera's view, as the shaders
    /// take it): 0 up to start, 1 from end.
    float Amount(float distance) const;
};

struct FrameData {
    int width = 0, height = 0;
    bool hasCamera = false;
    Vec4 clearColor{0.1f, 0.1f, 0.1f, 1.0f};
    Mat4 view{1.0f}, projection{1.0f}, viewProjection{1.0f};
    Vec3 cameraPosition{0.0f};
    Vec3 lightDirection{0.0f, -1.0f, 0.0f};  // the way the light travels
    Vec3 lightColor{1.0f};
    Vec3 ambient{0.4f};
    Fog fog;
    /// An opaque box one of whose faces covers the whole screen, seen from outside (the ground under a
    /// level, from above), when there is one: every pixel is drawn, so the picture needs no clearing, and
    /// what its face hides is exactly what lies beyond the face's plane. It is drawn first, without the
    /// depth test, and everything after it is cut at `backdropPlane`; it is in no opaque batch.
    bool screenCovered = false;
    MeshBatch backdrop;
    Vec4 backdropPlane{0.0f, 0.0f, 0.0f, 1.0f};  // world; the camera's side is positive
    std::vector<MeshBatch> opaque;               // one per mesh and texture
    QuadBatch shadows;                           // on the ground, after the opaque meshes
    std::vector<MeshBatch> transparent;  // back to front; a batch per run of the same mesh and texture
    QuadBatch particlesAlpha;            // back to front
    QuadBatch particlesAdditive{BlendMode::Additive, {}};
    std::vector<TrailVertex> trails;  // triangles
    UiDrawList ui;
    /// The decoded picture of each UI sprite id the frame uses (filled only for backends that draw).
    std::vector<std::pair<int, std::shared_ptr<const Texture>>> sprites;
    int culled = 0;

    /// The draw calls a backend makes for this frame.
    int DrawCalls() const;
    int Triangles() const;
    int Particles() const {
        return static_cast<int>(particlesAlpha.quads.size() + particlesAdditive.quads.size());
    }
};

struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int instances = 0;
    int particles = 0;
    int shadows = 0;
    int culled = 0;
    int uiBatches = 0;
    double buildMs = 0.0;   // CPU time to gather the scene and the UI
    double submitMs = 0.0;  // CPU time to hand the frame to the backend
};

}  // namespace engine
