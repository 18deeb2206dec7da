#pragma once
// The --validate-content check: every scene, prefab and UI file must load, and the layer and trigger
// rules the game's physics relies on must hold.

#include <iosfwd>

namespace engine {
class ContentRoot;
}

namespace app {

/// Checks the content under `content`; one line per fault goes to `faults`, the summary to `summary`.
/// Returns the exit code: 0 when everything is clean, 2 otherwise.
int ValidateContent(const engine::ContentRoot& content, std::ostream& summary, std::ostream& faults);

}  // namespace app
