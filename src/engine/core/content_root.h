#pragma once
// The content folder and the one rule for every asset path: relative, and never climbing out.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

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

    /// The file an asset path names. Throws ContentError for an empty or absolute path, or one
    /// that climbs out of the root.
    std::filesystem::path Resolve(std::string_view relative) const;
    bool Exists(std::string_view relative) const;
    /// The whole file as bytes; throws ContentError when it is missing or unreadable.
    std::string ReadText(std::string_view relative) const;

private:
    static inline const ContentRoot* current_ = nullptr;
    std::filesystem::path root_;
};

}  // namespace engine
