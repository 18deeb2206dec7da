#include "engine/core/content_root.h"

#include <fstream>
#include <sstream>

namespace engine {

ContentRoot::ContentRoot(std::filesystem::path root)
    : root_(std::filesystem::absolute(root).lexically_normal()) {}

const ContentRoot& ContentRoot::Current() {
    if (!current_)
        throw ContentError("no content root is set");
    return *current_;
}

std::filesystem::path ContentRoot::Resolve(std::string_view relative) const {
    std::string text(relative);
    if (text.empty())
        throw ContentError("empty content path");
    if (text.find('\0') != std::string::npos)
        throw ContentError("content path with a NUL byte");
    std::filesystem::path p(text);
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory() || text.front() == '/' ||
        text.front() == '\\') {
        throw ContentError("content path '" + text + "' is absolute; paths are relative to the content root");
    }
    // Walk the parts so that "a/../../b" is caught even though it normalises to "../b".
    int depth = 0;
    for (const auto& part : p) {
        std::string s = part.string();
        if (s == "..") {
            if (--depth < 0)
                throw ContentError("content path '" + text + "' climbs out of the content root");
        } else if (!s.empty() && s != ".") {
            ++depth;
        }
    }
    return (root_ / p).lexically_normal();
}

bool ContentRoot::Exists(std::string_view relative) const {
    std::error_code ec;
    return std::filesystem::is_regular_file(Resolve(relative), ec);
}

std::string ContentRoot::ReadText(std::string_view relative) const {
    std::filesystem::path file = Resolve(relative);
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw ContentError(std::string(relative) + ": cannot open the file");
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad())
        throw ContentError(std::string(relative) + ": cannot read the file");
    return ss.str();
}

}  // namespace engine
