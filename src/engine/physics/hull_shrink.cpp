#include "engine/physics/hull_shrink.h"

#include <LinearMath/btConvexHullComputer.h>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace engine::detail {
namespace {

using D3 = glm::dvec3;  // the cuts are worked out in double
using glm::cross;
using glm::dot;

// Bullet builds a hull on a grid of this many steps along each axis of the points' box.
constexpr float kGridSteps = 10216.0f;

// A convex polyhedron cut down by one plane at a time: corners, and faces as rings of corner numbers.
// Each corner knows the faces it is on, so a cut looks only at the faces round what it cuts away.
class Polyhedron {
public:
    void Reserve(std::size_t corners, std::size_t faces) {
        corners_.reserve(corners);
        live_.reserve(corners);
        faces_.reserve(faces);
        stamp_.reserve(faces);
        rings_.reserve(faces * 8);
    }
    int Add(D3 p) {
        const int c = static_cast<int>(corners_.size());
        corners_.emplace_back(p);
        live_.push_back(c);
        return c;
    }
    void AddFace(const std::vector<int>& ring) {
        const int f = static_cast<int>(faces_.size());
        faces_.push_back({static_cast<int>(rings_.size()), static_cast<int>(ring.size()), true});
        ++aliveFaces_;
        rings_.insert(rings_.end(), ring.begin(), ring.end());
        stamp_.push_back(0);
        for (int c : ring)
            JoinFace(c, f);
    }

    // Cuts away what lies beyond normal . x = offset and closes the cut with a face on the plane. Corners
    // within `tolerance` of the plane (in units of the normal's length) count as on it. False when
    // nothing is left.
    [[gnu::noinline]] bool Cut(D3 normal, double offset, double tolerance) {
        band_ = tolerance * std::sqrt(dot(normal, normal));
        out_.clear();
        // Those that stay are packed to the front of live_ as they are sorted. Only the distance is
        // kept: the side of the few corners on the faces the cut crosses is read off it when needed.
        const std::size_t liveCount = live_.size();
        const double band = band_;
        std::size_t kept = 0;
        int* live = live_.data();
        Corner* sorted = corners_.data();
        for (std::size_t k = 0; k < liveCount; ++k) {
            const int c = live[k];
            Corner& corner = sorted[c];
            const double d = dot(normal, corner.at) - offset;
            corner.distance = d;
            if (d > band) {
                out_.push_back(c);
            } else {
                live[kept++] = c;
            }
        }
        if (out_.empty())
            return true;
        if (kept == 0)
            return false;
        live_.resize(kept);

        // The faces round the corners cut away.
        ++cutNumber_;
        touched_.clear();
        for (int c : out_) {
            if (tooMany_) {
                touched_.clear();
                for (std::size_t f = 0; f < faces_.size(); ++f) {
                    if (faces_[f].alive)
                        touched_.push_back(static_cast<int>(f));
                }
                break;
            }
            const auto i = static_cast<std::size_t>(c);
            const Corner& corner = corners_[i];
            for (int k = 0; k < corner.faceCount; ++k) {
                const int f = corner.faces[k];
                if (faces_[static_cast<std::size_t>(f)].alive &&
                    stamp_[static_cast<std::size_t>(f)] != cutNumber_) {
                    stamp_[static_cast<std::size_t>(f)] = cutNumber_;
                    touched_.push_back(f);
                }
            }
        }

        made_.clear();
        ring_.clear();
        for (int f : touched_) {
            Ring& face = faces_[static_cast<std::size_t>(f)];
            bool cut = false;
            // The new ring is written after the old one, straight into rings_: it has room for every
            // corner and one edge point per corner cut away, so the old ring does not move meanwhile.
            const std::size_t start = rings_.size();
            const std::size_t room = start + 2 * static_cast<std::size_t>(face.count);
            if (rings_.capacity() < room)
                rings_.reserve(2 * room);
            // Round the ring edge by edge, each corner's side read once.
            const int* ringOf = rings_.data() + face.first;
            int b = ringOf[0];
            Side sb = SideOf(b);
            for (int i = 0; i < face.count; ++i) {
                const int a = b;
                const Side sa = sb;
                b = ringOf[i + 1 < face.count ? i + 1 : 0];
                sb = SideOf(b);
                if (sa != kOut) {
                    rings_.push_back(a);
                    if (sa == kOn)
                        OnCut(a);
                } else {
                    cut = true;
                }
                if ((sa == kIn && sb == kOut) || (sa == kOut && sb == kIn)) {
                    const int x = EdgePoint(a, b);
                    rings_.push_back(x);
                    JoinFace(x, f);
                    OnCut(x);
                }
            }
            const std::size_t count = rings_.size() - start;
            if (!cut || count < 3)
                rings_.resize(start);
            if (!cut)
                continue;  // only a neighbour's corner was cut (the whole-face scan)
            if (count < 3) {
                face.alive = false;  // the face is gone
                --aliveFaces_;
                continue;
            }
            face.first = static_cast<int>(start);
            face.count = static_cast<int>(count);
        }
        if (ring_.size() >= 3)
            CloseCut(normal);
        return aliveFaces_ >= 3;
    }

