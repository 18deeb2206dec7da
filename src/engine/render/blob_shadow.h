#pragma once
// A soft dark disc on the ground under its object, so a figure reads as standing on the road. It
// follows the object over the ground plane (y = groundHeight) and fades out as the object rises.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class BlobShadow : public Component {
public:
    ~BlobShadow() override;
    std::string TypeName() const override { return "BlobShadow"; }

    /// The disc's radius in metres; 0 takes it from the object's mesh bounds (x-z, scaled).
    float radius = 0.0f;
    float opacity = 0.45f;      // darkness straight under an object standing on the ground
    float fadeHeight = 6.0f;    // height above the ground at which the shadow is gone
    float softness = 0.6f;      // how far in from the rim the edge fades
    float groundHeight = 0.0f;  // y of the ground plane

    /// The disc now: its centre on the ground, radius and alpha; false when it shows nothing.
    bool Disc(Vec3& centre, float& discRadius, float& alpha) const;

    static const std::vector<BlobShadow*>& Live();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool listed_ = false;
};

}  // namespace engine
