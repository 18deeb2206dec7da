#include "engine/render/mesh.h"

#include <array>
#include <atomic>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/content_root.h"
#include "engine/core/scene_loader.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr int kSegments = 16;
constexpr int kRings = 10;

/// How finely a round body is cut: segments around, rings from pole to pole (even, for the capsule's
/// doubled equator).
struct Tessellation {
    int segments;
    int rings;
};
constexpr Tessellation kFull{kSegments, kRings};
// Round meshes small on screen (the crowd, the horde's parts, far trees, trunks) are drawn with fewer
// triangles: a software rasteriser pays for every triangle. Each stand-in is used below a width of the
// bounding sphere (in pixels across) at which its facets would lie about 1.5 pixels inside the outline
// of a mesh that wide, as the full mesh's do at 160 pixels; a sphere is 1.7 times narrower than its
// bounding sphere, so its facets lie about a pixel inside. The full mesh's rings are finer than its
// segments need, so under 160 pixels it is drawn with 8 rings, as fine as its 16 segments; wider, the
// full mesh is drawn. The smallest (a crowd member's head or hand, a few pixels across) is 4 around.
// Segments stay a multiple of four, so the stand-ins reach as far as the full mesh on every axis.
constexpr std::array<std::pair<float, Tessellation>, 4> kRoundLods{
    {{160.0f, {16, 8}}, {96.0f, {12, 6}}, {40.0f, {8, 4}}, {10.0f, {4, 2}}}};

std::atomic<std::uint64_t> nextMeshId{1};

class Builder {
public:
    explicit Builder(std::string name) : mesh_(std::make_shared<Mesh>()) { mesh_->name = std::move(name); }

    std::uint32_t Vertex(Vec3 p, Vec3 n) {
        mesh_->vertices.push_back(p);
        mesh_->normals.push_back(glm::normalize(n));
        return static_cast<std::uint32_t>(mesh_->vertices.size() - 1);
    }
    /// Adds a triangle wound so that its face points the way its vertex normals do; drops slivers.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const auto& v = mesh_->vertices;
        const auto& n = mesh_->normals;
        Vec3 face = glm::cross(v[b] - v[a], v[c] - v[a]);
        if (glm::length(face) < 1e-9f)
            return;
        if (glm::dot(face, n[a] + n[b] + n[c]) < 0.0f)
            std::swap(b, c);
        mesh_->indices.insert(mesh_->indices.end(), {a, b, c});
    }
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    std::shared_ptr<Mesh> Done() {
        mesh_->RecalculateBounds();
        mesh_->ProjectUvs();
        return mesh_;
    }
    Mesh& mesh() { return *mesh_; }

private:
    std::shared_ptr<Mesh> mesh_;
};

Vec3 Around(float angle, float radius, float y) {
    return Vec3(std::cos(angle) * radius, y, std::sin(angle) * radius);
}

std::shared_ptr<Mesh> MakeCube() {
    Builder b("Cube");
    for (int axis = 0; axis < 3; ++axis) {
        for (float s : {-1.0f, 1.0f}) {
            Vec3 n(0.0f);
            n[axis] = s;
            Vec3 u(0.0f), w(0.0f);
            u[(axis + 1) % 3] = 0.5f;
            w[(axis + 2) % 3] = 0.5f;
            Vec3 c = n * 0.5f;
            b.Quad(b.Vertex(c - u - w, n), b.Vertex(c + u - w, n), b.Vertex(c + u + w, n),
                   b.Vertex(c - u + w, n));
        }
    }
    b.mesh().isBox = true;
    return b.Done();
}

