/*
 * Keeps enabled shadows in one shared list, joined on enable and left on disable or destruction.
 * Disc works from the object's current matrix and stores nothing, so its answer follows the object
 * without an update step.
 */
#include "engine/render/blob_shadow.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/live_list.h"
#include "engine/render/mesh_renderer.h"

namespace engine {
namespace {

LiveList<BlobShadow>& List() {
    static LiveList<BlobShadow> list;
    return list;
}

}  // namespace

BlobShadow::~BlobShadow() {
    List().Remove(this, listed_);
}
const std::vector<BlobShadow*>& BlobShadow::Live() {
    return List().items();
}
void BlobShadow::OnEnable() {
    List().Add(this, listed_);
}
void BlobShadow::OnDisable() {
    List().Remove(this, listed_);
}

bool BlobShadow::Disc(Vec3& centre, float& discRadius, float& alpha) const {
    const Mat4& m = transform().localToWorldMatrix();
    Vec3 at(m[3]);
    discRadius = radius;
    if (discRadius <= 0.0f) {
        const MeshRenderer* r = gameObject()->GetComponent<MeshRenderer>();
        if (!r || !r->mesh())
            return false;
        Vec3 extent = (r->mesh()->boundsMax - r->mesh()->boundsMin) * 0.5f;
        // The lengths of matrix columns 0 and 2 are the scales along the object's own x and z.
        float sx = glm::length(Vec3(m[0])) * extent.x, sz = glm::length(Vec3(m[2])) * extent.z;
        discRadius = std::max(sx, sz);
    }
    float height = std::max(at.y - groundHeight, 0.0f);
    // With fadeHeight 6, an origin 3 above the ground halves the opacity; with fadeHeight 0 any
    // height hides the disc.
    float fade = fadeHeight > 0.0f ? 1.0f - height / fadeHeight : (height > 0.0f ? 0.0f : 1.0f);
    alpha = opacity * std::clamp(fade, 0.0f, 1.0f);
    // Raised slightly so the disc does not share the ground's depth.
    centre = Vec3(at.x, groundHeight + 0.01f, at.z);
    return alpha > 0.0f && discRadius > 0.0f;
}

}  // namespace engine
