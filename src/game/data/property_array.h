#pragma once
// The grouped view of a row's numbered columns (MonsterID1 .. MonsterID6 and the like): pairs of
// key 1, 2, 3 ... in column order and the column's value, with lookups that fail loudly on a bad key or
// position. The pairs are the columns' only copy; a row's parse reads them, so they always match the row.

#include <array>
#include <cstddef>
#include <string_view>

#include "framework/column_reader.h"
#include "framework/error.h"

namespace ZorSpace {

template <typename T, std::size_t N>
class PropertyArray {
public:
    struct Pair {
        int Key = 0;
        T Value{};
    };

    PropertyArray() {
        for (std::size_t i = 0; i < N; ++i)
            m_Pairs[i].Key = static_cast<int>(i) + 1;
    }

    /// Reads the N columns' values in order.
    void Read(framework::ColumnReader& columns) {
        for (Pair& p : m_Pairs)
            columns.Read(p.Value);
    }

    /// The value of the column with that key, checked when compiled (the named column accessors).
    template <int Key>
    T Column() const {
        static_assert(Key >= 1 && Key <= static_cast<int>(N));
        return m_Pairs[Key - 1].Value;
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