/// A latitude-longitude sphere of radius 0.5; the upper half raised and the lower lowered by `stretch`.
std::shared_ptr<Mesh> MakeRoundBody(const char* name, float stretch, Tessellation t) {
    Builder b(name);
    std::vector<std::vector<std::uint32_t>> rings;
    auto addRing = [&](float phi, float yShift) {
        std::vector<std::uint32_t> ring;
        for (int s = 0; s <= t.segments; ++s) {
            float theta = 2.0f * kPi * static_cast<float>(s) / t.segments;
            Vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
            ring.push_back(b.Vertex(n * 0.5f + Vec3(0.0f, yShift, 0.0f), n));
        }
        rings.push_back(ring);
    };
    for (int r = 0; r <= t.rings; ++r) {
        float phi = kPi * static_cast<float>(r) / t.rings;
        if (stretch == 0.0f) {
            addRing(phi, 0.0f);
            continue;
        }
        // The equator is doubled: the band between its two copies is the capsule's straight part.
        if (r <= t.rings / 2)
            addRing(phi, stretch);
        if (r >= t.rings / 2)
            addRing(phi, -stretch);
    }
    for (size_t r = 0; r + 1 < rings.size(); ++r) {
        for (int s = 0; s < t.segments; ++s) {
            b.Quad(rings[r][static_cast<size_t>(s)], rings[r][static_cast<size_t>(s) + 1],
                   rings[r + 1][static_cast<size_t>(s) + 1], rings[r + 1][static_cast<size_t>(s)]);
        }
    }
    return b.Done();
}

/// A round body at full detail, with its coarser drawing stand-ins.
std::shared_ptr<Mesh> MakeRoundBodyWithLods(const char* name, float stretch) {
    std::shared_ptr<Mesh> mesh = MakeRoundBody(name, stretch, kFull);
    for (const auto& [pixels, t] : kRoundLods)
        mesh->lods.push_back({pixels, MakeRoundBody(name, stretch, t)});
    return mesh;
}

void Cap(Builder& b, float y, float radius, Vec3 normal, int segments) {
    std::uint32_t centre = b.Vertex(Vec3(0.0f, y, 0.0f), normal);
    std::vector<std::uint32_t> rim;
    for (int s = 0; s <= segments; ++s)
        rim.push_back(b.Vertex(Around(2.0f * kPi * static_cast<float>(s) / segments, radius, y), normal));
    for (int s = 0; s < segments; ++s)
        b.Triangle(centre, rim[static_cast<size_t>(s)], rim[static_cast<size_t>(s) + 1]);
}

std::shared_ptr<Mesh> MakeCylinder(int segments) {
    Builder b("Cylinder");
    for (int s = 0; s < segments; ++s) {
        float a0 = 2.0f * kPi * static_cast<float>(s) / segments;
        float a1 = 2.0f * kPi * static_cast<float>(s + 1) / segments;
        Vec3 n0 = Around(a0, 1.0f, 0.0f), n1 = Around(a1, 1.0f, 0.0f);
        b.Quad(b.Vertex(Around(a0, 0.5f, -1.0f), n0), b.Vertex(Around(a1, 0.5f, -1.0f), n1),
               b.Vertex(Around(a1, 0.5f, 1.0f), n1), b.Vertex(Around(a0, 0.5f, 1.0f), n0));
    }
    Cap(b, 1.0f, 0.5f, Vec3(0, 1, 0), segments);
    Cap(b, -1.0f, 0.5f, Vec3(0, -1, 0), segments);
    return b.Done();
}

std::shared_ptr<Mesh> MakeCone(int segments) {
    Builder b("Cone");
    for (int s = 0; s < segments; ++s) {
        float a0 = 2.0f * kPi * static_cast<float>(s) / segments;
        float a1 = 2.0f * kPi * static_cast<float>(s + 1) / segments;
        float am = (a0 + a1) * 0.5f;
        // The side leans in by half a unit over one unit of height.
        auto normal = [](float a) { return Vec3(std::cos(a), 0.5f, std::sin(a)); };
        b.Triangle(b.Vertex(Around(a0, 0.5f, -0.5f), normal(a0)),
                   b.Vertex(Around(a1, 0.5f, -0.5f), normal(a1)),
                   b.Vertex(Vec3(0.0f, 0.5f, 0.0f), normal(am)));
    }
    Cap(b, -0.5f, 0.5f, Vec3(0, -1, 0), segments);
    return b.Done();
}

/// A cylinder or cone at full detail, with stand-ins cut as the round bodies' are around.
std::shared_ptr<Mesh> MakeAroundWithLods(std::shared_ptr<Mesh> (*make)(int segments)) {
    std::shared_ptr<Mesh> mesh = make(kSegments);
    for (const auto& [pixels, t] : kRoundLods) {
        if (t.segments < kSegments)  // cut only around: as many segments is the mesh itself
            mesh->lods.push_back({pixels, make(t.segments)});
    }
    return mesh;
}

