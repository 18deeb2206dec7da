#include "engine/core/content_root.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t kMiB = 1024 * 1024;
constexpr std::uintmax_t kMaxTextBytes = 16 * kMiB;
constexpr std::uintmax_t kMaxMediaBytes = 64 * kMiB;

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a regular file";
}

/// True when `path` (both real) is `root` or lies under it.
bool Inside(const fs::path& path, const fs::path& root) {
    auto p = path.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++p) {
        if (r->empty())  // a trailing separator
            continue;
        if (p == path.end() || *p != *r)
            return false;
    }
    return true;
}

}  // namespace

ContentRoot::ContentRoot(fs::path root) : root_(fs::absolute(root).lexically_normal()) {
    std::error_code ec;
    realRoot_ = fs::canonical(root_, ec);
    if (ec)
        realRoot_.clear();
}

const ContentRoot& ContentRoot::Current() {
    if (!current_)
        throw ContentError("no content root is set");
    return *current_;
}

std::uintmax_t ContentRoot::MaxBytes(std::string_view relative) {
    // The extension as the path gives it: from the last dot of the file name, unless the name starts
    // there (or is "." or "..").
    const std::string_view file = relative.substr(relative.find_last_of('/') + 1);
    const std::size_t dot = file.rfind('.');
    const std::string ext = Lower(
        dot == std::string_view::npos || dot == 0 || file == ".." ? std::string_view() : file.substr(dot));
    static constexpr std::array<std::string_view, 13> kMedia = {".png", ".jpg", ".jpeg", ".tga",  ".bmp",
                                                                ".wav", ".ogg", ".mp3",  ".flac", ".ttf",
                                                                ".otf", ".ttc", ".obj"};
    return std::find(kMedia.begin(), kMedia.end(), ext) != kMedia.end() ? kMaxMediaBytes : kMaxTextBytes;
}

fs::path ContentRoot::Resolve(std::string_view relative) const {
    std::string text(relative);
    if (text.empty())
        throw ContentError("empty content path");
    if (text.find('\0') != std::string::npos)
        throw ContentError("content path with a NUL byte");
    // A path here has no root name, so a root directory (a leading slash) is what makes it absolute.
    if (text.front() == '/' || text.front() == '\\')
        throw ContentError("content path '" + text + "' is absolute; paths are relative to the content root");
    // Walk the parts so that "a/../../b" is caught even though it normalises to "../b" (empty parts,
    // of doubled or trailing separators, count for nothing, as in the path's own walk).
    int depth = 0;
    bool plain = true;  // only names: nothing to normalise
    for (std::size_t at = 0; at <= text.size();) {
        const std::size_t slash = std::min(text.find('/', at), text.size());
        const std::string_view part(text.data() + at, slash - at);
        if (part == "..") {
            plain = false;
            if (--depth < 0)
                throw ContentError("content path '" + text + "' climbs out of the content root");
        } else if (!part.empty() && part != ".") {
            ++depth;
        } else {
            plain = false;
        }
        at = slash + 1;
    }
    if (!plain)
        return (root_ / fs::path(text)).lexically_normal();
    // The root is normal already, and a path of names appended to it stays normal.
    std::string joined = root_.native();
    if (joined.empty() || joined.back() != '/')
        joined += '/';
    joined += text;
    return fs::path(std::move(joined));
}

