/*
 * Works out the places that fault lines name, and reports load-time log messages once per file.
 * RowPlace and KeyLine both scan a text file through FindLine, each with its own test for a line,
 * and fall back to a text without a line number when nothing matches. ReportLoadLog relies on
 * context.loadLogged, which outlives the call, to tell a first load from a later one.
 */
#include "app/validation/validation_context.h"

#include <fmt/format.h>

#include <set>

#include "engine/core/content_root.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "framework/text_lines.h"
#include "framework/text_parse.h"

namespace app::validation {
namespace {

// The line of `file` that `match` picks, or 0 (also when the file cannot be read).
template <typename Match>
int FindLine(const engine::ContentRoot& content, std::string_view file, const Match& match) {
    std::string text;
    try {
        text = content.ReadText(file);
    } catch (const engine::ContentError&) {
        return 0;
    }
    for (const framework::TextLine& line : framework::SplitLines(text)) {
        if (match(line.text))
            return line.number;
    }
    return 0;
}

}  // namespace

std::string RowPlace(const engine::ContentRoot& content, std::string_view table, int id) {
    const std::string file = framework::DataTableManager::TablePath(table, "txt");
    const int line = FindLine(content, file, [id](std::string_view text) {
        if (text.empty() || text.front() == '#')
            return false;
        // Column 1 is the id: after the first tab, up to the next, quotes stripped.
        std::size_t start = text.find('\t');
        if (start == std::string_view::npos)
            return false;
        // A line of tab, "12", tab, Rifle gives the column 12 once the quotes are off; a line
        // without a tab has no id and was passed over above.
        std::string_view column = text.substr(start + 1);
        column = column.substr(0, column.find('\t'));
        if (column.size() >= 2 && column.front() == '"' && column.back() == '"')
            column = column.substr(1, column.size() - 2);
        return framework::ParseInt32(column) == id;
    });
    return line > 0 ? fmt::format("row {} (line {})", id, line) : fmt::format("row {}", id);
}

std::string KeyLine(const engine::ContentRoot& content, std::string_view file, std::string_view key) {
    const int line = FindLine(content, file, [key](std::string_view text) {
        std::size_t equals = text.find('=');
        // The first equals sign ends the key, so "Path = a=b" still matches the key Path.
        return equals != std::string_view::npos && framework::TrimSpaces(text.substr(0, equals)) == key;
    });
    return line > 0 ? fmt::format("line {}", line) : std::string();
}

std::string NodePath(const engine::Transform& node) {
    std::string path = node.gameObject().name();
    for (const engine::Transform* up = node.parent(); up; up = up->parent())
        path = up->gameObject().name() + "/" + path;
    return path;
}

void ReportLoadLog(ValidationContext& context, const std::string& file,
                   const std::vector<std::string>& logged) {
    // The file is marked before its messages are looked at, so a first load that logged nothing
    // uses up the file's turn too.
    if (!context.loadLogged.insert(file).second)
        return;
    std::set<std::string> seen;  // a file loaded twice in one go logs each line twice
    for (const std::string& message : logged) {
        if (seen.insert(message).second)
            context.report.Fault(file, "", "the game logs on loading: " + message);
    }
}

}  // namespace app::validation
