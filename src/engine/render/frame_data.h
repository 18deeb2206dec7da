#pragma once
// One frame as the renderer backends receive it: the camera, the light, the meshes batched by mesh
// with their per-instance data, the trails' triangles and the UI's draw list.

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/mesh.h"
#include "engine/render/trail_renderer.h"
#include "engine/ui/ui_geometry.h"

namespace engine {

/// Per instance: model matrix (16 floats, by column), normal matrix (9, by column), colour (4), unlit (1).
inline constexpr int kInstanceFloats = 30;

struct MeshBatch {
    std::shared_ptr<const Mesh> mesh;
    std::vector<float> instances;  // kInstanceFloats per instance
    int count = 0;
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
    std::vector<MeshBatch> opaque;       // one per mesh
    std::vector<MeshBatch> transparent;  // back to front; a batch per run of the same mesh
    std::vector<TrailVertex> trails;     // triangles
    UiDrawList ui;
    int culled = 0;

    /// The draw calls a backend makes for this frame.
    int DrawCalls() const;
    int Triangles() const;
};

struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int instances = 0;
    int culled = 0;
    int uiBatches = 0;
    double buildMs = 0.0;   // CPU time to gather the scene and the UI
    double submitMs = 0.0;  // CPU time to hand the frame to the backend
};

}  // namespace engine
