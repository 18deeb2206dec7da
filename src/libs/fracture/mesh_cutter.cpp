/*
 * Cuts a mesh into pieces by repeated plane cuts. CutMesh flattens the mesh into a list of loose
 * triangles, then keeps splitting the part with the largest bounding box until it has enough parts
 * or a cut fails eight times. Split sorts triangles to either side of a plane, divides those that
 * cross it and caps both sides along the cut. ToPiece finally moves each part's vertices around
 * its own centre. The planes are drawn from the engine's random numbers, and pieces carry
 * positions and normals only.
 */
#include "libs/fracture/mesh_cutter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/render/mesh.h"

namespace fracture {

using engine::Vec3;

namespace {

// Corners are not shared between triangles, so a cap can meet the old surface with a hard edge.
struct Vertex {
    Vec3 p;
    Vec3 n;
};
using Soup = std::vector<Vertex>;  // three per triangle

Soup FromMesh(const engine::Mesh& m) {
    Soup out;
    bool hasNormals = m.normals.size() == m.vertices.size();
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        std::uint32_t ia = m.indices[i], ib = m.indices[i + 1], ic = m.indices[i + 2];
        if (ia >= m.vertices.size() || ib >= m.vertices.size() || ic >= m.vertices.size())
            continue;
        Vec3 face = glm::cross(m.vertices[ib] - m.vertices[ia], m.vertices[ic] - m.vertices[ia]);
        // A triangle without area has no direction to normalize, so it gets an upward normal
        // instead of NaN.
        face = glm::length(face) > 0.0f ? glm::normalize(face) : Vec3(0, 1, 0);
        for (std::uint32_t k : {ia, ib, ic})
            out.push_back({m.vertices[k], hasNormals ? m.normals[k] : face});
    }
    return out;
}

void Bounds(const Soup& s, Vec3& lo, Vec3& hi) {
    lo = Vec3(1e30f);
    hi = Vec3(-1e30f);
    for (const Vertex& v : s) {
        lo = glm::min(lo, v.p);
        hi = glm::max(hi, v.p);
    }
}

Vec3 Centroid(const Soup& s) {
    Vec3 sum(0.0f);
    for (const Vertex& v : s)
        sum += v.p;
    return s.empty() ? sum : sum / static_cast<float>(s.size());
}

// Adds triangle (a, b, c) wound so that its front faces along `outward`.
void AddFacing(Soup& s, Vertex a, Vertex b, Vertex c, const Vec3& outward) {
    if (glm::dot(glm::cross(b.p - a.p, c.p - a.p), outward) < 0.0f)
        std::swap(b, c);
    s.push_back(a);
    s.push_back(b);
    s.push_back(c);
}

// Fits convex outlines given in order: a quad 0-1-2-3 becomes triangles 0-1-2 and 0-2-3. A
// triangle crossed by the plane leaves three or four corners on a side.
void AddFan(Soup& s, const std::vector<Vertex>& poly) {
    for (size_t i = 1; i + 1 < poly.size(); ++i) {
        s.push_back(poly[0]);
        s.push_back(poly[i]);
        s.push_back(poly[i + 1]);
    }
}

// Splits the soup by the plane through `point` with normal `n`; false when one side would be empty.
bool Split(const Soup& in, const Vec3& point, const Vec3& n, float eps, Soup& front, Soup& back) {
    front.clear();
    back.clear();
    std::vector<Vec3> rim;  // where the cut meets the surface
    for (size_t t = 0; t + 2 < in.size(); t += 3) {
        const Vertex* v[3] = {&in[t], &in[t + 1], &in[t + 2]};
        float d[3];
        int side[3];
        bool anyFront = false, anyBack = false;
        for (int i = 0; i < 3; ++i) {
            d[i] = glm::dot(v[i]->p - point, n);
            // Corners within eps of the plane count as on it, which avoids cutting off slivers
            // beside an existing corner.
            side[i] = d[i] > eps ? 1 : (d[i] < -eps ? -1 : 0);
            anyFront = anyFront || side[i] > 0;
            anyBack = anyBack || side[i] < 0;
        }
        // A triangle lying wholly in the plane goes to the front and adds no rim points; one that
        // only touches it adds the touching corners.
        if (!anyBack) {
            front.insert(front.end(), {*v[0], *v[1], *v[2]});
            for (int i = 0; i < 3; ++i) {
                if (side[i] == 0 && anyFront)
                    rim.push_back(v[i]->p);
            }
            continue;
        }
        if (!anyFront) {
            back.insert(back.end(), {*v[0], *v[1], *v[2]});
            for (int i = 0; i < 3; ++i) {
                if (side[i] == 0)
                    rim.push_back(v[i]->p);
            }
            continue;
        }
        // Walking the edges in order keeps each part's winding.
        std::vector<Vertex> f, b;
        for (int i = 0; i < 3; ++i) {
            int j = (i + 1) % 3;
            if (side[i] >= 0)
                f.push_back(*v[i]);
            if (side[i] <= 0)
                b.push_back(*v[i]);
            if (side[i] == 0)
                rim.push_back(v[i]->p);
            if (side[i] * side[j] < 0) {
                // Distances 3 and -1 give k = 0.75, three quarters of the way to the second
                // corner. Opposite signs keep the divisor away from zero.
                float k = d[i] / (d[i] - d[j]);
                Vec3 nn = v[i]->n + (v[j]->n - v[i]->n) * k;
                Vertex x{v[i]->p + (v[j]->p - v[i]->p) * k,
                         glm::length(nn) > 0.0f ? glm::normalize(nn) : v[i]->n};
                f.push_back(x);
                b.push_back(x);
                rim.push_back(x.p);
            }
        }
        AddFan(front, f);
        AddFan(back, b);
    }
    // Tested before the caps go in, since a cap would make an empty side look filled.
    if (front.empty() || back.empty())
        return false;

    // Close both sides with a cap: the rim points in order around their middle.
    std::vector<Vec3> points;
    for (const Vec3& p : rim) {
        // Triangles sharing an edge report the same crossing twice; merging close points keeps one
        // of them.
        bool seen = std::any_of(points.begin(), points.end(),
                                [&](const Vec3& q) { return glm::length(p - q) <= eps * 4.0f; });
        if (!seen)
            points.push_back(p);
    }
    // Fewer than three points span no cap; the split still stands, as both sides hold triangles.
    if (points.size() < 3)
        return true;
    Vec3 mid(0.0f);
    for (const Vec3& p : points)
        mid += p;
    mid /= static_cast<float>(points.size());
    // The helper axis must not be nearly parallel to n, or the cross product shrinks towards zero;
    // from |n.x| of 0.9 on, y replaces x.
    Vec3 u = glm::normalize(glm::cross(n, std::fabs(n.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0)));
    Vec3 w = glm::cross(n, u);
    std::sort(points.begin(), points.end(), [&](const Vec3& a, const Vec3& b) {
        return std::atan2(glm::dot(a - mid, w), glm::dot(a - mid, u)) <
               std::atan2(glm::dot(b - mid, w), glm::dot(b - mid, u));
    });
    for (size_t i = 0; i < points.size(); ++i) {
        const Vec3& a = points[i];
        const Vec3& b = points[(i + 1) % points.size()];
        // The front part lies on the +n side, so its cap looks out along -n, and the back part's
        // along n.
        AddFacing(front, {mid, -n}, {a, -n}, {b, -n}, -n);
        AddFacing(back, {mid, n}, {a, n}, {b, n}, n);
    }
    return true;
}

float Volume(const Soup& s) {
    Vec3 lo, hi;
    Bounds(s, lo, hi);
    Vec3 e = glm::max(hi - lo, Vec3(0.0f));
    // The small second term ranks flat parts too: a 2 by 3 sheet of no thickness scores 5e-9
    // instead of 0.
    return e.x * e.y * e.z + 1e-9f * (e.x + e.y + e.z);
}

MeshPiece ToPiece(const Soup& s) {
    MeshPiece piece;
    Vec3 lo, hi;
    Bounds(s, lo, hi);
    piece.center = (lo + hi) * 0.5f;
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "piece";
    mesh->vertices.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        mesh->vertices.push_back(s[i].p - piece.center);
        mesh->normals.push_back(s[i].n);
        mesh->indices.push_back(static_cast<std::uint32_t>(i));
    }
    mesh->RecalculateBounds();
    piece.mesh = std::move(mesh);
    return piece;
}

}  // namespace

