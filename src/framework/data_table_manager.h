#pragma once
// Loads data tables from "Assets/GameMain/DataTables/{0}.txt" (or ".bytes") and keeps one table
// per row type. A table loads whole or not at all: a bad row, an exception from a row parser or a
// repeated id fails the load, logged with the file and line.
//
// Text form: lines cut at CR, LF or CR LF; empty lines and lines starting with "#" are skipped;
// every other line goes whole to the row's text parser. Binary form: records one after another,
// each a 7-bit encoded byte count followed by that many bytes for the row's binary parser.

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "framework/data_table.h"

namespace engine {
class ContentRoot;
}

namespace framework {

class DataTableManager {
public:
    explicit DataTableManager(const engine::ContentRoot& content);

    static std::string TablePath(std::string_view name, std::string_view extension);

    /// Loads the text form of table `name` with rows of type T, replacing an earlier T table.
    /// Returns false (logged) when the file is missing or any row fails.
    template <typename T>
    bool LoadDataTable(std::string_view name, const UserDataPtr& userData = {}) {
        Rows rows;
        return LoadRows(name, false, &MakeRow<T>, userData, rows) && Install<T>(name, rows);
    }
    /// Loads the binary form ("Assets/GameMain/DataTables/{0}.bytes").
    template <typename T>
    bool LoadDataTableBinary(std::string_view name, const UserDataPtr& userData = {}) {
        Rows rows;
        return LoadRows(name, true, &MakeRow<T>, userData, rows) && Install<T>(name, rows);
    }
    /// Parses text given in memory; `file` only names it in messages.
    template <typename T>
    bool ParseDataTable(std::string_view name, std::string_view text, std::string_view file,
                        const UserDataPtr& userData = {}) {
        Rows rows;
        return ParseText(name, file, text, &MakeRow<T>, userData, rows) && Install<T>(name, rows);
    }
    template <typename T>
    bool ParseDataTableBinary(std::string_view name, std::span<const std::uint8_t> bytes,
                              std::string_view file, const UserDataPtr& userData = {}) {
        Rows rows;
        return ParseBinary(name, file, bytes, &MakeRow<T>, userData, rows) && Install<T>(name, rows);
    }

    /// The loaded table of row type T, or nullptr.
    template <typename T>
    const DataTable<T>* GetDataTable() const {
        auto it = tables_.find(std::type_index(typeid(T)));
        return it == tables_.end() ? nullptr : static_cast<const DataTable<T>*>(it->second.get());
    }
    template <typename T>
    bool HasDataTable() const {
        return GetDataTable<T>() != nullptr;
    }
    template <typename T>
    bool DestroyDataTable() {
        return tables_.erase(std::type_index(typeid(T))) != 0;
    }
    int Count() const { return static_cast<int>(tables_.size()); }

private:
    using RowFactory = std::unique_ptr<DataRowBase> (*)();
    using Rows = std::vector<std::unique_ptr<DataRowBase>>;

    template <typename T>
    static std::unique_ptr<DataRowBase> MakeRow() {
        return std::make_unique<T>();
    }
    // Keeps the parsed rows as the T table; true, so that a load can end with it.
    template <typename T>
    bool Install(std::string_view name, Rows& rows) {
        std::vector<std::unique_ptr<T>> typed;
        typed.reserve(rows.size());
        for (auto& r : rows)
            typed.emplace_back(static_cast<T*>(r.release()));
        tables_[std::type_index(typeid(T))] =
            std::make_unique<DataTable<T>>(std::string(name), std::move(typed));
        return true;
    }

    bool LoadRows(std::string_view name, bool binary, RowFactory make, const UserDataPtr& userData,
                  Rows& out);
    bool ParseText(std::string_view name, std::string_view file, std::string_view text, RowFactory make,
                   const UserDataPtr& userData, Rows& out);
    bool ParseBinary(std::string_view name, std::string_view file, std::span<const std::uint8_t> bytes,
                     RowFactory make, const UserDataPtr& userData, Rows& out);

    const engine::ContentRoot& content_;
    std::map<std::type_index, std::unique_ptr<DataTableBase>> tables_;
};

}  // namespace framework
