#pragma once
// Triangle meshes: the built-in primitives and meshes read from content files. Front faces wind
// clockwise seen from outside, so cross(b - a, c - a) points out of the surface.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct Mesh;

/// A coarser stand-in for drawing a mesh that is small on screen.
struct MeshLod {
    float maxPixels;  // used while the mesh's bounding sphere spans fewer pixels across than this
    std::shared_ptr<const Mesh> mesh;
};

struct Mesh {
    Mesh();
    std::string name;
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;           // one per vertex
    std::vector<Vec2> uvs;               // one per vertex; texture coordinates, repeating
    std::vector<std::uint32_t> indices;  // three per triangle
    Vec3 boundsMin{0.0f};
    Vec3 boundsMax{0.0f};
    /// Drawing stand-ins, coarsest last (each with a smaller `maxPixels`); only the round primitives have
    /// them. Physics and everything else use this mesh itself.
    std::vector<MeshLod> lods;
    /// The mesh is its bounding box, closed (the cube): what is seen of it from outside covers every
    /// line of sight that crosses the box.
    bool isBox = false;

    /// Unique per mesh made; renderers key their GPU copies on it.
    std::uint64_t id() const { return id_; }
    size_t triangleCount() const { return indices.size() / 3; }
    /// The mesh to draw when its bounding sphere spans `pixels` across the screen: this one or a stand-in.
    const std::shared_ptr<const Mesh>& ForPixels(const std::shared_ptr<const Mesh>& self, float pixels) const;
    /// Recomputes the bounds from the vertices.
    void RecalculateBounds();
    /// Smooth normals from the faces around each vertex, weighted by area.
    void RecalculateNormals();
    /// Texture coordinates by box projection: each vertex takes the two coordinates across its
    /// normal's main axis, so a texture repeats once per unit and a unit cube's faces show it once.
    void ProjectUvs();

private:
    std::uint64_t id_;
};

enum class PrimitiveType { Cube, Sphere, Cylinder, Capsule, Plane, Quad, Cone };

/// Built-in sizes: cube 1 on each side; sphere 1 across; cylinder and capsule 1 across and 2 tall
/// (along y); plane 10 x 10 in x-z facing up; quad 1 x 1 in x-y facing -z; cone 1 across the base and
/// 1 tall, apex up. All are centred on the origin.
class MeshLibrary {
public:
    static std::shared_ptr<const Mesh> Primitive(PrimitiveType type);
    /// "Cube", "Sphere", "Cylinder", "Capsule", "Plane", "Quad", "Cone", or a mesh file under the
    /// content root (loaded once). Throws ContentError naming the file and the fault.
    static std::shared_ptr<const Mesh> Get(std::string_view name);
    /// Reads a mesh file's text: {"vertices": [[x,y,z]...], "triangles": [i0, i1, i2, ...],
    /// "normals" and "uvs" ([u, v]): optional, one per vertex}. Throws ContentError naming `file` and the
    /// JSON path.
    static std::shared_ptr<Mesh> Parse(const std::string& text, const std::string& file);
    /// Forgets the loaded content meshes (primitives stay).
    static void ClearCache();
};

}  // namespace engine
