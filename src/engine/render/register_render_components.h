#pragma once
// Registers the rendering components under the type names content files use (see docs/rendering.md).

namespace engine {

void RegisterRenderComponents();

}  // namespace engine