    // The corners on some face, in the order they were made.
    template <typename Visit>
    void ForEachCorner(Visit visit) {
        used_.assign(corners_.size(), 0);
        for (const Ring& face : faces_) {
            if (!face.alive)
                continue;
            for (int i = 0; i < face.count; ++i)
                used_[static_cast<std::size_t>(rings_[static_cast<std::size_t>(face.first + i)])] = 1;
        }
        for (std::size_t i = 0; i < corners_.size(); ++i) {
            if (used_[i])
                visit(corners_[i].at);
        }
    }

private:
    enum Side : unsigned char { kIn, kOn, kOut };
    struct Ring {
        int first, count;  // in rings_
        bool alive;
    };
    struct EdgeCut {
        int a, b, point;
    };
    // Faces a corner keeps track of; past that, every cut looks at every face.
    static constexpr std::size_t kMaxFacesOfCorner = 16;
    // One record per corner, so that adding one (every edge a cut crosses) is one push.
    struct Corner {
        explicit Corner(const D3& p) : at(p) {}
        D3 at;
        double distance = 0;  // from the plane of the cut under way
        int faceCount = 0;
        int onCut = 0;                 // the last cut that put it on its new face
        int faces[kMaxFacesOfCorner];  // the first faceCount are set
    };

    // Where a live corner lies from the plane of the cut under way: beyond it, on it (within the
    // band) or inside.
    Side SideOf(int c) const {
        const double d = corners_[static_cast<std::size_t>(c)].distance;
        return d > band_ ? kOut : d >= -band_ ? kOn : kIn;
    }

    void JoinFace(int c, int f) {
        const auto i = static_cast<std::size_t>(c);
        Corner& corner = corners_[i];
        if (corner.faceCount == static_cast<int>(kMaxFacesOfCorner)) {
            tooMany_ = true;
            return;
        }
        corner.faces[corner.faceCount++] = f;
    }

    // The point where the edge a-b crosses the plane, made once for both faces along the edge.
    int EdgePoint(int a, int b) {
        if (a > b)
            std::swap(a, b);
        for (const EdgeCut& e : made_) {
            if (e.a == a && e.b == b)
                return e.point;
        }
        const double da = corners_[static_cast<std::size_t>(a)].distance,
                     db = corners_[static_cast<std::size_t>(b)].distance;
        const D3 pa = corners_[static_cast<std::size_t>(a)].at, pb = corners_[static_cast<std::size_t>(b)].at;
        const int point = Add(pa + (pb - pa) * (da / (da - db)));
        made_.push_back({a, b, point});
        return point;
    }

    void OnCut(int corner) {
        int& stamp = corners_[static_cast<std::size_t>(corner)].onCut;
        if (stamp != cutNumber_) {
            stamp = cutNumber_;
            ring_.push_back(corner);
        }
    }

