#pragma once
// The grouped view of a row's numbered columns (MonsterID1 .. MonsterID6 and the like): pairs of
// key 1, 2, 3 ... and the column's value, with lookups that fail loudly on a bad key or position.

#include <array>
#include <cstddef>
#include <string_view>

#include "framework/error.h"

namespace ZorSpace {

template <typename T, std::size_t N>
class PropertyArray {
public:
    struct Pair {
        int Key = 0;
        T Value{};
    };

    /// Rebuilds the pairs from the columns' values, in column order.
    void Generate(const std::array<T, N>& values) {
        for (std::size_t i = 0; i < N; ++i)
            m_Pairs[i] = Pair{static_cast<int>(i) + 1, values[i]};
    }

    int Count() const { return static_cast<int>(N); }

    /// The value of the first pair with that key; `accessor` names the operation in the error.
    T GetById(int id, std::string_view accessor) const {
        for (const Pair& p : m_Pairs) {
            if (p.Key == id)
                return p.Value;
        }
        throw framework::Error::Format("{0} with invalid id '{1}'.", accessor, id);
    }

    T GetAt(int index, std::string_view accessor) const {
        if (index >= 0 && index < Count())
            return m_Pairs[static_cast<std::size_t>(index)].Value;
        throw framework::Error::Format("{0} with invalid index '{1}'.", accessor, index);
    }

private:
    std::array<Pair, N> m_Pairs{};
};

}  // namespace ZorSpace