fs::path ContentRoot::ResolveFile(std::string_view relative) const {
    const fs::path lexical = Resolve(relative);
    const std::string name(relative);
    std::error_code ec;
    const fs::file_status link = fs::symlink_status(lexical, ec);
    if (ec || link.type() == fs::file_type::not_found)
        throw ContentError(name + ": cannot open the file (there is none)");
    const fs::path real = fs::canonical(lexical, ec);
    if (ec) {
        if (ec == std::errc::too_many_symbolic_link_levels)
            throw ContentError(name + ": a loop of links");
        if (ec == std::errc::no_such_file_or_directory)
            throw ContentError(name + ": a link to a file that is not there");
        throw ContentError(name + ": cannot open the file (" + ec.message() + ")");
    }
    // The root's real place as found when it was set; looked up again only for a file that seems to
    // lie outside it (the root was not there yet, or is itself a link that has moved since).
    if (realRoot_.empty() || !Inside(real, realRoot_)) {
        const fs::path realRoot = fs::canonical(root_, ec);
        if (ec || !Inside(real, realRoot))
            throw ContentError(name + ": a link to a file outside the content root");
    }
    struct stat st {};
    if (::stat(real.c_str(), &st) != 0)
        throw ContentError(name + ": cannot open the file (" + std::strerror(errno) + ")");
    if (!S_ISREG(st.st_mode))
        throw ContentError(name + ": " + KindOf(st.st_mode) + ", not a file");
    const std::uintmax_t cap = MaxBytes(relative);
    if (static_cast<std::uintmax_t>(st.st_size) > cap)
        throw ContentError(fmt::format("{}: {} bytes, over the limit of {} MiB for this kind of file", name,
                                       st.st_size, cap / kMiB));
    return real;
}

bool ContentRoot::Exists(std::string_view relative) const {
    std::error_code ec;
    const fs::file_status s = fs::symlink_status(Resolve(relative), ec);
    return !ec && s.type() != fs::file_type::not_found && s.type() != fs::file_type::directory;
}

std::string ContentRoot::ReadText(std::string_view relative) const {
    return ReadRegularFile(ResolveFile(relative), relative, MaxBytes(relative));
}

std::vector<std::string> ContentRoot::List(std::string_view folder, std::string_view extension) const {
    const fs::path dir = Resolve(folder);
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(dir, ec)))
        return out;
    const std::string ext = Lower(extension);
    fs::recursive_directory_iterator it(dir, fs::directory_options::none, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // The entry's own type, links not followed: a link is listed and checked when read.
        std::error_code typeError;
        const fs::file_type type = it->symlink_status(typeError).type();
        if (typeError || type == fs::file_type::directory)
            continue;
        const std::string file = it->path().filename().string();
        if (file.size() < ext.size() || Lower(file.substr(file.size() - ext.size())) != ext)
            continue;
        out.push_back(it->path().lexically_relative(root_).generic_string());
    }
    if (ec)
        throw ContentError(std::string(folder) + ": cannot list the folder (" + ec.message() + ")");
    std::sort(out.begin(), out.end());
    return out;
}

std::string ReadRegularFile(const fs::path& file, std::string_view name, std::uintmax_t maxBytes) {
    // Opened without blocking, so a named pipe put in the file's place cannot hang the read; then
    // the open file itself is checked, whatever the path named a moment before.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw ContentError(fmt::format("{}: cannot open the file ({})", name, std::strerror(errno)));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        throw ContentError(fmt::format("{}: cannot read the file ({})", name, std::strerror(errno)));
    if (!S_ISREG(st.st_mode))
        throw ContentError(fmt::format("{}: {}, not a file", name, KindOf(st.st_mode)));
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes)
        throw ContentError(fmt::format("{}: {} bytes, over the limit of {} MiB for this kind of file", name,
                                       st.st_size, maxBytes / kMiB));
    std::string out;
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    // The size fstat gave is read straight into the text; whatever follows (the file may have grown
    // since) comes through a small buffer, so finding the end costs no zero-filled growth of the text.
    char spare[4096];
    while (got <= maxBytes) {
        const bool inText = got < out.size();
        char* at = inText ? out.data() + got : spare;
        const std::size_t room = inText ? out.size() - got : sizeof spare;
        const ssize_t n = ::read(fd, at, room);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw ContentError(fmt::format("{}: cannot read the file ({})", name, std::strerror(errno)));
        }
        if (n == 0)
            break;
        if (!inText)
            out.append(spare, static_cast<std::size_t>(n));
        got += static_cast<std::size_t>(n);
    }
    if (got > maxBytes)
        throw ContentError(
            fmt::format("{}: over the limit of {} MiB for this kind of file", name, maxBytes / kMiB));
    out.resize(got);
    return out;
}

}  // namespace engine
