/*
 * Collects shapes into one vertex array and one index array, and cuts the index array into
 * consecutive runs, one per batch. Callers pick a sprite or font first; the shapes added next
 * count toward the last batch. Sprite ids come from a single table that only grows, so an id keeps
 * its meaning while the program runs.
 */
#include "engine/ui/ui_geometry.h"

#include <map>

namespace engine {
namespace {

struct SpriteTable {
    // The two mirror each other: paths[i] is the path whose id is i, so they must grow together.
    std::map<std::string, int, std::less<>> ids{{"", 0}};
    std::vector<std::string> paths{""};
};

SpriteTable& Sprites() {
    static SpriteTable t;
    return t;
}

}  // namespace

int SpriteIds::Intern(std::string_view path) {
    SpriteTable& t = Sprites();
    auto it = t.ids.find(path);
    if (it != t.ids.end())
        return it->second;
    int id = static_cast<int>(t.paths.size());
    t.paths.emplace_back(path);
    t.ids.emplace(std::string(path), id);
    return id;
}

const std::string& SpriteIds::Path(int id) {
    const SpriteTable& t = Sprites();
    if (id < 0 || id >= static_cast<int>(t.paths.size()))
        return t.paths[0];
    return t.paths[static_cast<size_t>(id)];
}

void UiDrawList::Clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
}

UiBatch& UiDrawList::Current() {
    if (batches_.empty())
        batches_.push_back(UiBatch{-1, nullptr, 0, 0});
    return batches_.back();
}

void UiDrawList::UseSprite(int sprite) {
    UiBatch& b = Current();
    // Sprite and font are separate slots, so an image can join a batch that text began.
    // UseSprite(3), UseFont(f), UseSprite(3) stay in one batch; UseSprite(5) then opens another,
    // whose font is null until UseFont is called again.
    if (b.sprite == -1 || b.sprite == sprite) {
        b.sprite = sprite;
        return;
    }
    batches_.push_back(UiBatch{sprite, nullptr, static_cast<std::uint32_t>(indices_.size()), 0});
}

void UiDrawList::UseFont(const Font* font) {
    UiBatch& b = Current();
    if (b.font == nullptr || b.font == font) {
        b.font = font;
        return;
    }
    batches_.push_back(UiBatch{-1, font, static_cast<std::uint32_t>(indices_.size()), 0});
}

void UiDrawList::AddQuad(const Vec2 (&p)[4], const Vec2 (&uv)[4], const Vec4& color, bool text) {
    UiBatch& b = Current();
    auto base = static_cast<std::uint32_t>(vertices_.size());
    for (int i = 0; i < 4; ++i)
        vertices_.push_back(UiVertex{p[i], uv[i], color, text ? 1.0f : 0.0f});
    // Two triangles share the diagonal from corner 0 to corner 2: with 8 vertices stored, the
    // indices are 8, 9, 10 and 8, 10, 11.
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        indices_.push_back(base + i);
    b.indexCount += 6;
}

void UiDrawList::AddTriangle(const Vec2 (&p)[3], const Vec2 (&uv)[3], const Vec4& color) {
    UiBatch& b = Current();
    auto base = static_cast<std::uint32_t>(vertices_.size());
    for (int i = 0; i < 3; ++i)
        vertices_.push_back(UiVertex{p[i], uv[i], color, 0.0f});
    for (std::uint32_t i : {0u, 1u, 2u})
        indices_.push_back(base + i);
    b.indexCount += 3;
}

}  // namespace engine
