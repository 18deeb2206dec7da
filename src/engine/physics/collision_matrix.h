#pragma once
// Which layers' colliders meet: pairs of layers that do not collide neither push each other nor
// send trigger calls. Every pair collides until told otherwise (the layer settings file sets it).

#include <cstdint>

namespace engine {

class CollisionMatrix {
public:
    static bool Collides(int a, int b);
    /// Sets a pair both ways; out-of-range layers are ignored.
    static void SetCollides(int a, int b, bool collide);
    /// Mask of the layers `layer` collides with.
    static std::uint32_t Mask(int layer);
    /// Every pair collides again.
    static void Reset();
    /// Goes up with every change, so the physics world knows to refresh its filters.
    static std::uint32_t version() { return version_; }

private:
    static std::uint32_t rows_[32];
    static inline std::uint32_t version_ = 0;
};

}  // namespace engine