std::shared_ptr<Mesh> MakePlane() {
    Builder b("Plane");
    Vec3 up(0, 1, 0);
    b.Quad(b.Vertex({-5, 0, -5}, up), b.Vertex({5, 0, -5}, up), b.Vertex({5, 0, 5}, up),
           b.Vertex({-5, 0, 5}, up));
    return b.Done();
}

std::shared_ptr<Mesh> MakeQuad() {
    Builder b("Quad");
    Vec3 n(0, 0, -1);
    b.Quad(b.Vertex({-0.5f, -0.5f, 0}, n), b.Vertex({0.5f, -0.5f, 0}, n), b.Vertex({0.5f, 0.5f, 0}, n),
           b.Vertex({-0.5f, 0.5f, 0}, n));
    return b.Done();
}

struct Cache {
    std::array<std::shared_ptr<const Mesh>, 7> primitives;
    std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> files;
};

Cache& Meshes() {
    static Cache c;
    return c;
}

constexpr std::array<std::pair<const char*, PrimitiveType>, 7> kPrimitiveNames{{
    {"Cube", PrimitiveType::Cube},
    {"Sphere", PrimitiveType::Sphere},
    {"Cylinder", PrimitiveType::Cylinder},
    {"Capsule", PrimitiveType::Capsule},
    {"Plane", PrimitiveType::Plane},
    {"Quad", PrimitiveType::Quad},
    {"Cone", PrimitiveType::Cone},
}};

}  // namespace

Mesh::Mesh() : id_(nextMeshId.fetch_add(1)) {}

const std::shared_ptr<const Mesh>& Mesh::ForPixels(const std::shared_ptr<const Mesh>& self,
                                                   float pixels) const {
    const std::shared_ptr<const Mesh>* chosen = &self;
    for (const MeshLod& lod : lods) {
        if (pixels >= lod.maxPixels)
            break;
        chosen = &lod.mesh;
    }
    return *chosen;
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        boundsMin = boundsMax = Vec3(0.0f);
        return;
    }
    boundsMin = boundsMax = vertices[0];
    for (const Vec3& v : vertices) {
        boundsMin = glm::min(boundsMin, v);
        boundsMax = glm::max(boundsMax, v);
    }
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vec3(0.0f));
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        Vec3 a = vertices[indices[i]], b = vertices[indices[i + 1]], c = vertices[indices[i + 2]];
        Vec3 face = glm::cross(b - a, c - a);  // length is twice the area
        for (size_t k = 0; k < 3; ++k)
            normals[indices[i + k]] += face;
    }
    for (Vec3& n : normals) {
        float len = glm::length(n);
        n = len > 0.0f ? n / len : Vec3(0.0f, 1.0f, 0.0f);
    }
}

void Mesh::ProjectUvs() {
    uvs.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        Vec3 n = i < normals.size() ? glm::abs(normals[i]) : Vec3(0.0f, 1.0f, 0.0f);
        const Vec3& p = vertices[i];
        if (n.x >= n.y && n.x >= n.z)
            uvs[i] = Vec2(p.z, p.y) + 0.5f;
        else if (n.y >= n.z)
            uvs[i] = Vec2(p.x, p.z) + 0.5f;
        else
            uvs[i] = Vec2(p.x, p.y) + 0.5f;
    }
}

std::shared_ptr<const Mesh> MeshLibrary::Primitive(PrimitiveType type) {
    auto& slot = Meshes().primitives[static_cast<size_t>(type)];
    if (!slot) {
        switch (type) {
            case PrimitiveType::Cube:
                slot = MakeCube();
                break;
            case PrimitiveType::Sphere:
                slot = MakeRoundBodyWithLods("Sphere", 0.0f);
                break;
            case PrimitiveType::Cylinder:
                slot = MakeAroundWithLods(MakeCylinder);
                break;
            case PrimitiveType::Capsule:
                slot = MakeRoundBodyWithLods("Capsule", 0.5f);
                break;
            case PrimitiveType::Plane:
                slot = MakePlane();
                break;
            case PrimitiveType::Quad:
                slot = MakeQuad();
                break;
            case PrimitiveType::Cone:
                slot = MakeAroundWithLods(MakeCone);
                break;
        }
    }
    return slot;
}

