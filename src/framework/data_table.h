#pragma once
// One loaded data table: its rows in file order and by id. Rows do not change once loaded.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "framework/data_row.h"

namespace framework {

class DataTableBase {
public:
    explicit DataTableBase(std::string name) : name_(std::move(name)) {}
    virtual ~DataTableBase() = default;

    const std::string& Name() const { return name_; }
    virtual int Count() const = 0;
    virtual bool HasDataRow(int id) const = 0;
    /// True only the first time a missing row id is reported here: its reader warns once, not on
    /// every shot or sound that asks for the row again.
    bool FirstMiss(int id) const { return missed_.insert(id).second; }

private:
    std::string name_;
    mutable std::unordered_set<int> missed_;
};

template <typename T>
class DataTable final : public DataTableBase {
public:
    DataTable(std::string name, std::vector<std::unique_ptr<T>> rows)
        : DataTableBase(std::move(name)), rows_(std::move(rows)) {
        for (auto& r : rows_)
            byId_.emplace(r->Id(), r.get());
    }

    int Count() const override { return static_cast<int>(rows_.size()); }
    bool HasDataRow(int id) const override { return byId_.count(id) != 0; }
    /// The row with that id, or nullptr.
    const T* GetDataRow(int id) const {
        auto it = byId_.find(id);
        return it == byId_.end() ? nullptr : it->second;
    }
    /// Rows in the order of the file.
    std::vector<const T*> GetAllDataRows() const {
        std::vector<const T*> out;
        out.reserve(rows_.size());
        for (auto& r : rows_)
            out.push_back(r.get());
        return out;
    }

private:
    std::vector<std::unique_ptr<T>> rows_;
    std::unordered_map<int, const T*> byId_;
};

}  // namespace framework
