/*
 * Stores convex portal polygons, loads and saves them, and finds the portal a segment crosses
 * first. The polygons are the source data and the bounding box and BSP tree are derived from them,
 * so after a change the box must be recalculated before buildBsp, which reads it. A query takes
 * the segment into local space, rejects it against the box, collects candidate faces from the tree
 * and tests each as a triangle. A face carries its polygon's index in material and finds its
 * corners by their offset from vertex[0]. Building in memory runs from beginCreation to
 * endCreation.
 */
#include "Engine/GeomCollision/PortalMesh.h"

#include <cfloat>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Geom/Module/CollisionPrimitives.h"
#include "Engine/GeomCollision/CollisionBlocks.h"
#include "Engine/GeomCollision/CollisionMeshTree.h"
#include "Engine/Io/Stream.h"
#include "Engine/Io/StreamUtil.h"
#include "Engine/Math/MathUtils.h"
#include "Engine/Math/RigidTransform.h"

namespace vosk::zarn::geom {

namespace {

constexpr const char* kPortalSource = "Engine/GeomCollision/PortalMesh.cpp";
constexpr const char* kPortalMeshName = "PortalMesh";

// The candidates of the running portal query, shared by every portal mesh and kept between queries.
std::vector<const BspNode::Face*> gPortalCandidates;

void portalAssert(int line, const char* expression, const char* message = "") {
    Debug::constdebug(DTAssert, kPortalSource, line, expression) << message;
}

}  // namespace

IBase* PortalMesh::create(uint32_t iid, IBase* outer) { return createInstanceOf<PortalMesh>(iid, outer); }

PortalMesh::PortalMesh() { mBoundingBox.radiusOutOfDate = true; }

// Defined here because the unique_ptr member needs Creator to be a complete type when it deletes
// it, and inside the class body Creator is only declared.
PortalMesh::~PortalMesh() = default;

// IBase is answered through the IPortalMesh base, so that asking for either gives the same
// pointer. No reference is added here.
IBase* PortalMesh::queryInterface(uint32_t iid) const {
    auto* self = const_cast<PortalMesh*>(this);
    if (iid == IID_IBase || iid == IID_IPortalMesh) return static_cast<IPortalMesh*>(self);
    if (iid == IID_IPersist || iid == io::IID_IStreamPersist) return static_cast<io::IStreamPersist*>(self);
    if (iid == IID_IPortalCollider) return static_cast<IPortalCollider*>(self);
    return nullptr;
}

// ---- Accessors ---------------------------------------------------------------------------------------

unsigned PortalMesh::getPortalVertexCount(unsigned portalIndex) const {
    if (portalIndex >= mPolygons.size()) {
        portalAssert(__LINE__, "portalIndex < m_portalPolygons.size()");
        return 0;
    }
    return static_cast<unsigned>(mPolygons[portalIndex].size());
}

void PortalMesh::getPortal(unsigned portalIndex, std::vector<Vec3>& corners) const {
    if (portalIndex >= mPolygons.size()) {
        portalAssert(__LINE__, "index < m_portalPolygons.size()");
        corners.clear();
        return;
    }
    corners = mPolygons[portalIndex];
}

// Answers by reference, so the result for a good index points into mPolygons and ends with the
// next change to that polygon or to the list. The polygon index is tested first because the corner
// test already uses it.
const Vec3& PortalMesh::getPortalVertex(unsigned portalIndex, unsigned vertexIndex) const {
    if (portalIndex >= mPolygons.size()) {
        portalAssert(__LINE__, "portalIndex < m_portalPolygons.size()");
        return Vec3::getZero();
    }
    if (vertexIndex >= mPolygons[portalIndex].size()) {
        portalAssert(__LINE__, "vertexIndex < m_portalPolygons[portalIndex].size()");
        return Vec3::getZero();
    }
    return mPolygons[portalIndex][vertexIndex];
}

// ---- Stored form ---------------------------------------------------------------------------------

bool PortalMesh::load(io::IStream* stream) {
    uint32_t version = 0;
    if (!io::safeRead(stream, version))
        return refuseCollisionBlock(kPortalMeshName, "the block ends before its version");
    if (version < 1 || version > kVersion) {
        portalAssert(__LINE__, "version >= 1 && version < 5");
        return refuseCollisionBlockVersion(kPortalMeshName, version, "1 to 4");
    }
    uint32_t count = 0;
    if (!io::safeRead(stream, count))
        return refuseCollisionBlock(kPortalMeshName, "the block ends before its polygon count");
    // Each polygon is taken to need at least four bytes, which bounds the count before the vector
    // is sized by it. The product is 64 bits wide: a count of 0x40000000 would wrap to 0 in 32
    // bits and pass.
    if (uint64_t(count) * 4 > stream->getAvailableBytes())
        return refuseCollisionBlock(kPortalMeshName, "polygon count " + std::to_string(count) + " beyond the block");
    std::vector<std::vector<Vec3>> polygons(count);
    for (uint32_t k = 0; k < count; ++k) {
        if (!io::readBytes(stream, polygons[k]))
            return refuseCollisionBlock(kPortalMeshName, "polygon " + std::to_string(k) + " is cut short");
        for (const Vec3& corner : polygons[k]) {
            const float position[3] = {corner.x, corner.y, corner.z};
            if (!allFinite(position, 3))
                return refuseCollisionBlock(
                    kPortalMeshName, "polygon " + std::to_string(k) + " has a corner that is not a finite position");
        }
    }
    // Version 1 goes straight from polygons to the end. The tree of versions 2 and 3 is still
    // read, so damage in it refuses the block, although the mesh then builds its own.
    Bsp tree;
    if (version >= 2) {
        if (!tree.load(stream)) return refuseCollisionBlock(kPortalMeshName, "its tree is damaged");
        if (version == 4) {
            // Each tree face must name a polygon and corners of that polygon, counted from its first.
            std::vector<uint64_t> base(count + 1, 0);
            for (uint32_t k = 0; k < count; ++k) base[k + 1] = base[k] + polygons[k].size();
            for (uint32_t i = 0; i < tree.getFaceCount(); ++i) {
                const BspNode::Face& f = tree.getFaces()[i];
                const int64_t first = f.vertex[0];
                // The sign is tested before the cast, and the loop below runs only while fits
                // holds, so polygons is never indexed with a bad material.
                bool fits = f.material >= 0 && uint32_t(f.material) < count && first >= 0;
                for (int c = 1; c < 3 && fits; ++c) {
                    // The query uses the same offsets to pick corners. With four corners, a face
                    // {8, 10, 11} gives offsets 2 and 3 and fits, while {8, 10, 12} gives 4 and is
                    // refused. An empty polygon fits no face, so the query can rely on polygon[0].
                    const int64_t offset = int64_t(f.vertex[c]) - first;
                    fits = offset >= 0 && uint64_t(offset) < polygons[size_t(f.material)].size();
                }
                if (!fits)
                    return refuseCollisionBlock(
                        kPortalMeshName, "tree face " + std::to_string(i) + " does not lie in a polygon of the block");
            }
        }
    }
    // Members change only from here on, after the last check that can refuse the block. The box
    // comes before the tree because buildBsp passes it to the split.
    mPolygons.swap(polygons);
    calculateBoundingBox();
    if (version == 4) {
        mTree.swap(tree);
    } else {
        // Cleared here and not left to buildBsp, which returns at once when there are no polygons
        // and would leave the former tree in place.
        mTree.destroy();  // the trees of versions 2 and 3 are not used
        buildBsp();
    }
    return true;
}

bool PortalMesh::save(io::IStream* stream) {
    // Writes what load expects of version 4: version, polygon count, polygons, tree. In each step
    // the write stands left of the &&, so it is still carried out after an earlier one has failed,
    // and the result is true only if all succeeded.
    bool whole = io::safeWrite(stream, kVersion);
    whole = io::safeWrite(stream, static_cast<uint32_t>(mPolygons.size())) && whole;
    for (const std::vector<Vec3>& polygon : mPolygons) whole = io::writeBytes(stream, polygon) && whole;
    return mTree.save(stream) && whole;
}

// ---- Box and tree ------------------------------------------------------------------------------------

void PortalMesh::calculateBoundingBox() {
    // Without this case an empty mesh would keep the inverted start values below, with min at
    // FLT_MAX and max at -FLT_MAX.
    if (mPolygons.empty()) {
        mBoundingBox.min = Vec3(0, 0, 0);
        mBoundingBox.max = Vec3(0, 0, 0);
    } else {
        mBoundingBox.min = Vec3(FLT_MAX, FLT_MAX, FLT_MAX);
        mBoundingBox.max = Vec3(-FLT_MAX, -FLT_MAX, -FLT_MAX);
        for (const std::vector<Vec3>& polygon : mPolygons)
            for (const Vec3& p : polygon)
                for (int i = 0; i < 3; ++i) {
                    mBoundingBox.min[i] = std::min(mBoundingBox.min[i], p[i]);
                    mBoundingBox.max[i] = std::max(mBoundingBox.max[i], p[i]);
                }
    }
    // The corners were written directly, so the radius kept with the box no longer matches them.
    mBoundingBox.radiusOutOfDate = true;
}

void PortalMesh::buildBsp() {
    if (mPolygons.empty()) return;
    std::vector<CollisionVertex> vertices;
    std::vector<BspNode::Face> faces;
    for (size_t k = 0; k < mPolygons.size(); ++k) {
        // Corners are not shared between polygons, even at equal positions. Each polygon owns one
        // run of vertices starting at base, which makes vertex index minus base the corner's
        // position in its polygon.
        const auto base = static_cast<int32_t>(vertices.size());
        for (const Vec3& corner : mPolygons[k]) {
            CollisionVertex v;
            v.setPosition(corner);
            v.material = static_cast<uint16_t>(k);
            vertices.push_back(v);
        }
        // Fans the polygon from its first corner: five corners with base 8 give (8, 9, 10), (8,
        // 10, 11) and (8, 11, 12). Fewer than three corners give no face. The fan covers the
        // polygon exactly because portals are convex.
        for (int32_t u = 1; u + 1 < static_cast<int32_t>(mPolygons[k].size()); ++u) {
            BspNode::Face f;
            f.vertex[0] = base;
            f.vertex[1] = base + u;
            f.vertex[2] = base + u + 1;
            f.material = static_cast<int32_t>(k);
            faces.push_back(f);
        }
    }
    mTree.addFaces(vertices, faces);
    // Only a warning; the tree is split all the same.
    if ((mBoundingBox.max - mBoundingBox.min).getMagnitude() < 0.001f)
        streamWarning() << "PortalMesh has very small boundingbox";
    splitBspBySchedule(mTree, vertices, mBoundingBox);
}

// ---- Query -----------------------------------------------------------------------------------------

bool PortalMesh::getFirstPortalIntersection(unsigned& portalIndex, Vec3& hitNormal, Vec3& hitPoint,
                                            float& planeDistance, const Mat4& transform, const Vec3& from,
                                            const Vec3& to, bool frontToBack) const {
    // Back to front walks the segment from its far end, and the comparison in the loop below turns
    // round with it, keeping the greatest depth instead of the smallest.
    const Vec3& start = frontToBack ? from : to;
    const Vec3& end = frontToBack ? to : from;
    const Vec3 localStart = pointIntoRigid(transform, start);
    // The movement is a difference of two points, so it is rotated without the translation that
    // localStart already contains.
    const Vec3 localEnd = localStart + rotateIntoRigid(transform, end - start);
    if (segmentMissesBox(mBoundingBox, localStart, localEnd)) return false;

    gPortalCandidates.clear();
    mTree.getCollidingFaces(gPortalCandidates, localStart, localEnd);
    // Starts at the worst value so that the first hit replaces it. A query that passes the box but
    // hits nothing leaves this value in planeDistance; the other outputs are written only on a
    // hit.
    planeDistance = frontToBack ? FLT_MAX : -FLT_MAX;
    bool found = false;
    Vec3 keptPoint(0, 0, 0), keptNormal(0, 0, 0);
    unsigned keptPortal = 0;
    for (const BspNode::Face* face : gPortalCandidates) {
        const std::vector<Vec3>& polygon = mPolygons[size_t(face->material)];
        Vec3 point;
        float depth = 0, along = 0;
        // Corners come from mPolygons by offset: a face {8, 10, 11} tests corners 0, 2 and 3 of
        // its polygon.
        if (!checkFaceAndEdgeCollision(polygon[0], polygon[size_t(face->vertex[1] - face->vertex[0])],
                                       polygon[size_t(face->vertex[2] - face->vertex[0])], face->normal, localStart,
                                       localEnd, point, depth, along, false))
            continue;
        found = true;
        // The comparison is strict, so of two hits at equal depth the earlier candidate stays.
        if (frontToBack ? depth < planeDistance : depth > planeDistance) {
            planeDistance = depth;
            keptPoint = point;
            keptNormal = face->normal;
            keptPortal = static_cast<unsigned>(face->material);
        }
    }
    if (!found) return false;
    // Only the winning hit is taken back out of local space, the normal by rotation alone and the
    // point with the translation too.
    hitNormal = rotateOutOfRigid(transform, keptNormal);
    hitPoint = pointOutOfRigid(transform, keptPoint);
    portalIndex = keptPortal;
    return true;
}

// ---- Building ----------------------------------------------------------------------------------------

void PortalMesh::beginCreation() { mCreator = std::make_unique<Creator>(this); }

unsigned PortalMesh::addVertex(const Vec3& position) {
    if (mCreator == nullptr) {
        portalAssert(__LINE__, "m_creator", "addVertex before beginCreation");
        return 0xFFFFFFFFu;
    }
    return mCreator->addVertex(position);
}

unsigned PortalMesh::addPolygon(const std::vector<unsigned>& indexes) {
    if (mCreator == nullptr) {
        portalAssert(__LINE__, "m_creator", "addPolygon before beginCreation");
        return 0xFFFFFFFFu;
    }
    // The creator looks up positions by these indexes without testing them, so a polygon's
    // vertices must be added before it. The whole list is tested before addFace, so a refusal
    // leaves no part of the polygon behind.
    for (unsigned index : indexes)
        if (index >= mCreator->getVertexCount()) {
            streamWarning() << "PortalMesh::addPolygon: vertex " << index << " is not one of the "
                            << mCreator->getVertexCount() << " vertices; polygon not added";
            return 0xFFFFFFFFu;
        }
    return mCreator->addFace(indexes);
}

void PortalMesh::endCreation() {
    if (mCreator == nullptr) {
        portalAssert(__LINE__, "m_creator", "endCreation before beginCreation");
        return;
    }
    // Appends to the polygons the mesh already holds and refreshes the box, which buildBsp needs.
    // The tree is then rebuilt over old and new portals together. Dropping the creator means that
    // further additions need a new beginCreation.
    mCreator->generatePortalPolygons();
    mCreator.reset();
    mTree.destroy();
    buildBsp();
}

}  // namespace vosk::zarn::geom