std::shared_ptr<const Mesh> MeshLibrary::Get(std::string_view name) {
    for (const auto& [n, type] : kPrimitiveNames) {
        if (name == n)
            return Primitive(type);
    }
    Cache& c = Meshes();
    auto it = c.files.find(name);
    if (it != c.files.end())
        return it->second;
    std::string file(name);
    std::string text = ContentRoot::Current().ReadText(file);
    std::shared_ptr<const Mesh> mesh = Parse(text, file);
    c.files.emplace(file, mesh);
    return mesh;
}

void MeshLibrary::ClearCache() {
    Meshes().files.clear();
}

std::shared_ptr<Mesh> MeshLibrary::Parse(const std::string& text, const std::string& file) {
    using nlohmann::json;
    auto fail = [&](const std::string& where, const std::string& what) -> void {
        throw ContentError(file + ": " + where + ": " + what);
    };
    json doc;
    try {
        doc = ParseJsonText(text, file);
    } catch (const ContentError& e) {
        // The parser's message starts with the file's name; this reader says what kind of fault it is.
        throw ContentError(file + ": not valid JSON: " + std::string(e.what()).substr(file.size() + 1));
    }
    if (!doc.is_object())
        fail("/", "expected a mesh object with \"vertices\" and \"triangles\"");
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() != "vertices" && it.key() != "triangles" && it.key() != "normals" && it.key() != "uvs")
            fail("/" + it.key(), "unknown field");
    }
    auto readVectors = [&](const char* key, std::vector<Vec3>& out) {
        const json& list = doc[key];
        if (!list.is_array())
            fail(std::string("/") + key, "expected an array of [x, y, z]");
        for (size_t i = 0; i < list.size(); ++i) {
            const json& v = list[i];
            if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
                fail(std::string("/") + key + "/" + std::to_string(i), "expected [x, y, z]");
            Vec3 value(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
            if (!std::isfinite(value.x) || !std::isfinite(value.y) || !std::isfinite(value.z))
                fail(std::string("/") + key + "/" + std::to_string(i), "a number too large for a float");
            out.push_back(value);
        }
    };
    auto mesh = std::make_shared<Mesh>();
    mesh->name = file;
    if (!doc.contains("vertices"))
        fail("/", "missing \"vertices\"");
    readVectors("vertices", mesh->vertices);
    if (!doc.contains("triangles") || !doc["triangles"].is_array())
        fail("/triangles", "expected an array of vertex indices, three per triangle");
    const json& tris = doc["triangles"];
    if (tris.size() % 3 != 0)
        fail("/triangles", "holds " + std::to_string(tris.size()) + " indices, not a multiple of 3");
    for (size_t i = 0; i < tris.size(); ++i) {
        if (!tris[i].is_number_integer() || tris[i].get<long long>() < 0 ||
            tris[i].get<long long>() >= static_cast<long long>(mesh->vertices.size()))
            fail("/triangles/" + std::to_string(i),
                 "expected a vertex index below " + std::to_string(mesh->vertices.size()));
        mesh->indices.push_back(tris[i].get<std::uint32_t>());
    }
    if (doc.contains("normals")) {
        readVectors("normals", mesh->normals);
        if (mesh->normals.size() != mesh->vertices.size())
            fail("/normals",
                 "expected one normal per vertex (" + std::to_string(mesh->vertices.size()) + ")");
        for (Vec3& n : mesh->normals) {
            float len = glm::length(n);
            n = len > 0.0f ? n / len : Vec3(0.0f, 1.0f, 0.0f);
        }
    } else {
        mesh->RecalculateNormals();
    }
    mesh->RecalculateBounds();
    if (doc.contains("uvs")) {
        const json& list = doc["uvs"];
        if (!list.is_array() || list.size() != mesh->vertices.size())
            fail("/uvs", "expected one [u, v] per vertex (" + std::to_string(mesh->vertices.size()) + ")");
        for (size_t i = 0; i < list.size(); ++i) {
            const json& v = list[i];
            if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
                fail("/uvs/" + std::to_string(i), "expected [u, v]");
            mesh->uvs.emplace_back(v[0].get<float>(), v[1].get<float>());
        }
    } else {
        mesh->ProjectUvs();
    }
    return mesh;
}

}  // namespace engine
