#pragma once
// Remembers the rotations of Euler angles converted lately. The animators that play one clip at one
// speed sample the same angles (each starts at 0 and adds the same frame step), so a part of one
// monster often asks for a rotation another monster's part asked for a few frames before.

#include <bit>
#include <cstdint>
#include <memory>

#include "engine/core/math.h"

namespace engine {

class EulerRotations {
public:
    EulerRotations() : entries_(std::make_unique<Entry[]>(kSlots)) {}

    /// math::Euler(degrees), bit for bit.
    Quat Of(const Vec3& degrees) {
        // Bits, not values: -0 and 0 may turn into rotations that differ in a signed zero.
        const std::uint32_t x = std::bit_cast<std::uint32_t>(degrees.x);
        const std::uint32_t y = std::bit_cast<std::uint32_t>(degrees.y);
        const std::uint32_t z = std::bit_cast<std::uint32_t>(degrees.z);
        Entry& e = entries_[(x * 0x9E3779B1u ^ y * 0x85EBCA77u ^ z * 0xC2B2AE3Du) >> (32 - kSlotBits)];
        if (e.x == x && e.y == y && e.z == z && x != kEmpty)
            return e.rotation;
        return Remember(e, degrees);
    }

    /// math::Euler(degrees), bit for bit, with half the multiplications: a turn about one axis has
    /// zeros on the other two, and the terms they make are left out wherever that changes no bit.
    static Quat Convert(const Vec3& degrees);

private:
    // One entry per slot, picked by the angles' bits; a newer angle takes the slot over. An empty
    // slot holds a NaN no sampled angle is (a NaN angle is converted every time).
    static constexpr int kSlotBits = 11;
    static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
    static constexpr std::uint32_t kEmpty = 0x7FC0DEADu;
    struct Entry {
        std::uint32_t x = kEmpty, y = 0, z = 0;
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    static Quat Remember(Entry& e, const Vec3& degrees);

    std::unique_ptr<Entry[]> entries_;
};

}  // namespace engine
