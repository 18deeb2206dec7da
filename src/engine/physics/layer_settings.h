#pragma once
// Reads the project's layer names and collision matrix from content (Configs/Layers.json) and applies
// both. The format is in docs/physics.md.

#include <string>
#include <string_view>

namespace engine {

class ContentRoot;

class LayerSettings {
public:
    static constexpr std::string_view kPath = "Assets/GameMain/Configs/Layers.json";

    /// Resets the layer names to the standard ones and the matrix to all-collide, then applies the file.
    /// Throws ContentError (file and JSON path) and changes nothing when the file is bad.
    static void Load(const ContentRoot& content, std::string_view path = kPath);
    /// The same from JSON text; `file` only names the place in messages.
    static void LoadText(const std::string& text, std::string_view file);
};

}  // namespace engine
