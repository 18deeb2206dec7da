#pragma once
// Gathers a world into FrameData: the main camera and light, visible mesh renderers batched by mesh
// (transparent ones sorted back to front), trail ribbons and the UI. Both backends use it, so a
// headless frame costs what a windowed one does before the GPU.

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

private:
    struct Transparent {
        float distance;
        const MeshRenderer* renderer;
        Mat4 model;
    };
    std::vector<UiElement> elements_;
    std::vector<Transparent> transparent_;
};

}  // namespace engine
