#pragma once
// Draws a mesh (a primitive or a content mesh) at its object's transform in one colour, optionally
// textured, lit by the scene's directional light unless unlit, with an emissive colour added on top.
// A colour with alpha below 1 is drawn blended, after the opaque meshes, back to front. Colour,
// alpha and emissive belong to this renderer alone: changing them fades or flashes only this object.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace engine {

class MeshRenderer : public Component {
public:
    MeshRenderer();
    ~MeshRenderer() override;
    std::string TypeName() const override { return "MeshRenderer"; }

    Vec4 color{1.0f};
    bool unlit = false;
    /// Added to the lit colour (a glow or a hit flash); black adds nothing.
    Vec3 emissive{0.0f};

    void SetColor(const Vec4& c) { color = c; }
    /// Changes only the alpha; below 1 the mesh is drawn blended, at 0 not at all.
    void SetAlpha(float alpha) { color.a = alpha; }
    void SetEmissive(const Vec3& e) { emissive = e; }

    /// The picture multiplied into the colour (null: none).
    const std::shared_ptr<const Texture>& texture() const { return texture_; }
    void SetTexture(std::shared_ptr<const Texture> texture) { texture_ = std::move(texture); }

    const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }
    /// A primitive name or a content mesh path; throws ContentError when the file is bad.
    void SetMesh(std::string_view name) { mesh_ = MeshLibrary::Get(name); }

    static const std::vector<MeshRenderer*>& Live();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<const Mesh> mesh_;
    std::shared_ptr<const Texture> texture_;
    bool listed_ = false;
};

/// The mesh an object draws (its MeshRenderer's), or null.
std::shared_ptr<const Mesh> ObjectMesh(const class GameObject& go);

}  // namespace engine
