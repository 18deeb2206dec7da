/*
 * Decodes images from memory and caches them for the whole process, by file path and by sprite id.
 * Sprite goes through Get, so a sprite and a direct request for the same path share one Texture.
 * Failures differ: Get throws and stores nothing, so the next call reads the file again, while
 * Sprite stores the null.
 */
#include "engine/render/texture.h"

#include <stb_image.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <unordered_map>

#include "engine/core/content_root.h"
#include "engine/core/log.h"
#include "engine/ui/ui_geometry.h"

namespace engine {
namespace {

// Counts up from 1, and the atomic step gives each texture its own number even when several
// threads make them.
std::atomic<std::uint64_t> nextTextureId{1};

struct Cache {
    // std::less<> lets find take a string_view without building a string.
    std::map<std::string, std::shared_ptr<const Texture>, std::less<>> files;
    std::unordered_map<int, std::shared_ptr<const Texture>> sprites;  // null: unreadable, warned
};

Cache& Textures() {
    static Cache c;
    return c;
}

}  // namespace

Texture::Texture() : id_(nextTextureId.fetch_add(1)) {}

std::shared_ptr<Texture> TextureLibrary::Decode(const std::string& bytes, std::string name,
                                                std::string& error) {
    int w = 0, h = 0, n = 0;
    // The last argument asks for four channels whatever the file holds; n receives the file's own
    // count.
    unsigned char* pixels = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                  static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!pixels) {
        error = stbi_failure_reason();
        return nullptr;
    }
    auto t = std::make_shared<Texture>();
    t->name = std::move(name);
    t->width = w;
    t->height = h;
    size_t row = static_cast<size_t>(w) * 4;
    t->rgba.resize(row * static_cast<size_t>(h));
    // Flips the picture, since stb puts the top row first: with h = 3, row 0 here is copied from
    // source row 2.
    for (int y = 0; y < h; ++y)
        std::copy_n(pixels + static_cast<size_t>(h - 1 - y) * row, row,
                    t->rgba.data() + static_cast<size_t>(y) * row);
    stbi_image_free(pixels);
    return t;
}

std::shared_ptr<const Texture> TextureLibrary::Get(std::string_view path) {
    Cache& c = Textures();
    auto it = c.files.find(path);
    if (it != c.files.end())
        return it->second;
    std::string file(path);
    std::string bytes = ContentRoot::Current().ReadText(file);
    std::string error;
    std::shared_ptr<const Texture> t = Decode(bytes, file, error);
    if (!t)
        throw ContentError(file + ": not a readable picture (" + error + ")");
    c.files.emplace(file, t);
    return t;
}

std::shared_ptr<const Texture> TextureLibrary::Sprite(int spriteId) {
    if (spriteId <= 0)
        return nullptr;
    Cache& c = Textures();
    auto it = c.sprites.find(spriteId);
    if (it != c.sprites.end())
        return it->second;
    const std::string& path = SpriteIds::Path(spriteId);
    std::shared_ptr<const Texture> t;
    try {
        t = Get(path);
    } catch (const std::exception& e) {
        Log::Warning("sprite '{}': {}: drawn plain", path, e.what());
    }
    // A null is stored as well, which is what limits the warning to one per sprite until the cache
    // is cleared.
    c.sprites.emplace(spriteId, t);
    return t;
}

void TextureLibrary::ClearCache() {
    // Textures still held elsewhere stay alive. Asking for the same path again decodes a new one
    // with a new id.
    Textures().files.clear();
    Textures().sprites.clear();
}

}  // namespace engine