std::vector<MeshPiece> CutMesh(const engine::Mesh& mesh, int pieces) {
    std::vector<Soup> parts;
    Soup whole = FromMesh(mesh);
    if (whole.empty())
        return {};
    Vec3 lo, hi;
    Bounds(whole, lo, hi);
    float eps = std::max(1e-6f, glm::length(hi - lo) * 1e-5f);
    parts.push_back(std::move(whole));

    while (static_cast<int>(parts.size()) < pieces) {
        // Cut the biggest piece across its longest side, through its middle, at a slant.
        auto biggest = std::max_element(parts.begin(), parts.end(),
                                        [](const Soup& a, const Soup& b) { return Volume(a) < Volume(b); });
        Bounds(*biggest, lo, hi);
        Vec3 size = hi - lo;
        Vec3 axis = size.x >= size.y && size.x >= size.z ? Vec3(1, 0, 0)
                                                         : (size.y >= size.z ? Vec3(0, 1, 0) : Vec3(0, 0, 1));
        Vec3 mid = Centroid(*biggest);
        Soup front, back;
        bool cut = false;
        for (int attempt = 0; attempt < 8 && !cut; ++attempt) {
            Vec3 tilt(engine::Random::Range(-0.6f, 0.6f), engine::Random::Range(-0.6f, 0.6f),
                      engine::Random::Range(-0.6f, 0.6f));
            // Tilt takes at most 0.6 from the axis component, leaving about 0.4 or more, so the
            // vector never has zero length.
            Vec3 n = glm::normalize(axis + tilt);
            Vec3 at =
                mid + size * Vec3(engine::Random::Range(-0.15f, 0.15f), engine::Random::Range(-0.15f, 0.15f),
                                  engine::Random::Range(-0.15f, 0.15f));
            cut = Split(*biggest, at, n, eps, front, back);
        }
        // The parts made so far are kept, so the caller may get fewer pieces than it asked for.
        if (!cut)
            break;
        *biggest = std::move(front);
        // Appended after the write through `biggest`, as growing the vector may invalidate that
        // iterator.
        parts.push_back(std::move(back));
    }

    std::vector<MeshPiece> out;
    out.reserve(parts.size());
    for (const Soup& s : parts)
        out.push_back(ToPiece(s));
    return out;
}

}  // namespace fracture
