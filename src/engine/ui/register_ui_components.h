#pragma once
// Registers the UI components under the type names content files use (see docs/rendering.md).

namespace engine {

void RegisterUiComponents();

}  // namespace engine
