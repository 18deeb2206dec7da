// A mesh file: refused with a ContentError, or a mesh whose indices and normals fit its vertices.
#include <string>

#include "engine/core/content_root.h"
#include "engine/render/mesh.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::shared_ptr<engine::Mesh> mesh;
    try {
        mesh = engine::MeshLibrary::Parse(text, "Fuzz.json");
    } catch (const engine::ContentError&) {
        return 0;
    }
    if (mesh->indices.size() % 3 != 0)
        fuzz::Broken("indices that are not whole triangles");
    for (std::uint32_t i : mesh->indices) {
        if (i >= mesh->vertices.size())
            fuzz::Broken("an index past the vertices");
    }
    if (mesh->normals.size() != mesh->vertices.size())
        fuzz::Broken("not one normal per vertex");
    return 0;
}
