#pragma once
// The UI's triangles for one frame, in screen pixels from the bottom-left, cut into batches that a
// renderer draws in order: each batch samples one sprite (for images) and one font atlas (for text).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Font;

struct UiVertex {
    Vec2 position{0.0f};
    Vec2 uv{0.0f};
    Vec4 color{1.0f};
    float text = 0.0f;  // 1: uv points into the font atlas (a distance field); 0: into the sprite
};

struct UiBatch {
    int sprite = -1;             // sprite id; 0 is plain white; -1 while no image used the batch
    const Font* font = nullptr;  // null while no text used the batch
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

/// Sprite paths interned to small ids so batches compare ints. Id 0 is the plain white sprite ("").
class SpriteIds {
public:
    static int Intern(std::string_view path);
    /// The path of an id ("" for 0 and for unknown ids).
    static const std::string& Path(int id);
};

class UiDrawList {
public:
    void Clear();
    /// The next triangles sample `sprite`; starts a new batch only when the current one samples another.
    void UseSprite(int sprite);
    /// The next triangles sample `font`'s atlas; starts a new batch only when the current one uses another.
    void UseFont(const Font* font);

    /// A quad with corners in order bottom-left, bottom-right, top-right, top-left.
    void AddQuad(const Vec2 (&p)[4], const Vec2 (&uv)[4], const Vec4& color, bool text);
    void AddTriangle(const Vec2 (&p)[3], const Vec2 (&uv)[3], const Vec4& color);

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    const std::vector<UiBatch>& batches() const { return batches_; }
    bool empty() const { return indices_.empty(); }

private:
    UiBatch& Current();

    std::vector<UiVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<UiBatch> batches_;
};

}  // namespace engine
