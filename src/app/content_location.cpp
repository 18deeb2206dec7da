#include "app/content_location.h"

#ifndef RW_INSTALLED_CONTENT
#define RW_INSTALLED_CONTENT "../share/rotorwatch/content"
#endif

namespace app {

namespace fs = std::filesystem;

std::string InstalledContentRoot(const fs::path& executable) {
    if (executable.empty())
        return {};
    std::error_code ec;
    fs::path root = (executable.parent_path() / RW_INSTALLED_CONTENT).lexically_normal();
    // The content's own top folder tells it from any other "content" that happens to be there.
    if (!fs::is_directory(root / "Assets", ec))
        return {};
    return root.string();
}

fs::path ExecutablePath(const char* argv0) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty())
        return self;
    if (!argv0 || !*argv0)
        return {};
    fs::path given(argv0);
    fs::path absolute = fs::absolute(given, ec);
    return ec ? given : absolute;
}

}  // namespace app
