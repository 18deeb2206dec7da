/*
 * Turns a table file, or text or bytes already in memory, into a list of parsed rows. LoadRows
 * reads the file and hands it to ParseText or ParseBinary, which cut it into rows, get an empty
 * row from the factory for each and pass it through ParseOne. The caller's list is written only
 * after the last row has passed, so a failed load leaves an earlier table of that type in place.
 */
#include "framework/data_table_manager.h"

#include <exception>
#include <unordered_set>

#include "engine/core/content_root.h"
#include "framework/binary_reader.h"
#include "framework/error.h"
#include "framework/log.h"
#include "framework/text_lines.h"

namespace framework {
namespace {

void LogFailedAt(std::string_view name, std::string_view file, std::string_view place) {
    Log::Error("Data table '{0}' is not loaded: {1} {2}.", name, file, place);
}

// Parses one row and checks its id; logs and returns false on any fault. `place` and `shown` make
// the row's place in the file and its text for the messages, only when there is a fault.
bool ParseOne(std::string_view name, std::string_view file, const auto& place, DataRowBase& row,
              std::unordered_set<int>& ids, const auto& parse, const auto& shown) {
    // A row fails when its parser throws, returns false or gives an id already seen. Rows built on
    // DataRow fail by throwing; the false result comes from types that implement DataRowBase
    // themselves.
    bool ok = false;
    try {
        ok = parse(row);
    } catch (const std::exception& e) {
        Log::Warning("Can not parse data table string with exception '{0}'.", e.what());
        LogFailedAt(name, file, place());
        return false;
    }
    if (!ok) {
        Log::Warning("Can not parse data row string '{0}'.", shown());
        LogFailedAt(name, file, place());
        return false;
    }
    // The id is known only after the parse, so the check comes last. With ids 1, 2, 1 the third
    // row fails the load; DataTable's own emplace would silently keep the first row under that id.
    if (!ids.insert(row.Id()).second) {
        Log::Error("Data table '{0}' is not loaded: {1} {2}: the row id '{3}' is repeated.", name, file,
                   place(), row.Id());
        return false;
    }
    return true;
}

}  // namespace

// Only a reference is kept, so the content root must outlive the manager.
DataTableManager::DataTableManager(const engine::ContentRoot& content) : content_(content) {}

std::string DataTableManager::TablePath(std::string_view name, std::string_view extension) {
    return fmt::format("Assets/GameMain/DataTables/{0}.{1}", name, extension);
}

bool DataTableManager::LoadRows(std::string_view name, bool binary, RowFactory make,
                                const UserDataPtr& userData, Rows& out) {
    std::string path = TablePath(name, binary ? "bytes" : "txt");
    std::string text;
    try {
        text = content_.ReadText(path);
    } catch (const std::exception& e) {
        Log::Error("Can not load data table '{0}': {1}", name, e.what());
        return false;
    }
    if (!binary)
        return ParseText(name, path, text, make, userData, out);
    // The span points into the local text, so row parsers must copy whatever they keep beyond this
    // call.
    std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    return ParseBinary(name, path, bytes, make, userData, out);
}

bool DataTableManager::ParseText(std::string_view name, std::string_view file, std::string_view text,
                                 RowFactory make, const UserDataPtr& userData, Rows& out) {
    const std::vector<TextLine> lines = SplitLines(text);
    Rows rows;
    // The line count is an upper bound, since skipped lines produce no row.
    rows.reserve(lines.size());
    std::unordered_set<int> ids;
    ids.reserve(lines.size());
    for (const TextLine& line : lines) {
        // Only a "#" in the first column marks a comment; a line of blanks, or one with a space
        // before the "#", still goes to the parser.
        if (line.text.empty() || line.text.front() == '#')
            continue;
        std::unique_ptr<DataRowBase> row = make();
        auto place = [&] { return fmt::format("line {0}", line.number); };
        auto parse = [&](DataRowBase& r) { return r.ParseDataRow(line.text, userData); };
        auto shown = [&] { return line.text; };
        if (!ParseOne(name, file, place, *row, ids, parse, shown))
            return false;
        rows.push_back(std::move(row));
    }
    out = std::move(rows);
    return true;
}

bool DataTableManager::ParseBinary(std::string_view name, std::string_view file,
                                   std::span<const std::uint8_t> bytes, RowFactory make,
                                   const UserDataPtr& userData, Rows& out) {
    Rows rows;
    std::unordered_set<int> ids;
    std::size_t pos = 0;
    int record = 0;
    // Each pass reads one length prefix and one record. A 5-byte record at byte 0 has a one-byte
    // prefix, so start is 1 and the next pos is 6. Empty input gives an empty table and succeeds.
    while (pos < bytes.size()) {
        ++record;
        auto place = [&, at = pos] { return fmt::format("record {0} at byte {1}", record, at); };
        std::size_t start = 0, length = 0;
        try {
            BinaryReader header(bytes, pos, bytes.size() - pos);
            std::int32_t n = header.Read7BitEncodedInt32();
            // The prefix varies in size, so the start is found from what is left: of 20 bytes with
            // pos 6 and a one-byte prefix, 13 remain and start is 7.
            start = bytes.size() - header.Remaining();
            // This keeps start + length inside the data. Throwing here sends a bad length through
            // the same log path as an unreadable prefix; a length of zero is allowed.
            if (n < 0 || static_cast<std::size_t>(n) > header.Remaining())
                throw Error("Binary record ends early.");
            length = static_cast<std::size_t>(n);
        } catch (const std::exception& e) {
            Log::Warning("Can not parse data table string with exception '{0}'.", e.what());
            LogFailedAt(name, file, place());
            return false;
        }
        std::unique_ptr<DataRowBase> row = make();
        auto parse = [&](DataRowBase& r) { return r.ParseDataRow(bytes, start, length, userData); };
        auto shown = [&] { return fmt::format("{0} bytes", length); };
        if (!ParseOne(name, file, place, *row, ids, parse, shown))
            return false;
        rows.push_back(std::move(row));
        // Moves on by the stated length, not by what the row parser consumed.
        pos = start + length;
    }
    out = std::move(rows);
    return true;
}

}  // namespace framework
