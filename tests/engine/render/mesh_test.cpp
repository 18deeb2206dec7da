#include <gtest/gtest.h>

#include "engine/render/mesh.h"

namespace engine {
namespace {

struct PrimitiveCase {
    const char* name;
    // Full extent of the bounds on each axis, with 0 for the axis in which a flat shape has no
    // thickness.
    Vec3 size;
};

TEST(Mesh, PrimitivesHaveTheirSizesAndFaceOutwards) {
    const PrimitiveCase cases[] = {{"Cube", {1, 1, 1}},    {"Sphere", {1, 1, 1}},  {"Cylinder", {1, 2, 1}},
                                   {"Capsule", {1, 2, 1}}, {"Plane", {10, 0, 10}}, {"Quad", {1, 1, 0}},
                                   {"Cone", {1, 1, 1}}};
    for (const PrimitiveCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<const Mesh> full = MeshLibrary::Get(c.name);
        ASSERT_TRUE(full);
        // Compares pointers, not contents: a second request must return the same shared mesh.
        EXPECT_EQ(full, MeshLibrary::Get(c.name));  // made once
        // The drawing stand-ins of the round bodies have the same size and faces, with fewer triangles.
        std::vector<std::shared_ptr<const Mesh>> shapes{full};
        for (const MeshLod& lod : full->lods) {
            EXPECT_LT(lod.mesh->triangleCount(), shapes.back()->triangleCount());
            EXPECT_LT(lod.maxPixels, shapes.size() == 1 ? 1e9f : full->lods[shapes.size() - 2].maxPixels);
            shapes.push_back(lod.mesh);
        }
        for (const std::shared_ptr<const Mesh>& m : shapes) {
            Vec3 size = m->boundsMax - m->boundsMin;
            EXPECT_NEAR(size.x, c.size.x, 1e-3f);
            EXPECT_NEAR(size.y, c.size.y, 1e-3f);
            EXPECT_NEAR(size.z, c.size.z, 1e-3f);
            ASSERT_GT(m->triangleCount(), 0u);
            ASSERT_EQ(m->normals.size(), m->vertices.size());
            // Every face winds clockwise from outside: cross(b - a, c - a) agrees with the normals, and
            // for the closed solids points away from the centre.
            bool closed = std::string(c.name) != "Plane" && std::string(c.name) != "Quad";
            for (size_t i = 0; i < m->indices.size(); i += 3) {
                Vec3 a = m->vertices[m->indices[i]], b = m->vertices[m->indices[i + 1]],
                     d = m->vertices[m->indices[i + 2]];
                Vec3 face = glm::cross(b - a, d - a);
                // The sum is left unnormalised because only the sign of the dot product matters.
                Vec3 n =
                    m->normals[m->indices[i]] + m->normals[m->indices[i + 1]] + m->normals[m->indices[i + 2]];
                ASSERT_GT(glm::dot(face, n), 0.0f) << "triangle " << i / 3;
                // The triangle's middle serves as the outward direction, which works for solids
                // built around the origin. A flat sheet has no inside to point away from.
                if (closed) {
                    ASSERT_GT(glm::dot(face, (a + b + d) / 3.0f), 0.0f) << "triangle " << i / 3;
                }
            }
            EXPECT_EQ(m->ForPixels(m, 1.0f), m->lods.empty() ? m : m->lods.back().mesh);
        }
        EXPECT_EQ(full->ForPixels(full, 1e6f), full);
    }
    EXPECT_LT(MeshLibrary::Get("Quad")->normals[0].z, 0.0f);  // a quad faces a camera looking along +z
    EXPECT_GT(MeshLibrary::Get("Plane")->normals[0].y, 0.0f);
}

TEST(Mesh, ParsesAMeshFileAndWorksOutNormals) {
    auto m =
        MeshLibrary::Parse(R"({"vertices": [[0,0,0],[0,1,0],[1,0,0]], "triangles": [0, 1, 2]})", "Tri.json");
    ASSERT_EQ(m->triangleCount(), 1u);
    // With no normals in the file they come from the winding: cross((0,1,0), (1,0,0)) = (0, 0,
    // -1).
    EXPECT_NEAR(m->normals[0].z, -1.0f, 1e-6f);  // clockwise seen from -z, so it faces -z
    EXPECT_EQ(m->boundsMax, Vec3(1, 1, 0));
}

TEST(Mesh, BadMeshFilesNameTheFileAndThePlace) {
    struct Case {
        const char* text;
        const char* where;
    };
    // Places inside the file are given as JSON paths. In the third case three vertices allow
    // indices 0 to 2, so the 3 at position 2 is reported as /triangles/2.
    const Case cases[] = {
        {"{", "not valid JSON"},
        {R"({"vertices": [[0,0,0]], "triangles": [0, 0]})", "not a multiple of 3"},
        {R"({"vertices": [[0,0,0],[1,0,0],[0,1,0]], "triangles": [0, 1, 3]})", "/triangles/2"},
        {R"({"vertices": [[0,0]], "triangles": []})", "/vertices/0"},
        {R"({"vertices": [[0,0,0]], "triangles": [], "uv": []})", "/uv"},
        {R"({"vertices": [[0,0,0]], "triangles": [], "normals": []})", "one normal per vertex"},
        {R"({"triangles": []})", "missing \"vertices\""},
    };
    for (const Case& c : cases) {
        try {
            MeshLibrary::Parse(c.text, "Assets/Bad.json");
            // Reached only if Parse did not throw; it records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << c.text << " parsed";
        } catch (const std::exception& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("Assets/Bad.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.where), std::string::npos) << what;
        }
    }
}

}  // namespace
}  // namespace engine
