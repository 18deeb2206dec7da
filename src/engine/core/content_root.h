#pragma once
// The content folder and the rules for every asset path: relative, never climbing out, and naming a
// regular file of a sane size whose real place (links followed) is inside the folder.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A content fault: a bad path, a missing or malformed file, a bad field. The message names the
/// file and the place.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ContentRoot {
public:
    explicit ContentRoot(std::filesystem::path root);

    /// The content root of the running game.
    static const ContentRoot& Current();
    static void SetCurrent(const ContentRoot* root) { current_ = root; }

    const std::filesystem::path& root() const { return root_; }

    /// Largest file of the kind its extension names (images, sounds, fonts, meshes; text for the rest).
    static std::uintmax_t MaxBytes(std::string_view relative);

    /// The place an asset path names, by its words alone (nothing is looked up on disk). Throws
    /// ContentError for an empty or absolute path, or one that climbs out of the root.
    std::filesystem::path Resolve(std::string_view relative) const;
    /// The real path of the file an asset path names, for handing to a library that opens files
    /// itself. Throws ContentError naming the asset when it is missing, a link loop, outside the
    /// root once links are followed, not a regular file, or over MaxBytes for its kind.
    std::filesystem::path ResolveFile(std::string_view relative) const;
    /// True when there is something at that path that is not a folder (a file, a link, a pipe):
    /// reading it then says what is wrong with it, if anything.
    bool Exists(std::string_view relative) const;
    /// The whole file as bytes, checked as ResolveFile checks; throws ContentError naming the asset.
    std::string ReadText(std::string_view relative) const;

    /// Asset paths of every entry under a folder (walked without following links to folders) whose
    /// name ends in `extension`, sorted; anything but a real folder is listed, so that reading it
    /// reports what it is. A missing folder gives none; one that cannot be walked throws ContentError.
    std::vector<std::string> List(std::string_view folder, std::string_view extension) const;

private:
    static inline const ContentRoot* current_ = nullptr;
    std::filesystem::path root_;
    // The root's real place (links followed) when it was set, empty when it was not there yet.
    std::filesystem::path realRoot_;
};

/// Reads a whole file that must be a regular file of at most maxBytes (a pipe, a device or a
/// folder is refused without waiting on it). `name` is how faults name the file.
std::string ReadRegularFile(const std::filesystem::path& file, std::string_view name,
                            std::uintmax_t maxBytes);

}  // namespace engine