    // The new face: the corners on the plane in order round their middle.
    void CloseCut(D3 normal) {
        D3 middle(0.0);
        for (int c : ring_)
            middle = middle + corners_[static_cast<std::size_t>(c)].at;
        middle = middle * (1.0 / static_cast<double>(ring_.size()));
        const D3 u = cross(
            normal, std::abs(normal.x) < 0.6 * std::sqrt(dot(normal, normal)) ? D3(1, 0, 0) : D3(0, 1, 0));
        const D3 v = cross(normal, u);
        // A number that grows with the angle round the middle, from 0 to 4 (no trigonometry needed).
        auto turn = [&](int c) {
            const D3 d = corners_[static_cast<std::size_t>(c)].at - middle;
            const double x = dot(d, u), y = dot(d, v);
            const double r = std::abs(x) + std::abs(y);
            const double t = r > 0 ? x / r : 0;
            return y >= 0 ? 1 - t : 3 + t;
        };
        angle_.clear();
        for (int c : ring_)
            angle_.emplace_back(turn(c), c);
        std::sort(angle_.begin(), angle_.end());
        scratch_.clear();
        for (const auto& a : angle_)
            scratch_.push_back(a.second);
        AddFace(scratch_);
    }

    std::vector<Corner> corners_;
    std::vector<int> live_, out_;  // corners not cut away; those the cut takes
    std::vector<Ring> faces_;
    std::vector<int> stamp_, touched_;
    int cutNumber_ = 0;
    double band_ = 0;  // of the cut under way
    int aliveFaces_ = 0;
    bool tooMany_ = false;
    std::vector<int> rings_, scratch_, ring_;
    std::vector<unsigned char> used_;
    std::vector<EdgeCut> made_;
    std::vector<std::pair<double, int>> angle_;
};

}  // namespace

