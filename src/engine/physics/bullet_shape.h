#pragma once
// A collision shape built for one collider, with the storage a triangle mesh shape points into.
// Internal to the physics module.

#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

namespace engine::detail {

struct BulletShape {
    // Declared before the shape so they outlive it: a mesh shape reads them until it is gone.
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    std::unique_ptr<btCollisionShape> shape;

    void Reset() {
        shape.reset();
        mesh.reset();
        vertices.clear();
        indices.clear();
    }
};

/// Smallest extent a shape is built with, so that a zero scale or size gives a tiny shape, not a broken one.
inline constexpr float kMinExtent = 1e-4f;

}  // namespace engine::detail
