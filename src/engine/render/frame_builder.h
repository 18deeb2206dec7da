#pragma once
// Gathers a world into FrameData: the main camera, light and fog, visible mesh renderers batched by
// mesh and texture (transparent ones sorted back to front), blob shadows, particles, trail ribbons
// and the UI. Both backends use it, so a
// headless frame costs what a windowed one does before the GPU.

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/render/frame_data.h"
#include "engine/ui/ui_tree.h"

namespace engine {

class MeshRenderer;
class World;

class FrameBuilder {
public:
    /// Fills `frame` for a screen of `width` x `height`; `now` is the game time for trails.
    void Build(World& world, int width, int height, double now, FrameData& frame);
    /// Whether the UI sprites' pictures are looked up (decoded on first use) for the backend.
    void SetDecodeSprites(bool decode) { decodeSprites_ = decode; }

    struct Frustum;

private:
    /// A renderer seen this frame, with its distance from the camera for sorting.
    struct Seen {
        float distance;
        const MeshRenderer* renderer;
        Mat4 model;
        const std::shared_ptr<const Mesh>* mesh;  // the renderer's mesh or its stand-in at this size
    };
    void BuildShadows(World& world, const Frustum& frustum, FrameData& frame);
    void BuildParticles(World& world, FrameData& frame);

    bool decodeSprites_ = false;
    std::vector<UiElement> elements_;
    std::vector<std::pair<float, std::uint32_t>> depthOrder_;
    std::vector<QuadInstance> sorted_;
    std::vector<Seen> opaque_;  // near to far, so the depth test spares hidden pixels their shading
    std::vector<Seen> transparent_;
};

}  // namespace engine
