#pragma once
// Where an installed binary finds its content: the share folder beside its own bin folder.

#include <filesystem>
#include <string>

namespace app {

/// The content folder installed with the binary at `executable` (RW_INSTALLED_CONTENT relative to its
/// folder, "../share/rotorwatch/content" by default), or "" when there is none.
std::string InstalledContentRoot(const std::filesystem::path& executable);

/// The running binary's own path (from /proc/self/exe; `argv0` where that cannot be read).
std::filesystem::path ExecutablePath(const char* argv0);

}  // namespace app
