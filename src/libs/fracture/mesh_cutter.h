#pragma once
// Cuts a closed triangle mesh into pieces with flat cuts, closing each cut with a cap. Pieces of a
// convex mesh are convex; caps of concave cross-sections are approximate.

#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace engine {
struct Mesh;
}

namespace fracture {

struct MeshPiece {
    /// The piece's triangles, centred on `center`.
    std::shared_ptr<engine::Mesh> mesh;
    /// Where the piece's centre lies in the source mesh's space.
    engine::Vec3 center{0.0f};
};

/// Up to `pieces` pieces (fewer when a piece cannot be cut further; one is the whole mesh). Cut
/// planes come from engine::Random, so a seeded run cuts the same way every time.
std::vector<MeshPiece> CutMesh(const engine::Mesh& mesh, int pieces);

}  // namespace fracture
