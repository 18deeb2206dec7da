/*
 * Keeps the list of enabled mesh renderers: enabling adds a renderer, disabling or destroying
 * takes it out, and its own `listed_` flag goes along with each of these calls. A new renderer
 * starts out with the cube mesh.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/game_object.h"
#include "engine/render/live_list.h"

namespace engine {
namespace {

LiveList<MeshRenderer>& List() {
    static LiveList<MeshRenderer> list;
    return list;
}

}  // namespace

MeshRenderer::MeshRenderer() : mesh_(MeshLibrary::Primitive(PrimitiveType::Cube)) {}
MeshRenderer::~MeshRenderer() {
    List().Remove(this, listed_);
}

const std::vector<MeshRenderer*>& MeshRenderer::Live() {
    return List().items();
}
void MeshRenderer::OnEnable() {
    List().Add(this, listed_);
}
void MeshRenderer::OnDisable() {
    List().Remove(this, listed_);
}

std::shared_ptr<const Mesh> ObjectMesh(const GameObject& go) {
    const MeshRenderer* r = go.GetComponent<MeshRenderer>();
    return r ? r->mesh() : nullptr;
}

}  // namespace engine
