#pragma once
// A value over a particle's life: a few keys at normalised ages (0 at birth, 1 at death), linearly
// blended between and held beyond the first and last.

#include <vector>

namespace engine {

template <typename T>
struct LifeKeys {
    struct Key {
        float t;
        T value;
    };
    static constexpr size_t kMaxKeys = 8;

    std::vector<Key> keys;  // by rising t

    LifeKeys() = default;
    explicit LifeKeys(T constant) : keys{{0.0f, constant}} {}

    T Evaluate(float t) const {
        if (keys.empty())
            return T{};
        if (t <= keys.front().t)
            return keys.front().value;
        for (size_t i = 1; i < keys.size(); ++i) {
            const Key& b = keys[i];
            if (t <= b.t) {
                const Key& a = keys[i - 1];
                float span = b.t - a.t;
                float f = span > 0.0f ? (t - a.t) / span : 1.0f;
                return a.value + (b.value - a.value) * f;
            }
        }
        return keys.back().value;
    }
};

}  // namespace engine
