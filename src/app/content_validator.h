#pragma once
// The --validate-content check: the content loads as the game loads it, every reference between
// tables, files and nodes holds, and the configuration and dictionaries have what the game reads.

#include <iosfwd>

namespace engine {
class ContentRoot;
}

namespace app {

/// Checks the content under `content`; one line per fault goes to `faults`, the summary to `summary`.
/// Returns the exit code: 0 when everything is clean, 2 otherwise.
int ValidateContent(const engine::ContentRoot& content, std::ostream& summary, std::ostream& faults);

}  // namespace app
