#pragma once
// Pictures decoded from PNG files under the content root, kept on the CPU for a backend to upload.
// Decoding lives here so that no GPU backend reads files.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Texture {
    Texture();
    std::string name;
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // rows from the bottom, so (0, 0) is the picture's bottom-left
    /// Unique per texture made; backends key their GPU copies on it.
    std::uint64_t id() const { return id_; }

private:
    std::uint64_t id_;
};

class TextureLibrary {
public:
    /// A PNG (or any format stb_image reads) under the content root, decoded once. Throws
    /// ContentError naming the file and why it cannot be read.
    static std::shared_ptr<const Texture> Get(std::string_view path);
    /// The picture of a UI sprite id, or null (warned once) when it cannot be read: drawn plain.
    static std::shared_ptr<const Texture> Sprite(int spriteId);
    /// Decodes image bytes; null with `error` set when they are not a picture.
    static std::shared_ptr<Texture> Decode(const std::string& bytes, std::string name, std::string& error);
    /// Forgets every decoded picture.
    static void ClearCache();
};

}  // namespace engine
