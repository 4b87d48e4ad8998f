/*
 * Turns a soup of indexed polygons into convex portals. Adding a face files it under each of its
 * undirected edges; generatePortalPolygons then takes edges out of that map group by group, floods
 * to the neighbours, flattens the vertices met into the plane of the group's first polygon and
 * reduces them to their convex hull. The portals are appended to the owning mesh. The pass uses up
 * the edge map, so a second run without new faces adds nothing.
 */
#include <cmath>

#include "Engine/Core/Debug.h"
#include "Engine/GeomCollision/PortalMesh.h"
#include "Engine/Math/RigidTransform.h"

namespace vosk::zarn::geom {

namespace {

constexpr const char* kCreatorSource = "Engine/GeomCollision/PortalMesh.cpp";

void creatorAssert(int line, const char* expression, const char* message = "") {
    Debug::constdebug(DTAssert, kCreatorSource, line, expression) << message;
}

}  // namespace

// Twice the signed area: positive when c lies to the left of the line from a to b, with x drawn to
// the right and z upwards, and 0 when the three are in line. In (x, z), the points (0, 0), (1, 0),
// (0, 1) give 1.
float vertexLineSide(const Vec3& a, const Vec3& b, const Vec3& c) {
    return (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
}

void lookAtMatrix(Mat4& frame, const Vec3& position, const Vec3& target, const Vec3& up) {
    const Vec3 f = normalisedByEngineRule(target - position);
    const Vec3 r = normalisedByEngineRule(crossProduct(up, f));
    // Needs no normalising, as f and r are unit vectors at right angles. It also replaces an up
    // that was not square to f.
    const Vec3 u = crossProduct(f, r);
    // The matrix takes outside points into the frame: each axis is spread over the first three
    // groups of four, and the last group moves position to the local origin.
    const float rows[16] = {r.x,
                            u.x,
                            f.x,
                            0.0f,
                            r.y,
                            u.y,
                            f.y,
                            0.0f,
                            r.z,
                            u.z,
                            f.z,
                            0.0f,
                            -r.dot(position),
                            -u.dot(position),
                            -f.dot(position),
                            1.0f};
    for (int i = 0; i < 16; ++i) frame[i] = rows[i];
}

unsigned PortalMesh::Creator::addVertex(const Vec3& position) {
    mVertices.push_back(position);
    return static_cast<unsigned>(mVertices.size() - 1);
}

unsigned PortalMesh::Creator::addFace(const std::vector<unsigned>& indexes) {
    const auto polygon = static_cast<uint32_t>(mPolygons.size());
    mPolygons.emplace_back(indexes.begin(), indexes.end());
    const size_t n = indexes.size();
    for (size_t p = 0; p < n; ++p) {
        // The modulo closes the outline. Since the key ignores direction, neighbours of opposite
        // winding meet in one entry: polygon 0 {0, 1, 2, 3} and polygon 1 {2, 1, 4} share edge (1,
        // 2) with the uses (0, 1) and (1, 0).
        std::unique_ptr<EdgeUses>& uses = mEdges[edgeOf(indexes[p], indexes[(p + 1) % n])];
        if (uses == nullptr) uses = std::make_unique<EdgeUses>();
        uses->emplace_back(polygon, static_cast<uint32_t>(p));
    }
    mVisited.push_back(false);
    return polygon;
}

void PortalMesh::Creator::getConnected(const EdgeUses* uses, std::set<uint32_t>& vertexSet) {
    // An edge with three or more polygons joins only the first two; a further one must be reached
    // over another edge or ends up in a group of its own.
    const size_t followed = std::min<size_t>(uses->size(), 2);
    for (size_t i = 0; i < followed; ++i) {
        const auto [polygon, arrivedBy] = (*uses)[i];
        if (mVisited[polygon]) continue;
        mVisited[polygon] = true;
        const std::vector<uint32_t>& corners = mPolygons[polygon];
        const size_t n = corners.size();
        for (size_t q = 0; q < n; ++q) {
            // The caller has already taken this edge out of the map and put its vertices in the
            // set.
            if (q == arrivedBy) continue;
            const EdgeDef edge = edgeOf(corners[q], corners[(q + 1) % n]);
            auto it = mEdges.find(edge);
            if (it == mEdges.end()) continue;
            // The uses are moved out before the erase because the recursion still reads them.
            // Erasing before descending keeps the flood from crossing the edge again, and as each
            // call costs one edge, it ends.
            std::unique_ptr<EdgeUses> next = std::move(it->second);
            mEdges.erase(it);
            vertexSet.insert(edge.first);
            vertexSet.insert(edge.second);
            getConnected(next.get(), vertexSet);
        }
    }
}

bool PortalMesh::Creator::getCoordinateSystem(unsigned polygonIndex, Mat4& frame) const {
    if (polygonIndex >= mPolygons.size()) {
        creatorAssert(__LINE__, "polyIndex < m_polygons.size()");
        return false;
    }
    const std::vector<uint32_t>& polygon = mPolygons[polygonIndex];
    if (polygon.size() <= 2) {
        creatorAssert(__LINE__, "polygon.size() > 2", "Hmm strange poly with less than 3 vertices");
        return false;
    }
    const Vec3& p0 = mVertices[polygon[0]];
    const Vec3& p1 = mVertices[polygon[1]];
    const Vec3& p2 = mVertices[polygon[2]];
    // Local z follows the first edge and local y the normal, so the polygon's plane becomes the
    // local x-z plane. The first three corners alone decide it.
    lookAtMatrix(frame, p0, p1, normalisedByEngineRule(crossProduct(p1 - p0, p2 - p0)));
    return true;
}

void PortalMesh::Creator::calculateConvexHull(std::vector<uint32_t>& portalVertices,
                                              const std::map<uint32_t, Vec3>& positions) const {
    if (portalVertices.empty()) {
        creatorAssert(__LINE__, "!portalVertices.empty()");
        return;
    }
    uint32_t pivot = portalVertices[0];
    for (uint32_t v : portalVertices) {
        const Vec3& p = positions.at(v);
        const Vec3& best = positions.at(pivot);
        // Lowest z, then largest x. Seen from this pivot the other points lie at angles above 0
        // and up to 180 degrees, where the cosine falls steadily as the angle grows.
        if (p.z < best.z || (p.z == best.z && p.x > best.x)) pivot = v;
    }
    const Vec3 pivotPosition = positions.at(pivot);
    struct Direction {
        uint32_t index;
        float distanceSqr;
    };
    std::map<float, Direction, FloatPredicate> byAngle;
    for (uint32_t v : portalVertices) {
        if (v == pivot) continue;
        const Vec3 d = positions.at(v) - pivotPosition;
        const float t = d.x * d.x + d.z * d.z;
        // A squared distance, so the limit is about 0.032 units. It also keeps the division below
        // away from zero.
        if (t < 0.001f) continue;  // too close to the pivot
        // The cosine serves as the sort key in place of the angle. For the unit square the pivot
        // is (1, 0), and (1, 1), (0, 1), (0, 0) get 0, -0.707 and -1, already in hull order. Of
        // points in the same direction the farthest is kept.
        const float key = d.x / std::sqrt(t);
        auto it = byAngle.find(key);
        if (it == byAngle.end())
            byAngle.emplace(key, Direction{v, t});
        else if (t > it->second.distanceSqr)
            it->second = Direction{v, t};
    }
    if (byAngle.empty()) {
        portalVertices.assign(1, pivot);
        return;
    }
    std::vector<uint32_t> stack = {pivot, byAngle.begin()->second.index};
    for (auto it = std::next(byAngle.begin()); it != byAngle.end(); ++it) {
        const uint32_t c = it->second.index;
        for (;;) {
            const Vec3& top = positions.at(stack.back());
            const Vec3& second = positions.at(stack[stack.size() - 2]);
            // Only a strict left turn is accepted, so points along a straight side are dropped. In
            // the unit square, (1, 0), (1, 1), (0, 1) gives 1 and the point is pushed.
            if (vertexLineSide(second, top, positions.at(c)) > 0.0f) {
                stack.push_back(c);
                break;
            }
            if (stack.size() > 2) {
                stack.pop_back();
                continue;
            }
            // Never below the pivot and one point: the point that failed the turn gives way to c.
            stack.back() = c;
            break;
        }
    }
    portalVertices = std::move(stack);
}

void PortalMesh::Creator::generatePortalPolygons() {
    while (!mEdges.empty()) {
        auto first = mEdges.begin();
        const EdgeDef edge = first->first;
        std::unique_ptr<EdgeUses> uses = std::move(first->second);
        mEdges.erase(first);
        if (uses == nullptr || uses->empty()) {
            creatorAssert(__LINE__, "!info->empty()", "An edge with no polygon associated with it. Weird isn't it");
            continue;
        }
        // Seeded with the starting edge, since the flood adds only the edges it goes on to.
        std::set<uint32_t> vertexSet = {edge.first, edge.second};
        Mat4 frame;
        // A group whose first polygon has no plane is flooded (so its edges are used up) and skipped.
        const bool framed = getCoordinateSystem((*uses)[0].first, frame);
        getConnected(uses.get(), vertexSet);
        if (!framed) continue;

        // Every group projects its vertices from their input positions.
        std::map<uint32_t, Vec3> local;
        for (uint32_t v : vertexSet) {
            // The frame maps outside points to local ones, so "out of" leads into the plane here
            // and "into" leads back below. Clearing y drops each vertex onto the plane, so corners
            // of a bent group can differ from their input positions.
            Vec3 p = pointOutOfRigid(frame, mVertices[v]);
            p.y = 0.0f;
            local.emplace(v, p);
        }
        std::vector<uint32_t> hull(vertexSet.begin(), vertexSet.end());
        calculateConvexHull(hull, local);
        // Fewer than three corners enclose no area, as when the group's vertices lie in one line.
        if (hull.size() < 3) continue;
        std::vector<Vec3>& portal = mOwner->portalPolygons().emplace_back();
        for (uint32_t v : hull) portal.push_back(pointIntoRigid(frame, local.at(v)));
    }
    mOwner->calculateBoundingBox();
}

}  // namespace vosk::zarn::geom