btScalar ShrunkHull(const std::vector<btVector3>& points, btScalar amount, btScalar clampAmount,
                    std::vector<btVector3>& vertices) {
    vertices.clear();
    if (points.empty())
        return 0.0f;
    thread_local btConvexHullComputer hull;  // kept, so that its lists keep their room from hull to hull
    const btScalar* first = &points[0].getX();
    const int count = static_cast<int>(points.size());
    hull.compute(first, static_cast<int>(sizeof(btVector3)), count, 0.0f, 0.0f);
    const int vertexCount = hull.vertices.size();
    const int faceCount = hull.faces.size();
    auto asIs = [&] {
        vertices.assign(&hull.vertices[0], &hull.vertices[0] + vertexCount);
        return 0.0f;
    };
    if (vertexCount == 0)
        return 0.0f;
    if (amount <= 0.0f || faceCount < 4)
        return asIs();

    // Bullet's grid: the points' box about its middle, kGridSteps steps along each axis (in float, as
    // it works them out). The hull's corners are grid points, so the faces' planes are known exactly
    // there (whole numbers, exact in double), however near parallel two faces are.
    btVector3 low = points[0], high = points[0];
    for (const btVector3& p : points) {
        low.setMin(p);
        high.setMax(p);
    }
    const btVector3 middle = (low + high) * 0.5f;
    const btVector3 step = (high - low) * (1.0f / kGridSteps);
    if (step.x() == 0.0f || step.y() == 0.0f || step.z() == 0.0f)
        return asIs();  // flat
    auto toWorld = [&](const D3& g) {
        return btVector3(static_cast<btScalar>(g.x), static_cast<btScalar>(g.y), static_cast<btScalar>(g.z)) *
                   step +
               middle;
    };
    std::vector<D3> corner(static_cast<std::size_t>(vertexCount));
    for (int i = 0; i < vertexCount; ++i) {
        const btVector3 g = (hull.vertices[i] - middle) / step;
        D3& c = corner[static_cast<std::size_t>(i)];
        c = {std::round(g.x()), std::round(g.y()), std::round(g.z())};
        if (toWorld(c) != hull.vertices[i]) {
            // Not a grid point after all: let Bullet shrink it.
            const btScalar shrink =
                hull.compute(first, static_cast<int>(sizeof(btVector3)), count, amount, clampAmount);
            if (hull.vertices.size() > 0)
                vertices.assign(&hull.vertices[0], &hull.vertices[0] + hull.vertices.size());
            return shrink;
        }
    }

    // The faces' planes, and the centre of the hull's volume (cones from one corner to every face).
    Polyhedron body;
    body.Reserve(static_cast<std::size_t>(vertexCount + 8 * faceCount),
                 static_cast<std::size_t>(3 * faceCount));
    for (const D3& c : corner)
        body.Add(c);
    struct Plane {
        D3 normal{0.0};  // whole numbers, outward, not of unit length
        double offset = 0;
        D3 through{0.0};  // a corner on it
        D3 outward{0.0};  // the unit normal in the world
    };
    std::vector<Plane> planes(static_cast<std::size_t>(faceCount));
    const D3 ref = corner[0];
    D3 moment(0.0);
    double volume = 0;
    std::vector<int> ring;
    for (int f = 0; f < faceCount; ++f) {
        ring.clear();
        const btConvexHullComputer::Edge* start = &hull.edges[hull.faces[f]];
        const btConvexHullComputer::Edge* e = start;
        do {
            ring.push_back(e->getSourceVertex());
            e = e->getNextEdgeOfFace();
        } while (e != start);
        body.AddFace(ring);
        Plane& plane = planes[static_cast<std::size_t>(f)];
        const D3 a = corner[static_cast<std::size_t>(ring[0])];
        for (std::size_t i = 1; i + 1 < ring.size(); ++i) {
            const D3 b = corner[static_cast<std::size_t>(ring[i])],
                     c = corner[static_cast<std::size_t>(ring[i + 1])];
            plane.normal = plane.normal + cross(b - a, c - a);
            const double v = dot(a - ref, cross(b - ref, c - ref));
            volume += v;
            moment = moment + (a + b + c + ref) * v;
        }
        plane.offset = dot(plane.normal, a);
        plane.through = a;
        const D3 w{plane.normal.x / step.x(), plane.normal.y / step.y(), plane.normal.z / step.z()};
        const double length = std::sqrt(dot(w, w));
        if (!(length > 0))
            return asIs();
        plane.outward = w * (1.0 / length);
    }
    if (!(volume > 0))
        return asIs();
    const D3 centre = moment * (1.0 / (4 * volume));
    if (clampAmount > 0.0f) {
        double least = std::numeric_limits<double>::infinity();
        for (const Plane& plane : planes) {
            const D3 d = plane.through - centre;
            least = std::min(least, dot(plane.outward, D3(d.x * step.x(), d.y * step.y(), d.z * step.z())));
        }
        if (!(least > 0))
            return asIs();
        amount = std::min(amount, static_cast<btScalar>(least * static_cast<double>(clampAmount)));
    }

    double extent = 0;
    for (const D3& c : corner)
        extent = std::max({extent, std::abs(c.x), std::abs(c.y), std::abs(c.z)});
    const double tolerance = 1e-9 * std::max(extent, 1.0);
    for (const Plane& plane : planes) {
        // The face's move in whole grid steps along each axis, rounded towards zero.
        const float steps[3] = {(static_cast<float>(plane.outward.x) * -amount) / step.x(),
                                (static_cast<float>(plane.outward.y) * -amount) / step.y(),
                                (static_cast<float>(plane.outward.z) * -amount) / step.z()};
        const D3 shift{static_cast<double>(static_cast<std::int32_t>(steps[0])),
                       static_cast<double>(static_cast<std::int32_t>(steps[1])),
                       static_cast<double>(static_cast<std::int32_t>(steps[2]))};
        if (shift.x == 0 && shift.y == 0 && shift.z == 0)
            continue;
        const double offset = dot(plane.normal, plane.through + shift);
        if (offset >= plane.offset || !body.Cut(plane.normal, offset, tolerance)) {
            vertices.clear();
            return -amount;
        }
    }
    body.ForEachCorner([&](const D3& p) { vertices.push_back(toWorld(p)); });
    return amount;
}

}  // namespace engine::detail
