#pragma once
// Remembers the rotations of Euler angles converted lately. The animators that play one clip at one
// speed sample the same angles (each starts at 0 and adds the same frame step), so a part of one
// monster often asks for a rotation another monster's part asked for a few frames before.

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class EulerRotations {
public:
    /// math::Euler(degrees), bit for bit.
    Quat Of(const Vec3& degrees);

private:
    // One entry per slot, picked by the angles' bits; a newer angle takes the slot over.
    static constexpr std::size_t kSlots = 4096;
    struct Entry {
        std::uint32_t x = 0, y = 0, z = 0;
        bool used = false;
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    std::vector<Entry> entries_;  // made on first use
};

}  // namespace engine
