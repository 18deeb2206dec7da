#pragma once
// Draws a mesh (a primitive or a content mesh) at its object's transform in one colour, lit by the
// scene's directional light unless unlit. A colour with alpha below 1 is drawn blended.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshRenderer : public Component {
public:
    MeshRenderer();
    ~MeshRenderer() override;
    std::string TypeName() const override { return "MeshRenderer"; }

    Vec4 color{1.0f};
    bool unlit = false;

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
    bool listed_ = false;
};

/// The mesh an object draws (its MeshRenderer's), or null.
std::shared_ptr<const Mesh> ObjectMesh(const class GameObject& go);

}  // namespace engine
