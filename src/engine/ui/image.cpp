#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/ui_geometry.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;

float Wrap360(float d) {
    d = std::fmod(d, 360.0f);
    return d < 0.0f ? d + 360.0f : d;
}

}  // namespace

void Image::SetFillAmount(float amount) {
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetSprite(std::string path) {
    sprite_ = std::move(path);
    spriteId_ = SpriteIds::Intern(sprite_);
}

void Image::Build(UiDrawList& out, const UiPlacement& place, float alpha) const {
    Vec4 c = color;
    c.a *= alpha;
    if (c.a <= 0.0f)
        return;
    Rect r = place.rect();
    Vec2 size = r.size();
    if (size.x == 0.0f || size.y == 0.0f)
        return;
    out.UseSprite(spriteId_);
    if (type == Type::Filled && fillMethod == FillMethod::Radial360) {
        BuildRadial(out, place, c);
        return;
    }
    Vec2 lo = r.min, hi = r.max;
    Vec2 uvLo(0.0f), uvHi(1.0f);
    if (type == Type::Filled) {
        if (fillAmount_ <= 0.0f)
            return;
        int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
        if (fillOrigin == 0) {
            hi[axis] = lo[axis] + size[axis] * fillAmount_;
            uvHi[axis] = fillAmount_;
        } else {
            lo[axis] = hi[axis] - size[axis] * fillAmount_;
            uvLo[axis] = 1.0f - fillAmount_;
        }
    }
    if (cornerRadius > 0.0f) {
        BuildRounded(out, place, Rect{lo, hi}, Rect{uvLo, uvHi}, c);
        return;
    }
    const Mat4& m = place.matrix;
    Vec2 p[4] = {ToScreen(m, lo), ToScreen(m, {hi.x, lo.y}), ToScreen(m, hi), ToScreen(m, {lo.x, hi.y})};
    Vec2 uv[4] = {uvLo, {uvHi.x, uvLo.y}, uvHi, {uvLo.x, uvHi.y}};
    out.AddQuad(p, uv, c, false);
}

void Image::BuildRounded(UiDrawList& out, const UiPlacement& place, Rect box, Rect uvBox,
                         const Vec4& c) const {
    // The rectangle between the corners' centres, a strip along each side and a small fan in each
    // corner. A fan from the middle over the whole outline draws the same pixels, but its long slivers
    // all cross the middle: a software rasteriser sets up and bins every one of them in every tile
    // they touch. Every edge here ends at a shared vertex, so no pixel is left out or drawn twice.
    Vec2 size = box.size();
    float radius = std::min(cornerRadius, 0.5f * std::min(size.x, size.y));
    const Mat4& m = place.matrix;
    // Each quarter arc is cut finely enough that its chords stay within a quarter of a pixel of the
    // circle, and in no more than 8 steps.
    float pixels = radius * glm::length(Vec2(m[0]));
    int arcSteps = 8;
    if (pixels > 0.25f) {
        float stepAngle = std::acos(1.0f - 0.25f / pixels) * 2.0f;
        arcSteps = std::clamp(static_cast<int>(std::ceil(0.5f * kPi / stepAngle)), 1, 8);
    }
    auto uvOf = [&](Vec2 p) { return uvBox.min + (p - box.min) / size * uvBox.size(); };
    auto quad = [&](Vec2 lo, Vec2 hi) {
        if (hi.x - lo.x <= 0.0f || hi.y - lo.y <= 0.0f)
            return;
        Vec2 corners[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
        Vec2 p[4], uv[4];
        for (int i = 0; i < 4; ++i) {
            p[i] = ToScreen(m, corners[i]);
            uv[i] = uvOf(corners[i]);
        }
        out.AddQuad(p, uv, c, false);
    };
    Vec2 inLo = box.min + radius, inHi = box.max - radius;
    quad(inLo, inHi);
    quad({inLo.x, box.min.y}, {inHi.x, inLo.y});  // bottom
    quad({inLo.x, inHi.y}, {inHi.x, box.max.y});  // top
    quad({box.min.x, inLo.y}, {inLo.x, inHi.y});  // left
    quad({inHi.x, inLo.y}, {box.max.x, inHi.y});  // right
    const Vec2 centres[4] = {inHi, {inLo.x, inHi.y}, inLo, {inHi.x, inLo.y}};
    for (int corner = 0; corner < 4; ++corner) {
        Vec2 centre = centres[corner];
        Vec2 sCentre = ToScreen(m, centre), uvCentre = uvOf(centre);
        auto arc = [&](int i) {
            float a = (static_cast<float>(corner) + static_cast<float>(i) / arcSteps) * 0.5f * kPi;
            return centre + radius * Vec2(std::cos(a), std::sin(a));
        };
        for (int i = 0; i < arcSteps; ++i) {
            Vec2 a = arc(i), b = arc(i + 1);
            // Clockwise on screen, like the quads: centre, then the later point, then the earlier.
            Vec2 p[3] = {sCentre, ToScreen(m, b), ToScreen(m, a)};
            Vec2 uv[3] = {uvCentre, uvOf(b), uvOf(a)};
            out.AddTriangle(p, uv, c);
        }
    }
}

void Image::BuildRadial(UiDrawList& out, const UiPlacement& place, const Vec4& c) const {
    if (fillAmount_ <= 0.0f)
        return;
    Rect r = place.rect();
    Vec2 size = r.size();
    Vec2 centre = r.center();
    Vec2 half = size * 0.5f;
    static constexpr float kStart[4] = {270.0f, 0.0f, 90.0f, 180.0f};
    float start = kStart[std::clamp(fillOrigin, 0, 3)];
    float span = 360.0f * fillAmount_;
    float dir = fillClockwise ? -1.0f : 1.0f;

    // Sweep from the start angle; the rectangle's corners are where its outline bends.
    std::vector<float> steps{0.0f};
    float corner = std::atan2(half.y, half.x) * 180.0f / kPi;
    for (float k : {corner, 180.0f - corner, 180.0f + corner, 360.0f - corner}) {
        float d = Wrap360((k - start) * dir);
        if (d > 0.0f && d < span)
            steps.push_back(d);
    }
    std::sort(steps.begin(), steps.end());
    steps.push_back(span);

    auto outline = [&](float sweep) {
        float a = (start + dir * sweep) * kPi / 180.0f;
        Vec2 d(std::cos(a), std::sin(a));
        float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
        float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
        return centre + d * std::min(tx, ty);
    };
    auto uvOf = [&](Vec2 p) { return (p - r.min) / size; };
    const Mat4& m = place.matrix;
    Vec2 sc = ToScreen(m, centre);
    Vec2 uc = uvOf(centre);
    for (size_t i = 0; i + 1 < steps.size(); ++i) {
        Vec2 a = outline(steps[i]), b = outline(steps[i + 1]);
        Vec2 p[3] = {sc, ToScreen(m, a), ToScreen(m, b)};
        Vec2 uv[3] = {uc, uvOf(a), uvOf(b)};
        out.AddTriangle(p, uv, c);
    }
}

}  // namespace engine
