/*
 * Answers segment queries against a triangle mesh and moves that mesh to and from a stream. Data
 * enters either through load, which replaces vertices, faces and tree together, or through
 * addVertex and addFace followed by endCreation, which hands the faces to the tree. A query
 * carries the segment into mesh space, rejects it by the bounding box, collects candidates from
 * the tree and tests each triangle, then carries the nearest hit back out. The tree has its own
 * face records, so a face added after endCreation is not in it.
 */
#include "Engine/GeomCollision/SimpleCollisionMesh.h"

#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Geom/Module/CollisionPrimitives.h"
#include "Engine/GeomCollision/CollisionBlocks.h"
#include "Engine/GeomCollision/CollisionMeshTree.h"
#include "Engine/Io/StreamUtil.h"
#include "Engine/Math/MathUtils.h"
#include "Engine/Math/RigidTransform.h"

namespace vosk::zarn::geom {

namespace {

// The candidates of the running query, shared by every simple collision mesh and kept between
// queries, so that a warm query does not allocate.
std::vector<const BspNode::Face*> gSimpleMeshCandidates;

constexpr const char* kSimpleMeshName = "SimpleCollisionMesh";
constexpr int32_t kIgnoredWithZeroMaterial = 90;

// With divide set this takes world lengths into unscaled mesh space, otherwise back again: at a
// scale of (2, 1, 1) an x of 6 becomes 3, and a hit at 3 returns as 6. Dividing needs a scale with
// no zero component.
Vec3 byComponents(const Vec3& a, const Vec3& b, bool divide) {
    return divide ? Vec3(a.x / b.x, a.y / b.y, a.z / b.z) : Vec3(a.x * b.x, a.y * b.y, a.z * b.z);
}

// The two tests are independent, so one point can move both ends of an axis. The box can only
// widen here; whoever wants a tighter one must reset min and max first, as load does.
void growBox(LocalBoundingBox& box, const Vec3& p) {
    for (int i = 0; i < 3; ++i) {
        if (p[i] > box.max[i]) box.max[i] = p[i];
        if (p[i] < box.min[i]) box.min[i] = p[i];
    }
    box.radiusOutOfDate = true;
}

}  // namespace

IBase* SimpleCollisionMesh::create(uint32_t iid, IBase* outer) {
    return createInstanceOf<SimpleCollisionMesh>(iid, outer);
}

SimpleCollisionMesh::SimpleCollisionMesh() { mBoundingBox.radiusOutOfDate = true; }

// IBase is answered with the IVectorCollider side, so that a caller comparing identities gets the
// same pointer each time. No reference is added here.
IBase* SimpleCollisionMesh::queryInterface(uint32_t iid) const {
    auto* self = const_cast<SimpleCollisionMesh*>(this);
    if (iid == IID_IBase || iid == IID_IVectorCollider) return static_cast<IVectorCollider*>(self);
    if (iid == IID_IPersist || iid == io::IID_IStreamPersist) return static_cast<io::IStreamPersist*>(self);
    if (iid == IID_ICollisionMesh) return static_cast<ICollisionMesh*>(self);
    return nullptr;
}

// ---- Stored form ---------------------------------------------------------------------------------

bool SimpleCollisionMesh::load(io::IStream* stream) {
    uint32_t version = 0;
    if (!io::safeRead(stream, version))
        return refuseCollisionBlock(kSimpleMeshName, "the block ends before its version");
    // The "5" is plain text for the warning and has to be changed together with kVersion.
    if (version != kVersion) return refuseCollisionBlockVersion(kSimpleMeshName, version, "5");
    // Everything is read into locals first, so that a refusal at any later step leaves the members
    // as they were.
    std::vector<CollisionVertex> vertices;
    std::vector<CollisionFace> faces;
    if (!io::readBytes(stream, vertices)) return refuseCollisionBlock(kSimpleMeshName, "the vertex array is cut short");
    if (!io::readBytes(stream, faces)) return refuseCollisionBlock(kSimpleMeshName, "the face array is cut short");
    // A NaN would fail both comparisons in growBox and leave its vertex outside the box, while an
    // infinity would stretch the box without end.
    for (size_t i = 0; i < vertices.size(); ++i) {
        const float position[3] = {vertices[i].x, vertices[i].y, vertices[i].z};
        if (!allFinite(position, 3))
            return refuseCollisionBlock(kSimpleMeshName, "vertex " + std::to_string(i) + " is not a finite position");
    }
    for (size_t i = 0; i < faces.size(); ++i)
        for (uint16_t corner : faces[i].corner)
            if (corner >= vertices.size())
                return refuseCollisionBlock(kSimpleMeshName, "face " + std::to_string(i) + " has corner " +
                                                                 std::to_string(corner) + " beyond the " +
                                                                 std::to_string(vertices.size()) + " vertices");
    Bsp tree;
    if (!tree.load(stream)) return refuseCollisionBlock(kSimpleMeshName, "its tree is damaged");
    // The tree brings its own corner indexes, signed and separate from those in the face array,
    // and the query uses them on mVertices without a test. They are therefore checked here against
    // the vertices of the same block.
    for (uint32_t i = 0; i < tree.getFaceCount(); ++i)
        for (int32_t corner : tree.getFaces()[i].vertex)
            if (corner < 0 || static_cast<size_t>(corner) >= vertices.size())
                return refuseCollisionBlock(kSimpleMeshName, "tree face " + std::to_string(i) + " has corner " +
                                                                 std::to_string(corner) + " beyond the " +
                                                                 std::to_string(vertices.size()) + " vertices");

    // From here on nothing can be refused, so vertices, faces and tree change together and keep
    // matching each other.
    mVertices.swap(vertices);
    mFaces.swap(faces);
    mTree.swap(tree);
    // The box starts at the origin, not at the first vertex: vertices with x from 5 to 8 give a
    // range of 0 to 8. A mesh built in memory starts from the same zero box.
    mBoundingBox.min = Vec3(0, 0, 0);
    mBoundingBox.max = Vec3(0, 0, 0);
    for (const CollisionVertex& v : mVertices) growBox(mBoundingBox, v.getPosition());
    mBoundingBox.radiusOutOfDate = true;
    return true;
}

bool SimpleCollisionMesh::save(io::IStream* stream) {
    bool whole = io::safeWrite(stream, kVersion);
    // The write stands to the left of the &&, so the later parts are still written after an
    // earlier one has failed; the result is true only if all of them succeeded.
    whole = io::writeBytes(stream, mVertices) && whole;
    whole = io::writeBytes(stream, mFaces) && whole;
    return mTree.save(stream) && whole;
}

// ---- Building --------------------------------------------------------------------------------------

void SimpleCollisionMesh::addVertex(const Vec3& position) {
    CollisionVertex v;
    v.setPosition(position);
    mVertices.push_back(v);
    growBox(mBoundingBox, position);
}

// The casts keep the low 16 bits, so an index of 65537 is stored as 1. Vertices may be added after
// the faces that use them, since corners are not looked at until endCreation.
void SimpleCollisionMesh::addFace(int a, int b, int c, unsigned short material) {
    CollisionFace f;
    f.corner[0] = static_cast<uint16_t>(a);
    f.corner[1] = static_cast<uint16_t>(b);
    f.corner[2] = static_cast<uint16_t>(c);
    f.material = material;
    mFaces.push_back(f);
}

void SimpleCollisionMesh::endCreation() {
    giveVerticesMaterial();
    buildBsp();
}

void SimpleCollisionMesh::giveVerticesMaterial() {
    streamDebug() << "NumVertices " << mVertices.size();
    streamDebug() << "Numfaces " << mFaces.size();
    // A vertex shared by several faces ends with the material of the last one in face order: with
    // material 3 on face 0 and 7 on face 1, their common corner holds 7. Corners beyond the
    // vertices are passed over.
    for (const CollisionFace& f : mFaces)
        for (uint16_t corner : f.corner)
            if (corner < mVertices.size()) mVertices[corner].material = f.material;
}

void SimpleCollisionMesh::buildBsp() {
    std::vector<BspNode::Face> treeFaces(mFaces.size());
    for (size_t i = 0; i < mFaces.size(); ++i) {
        for (int k = 0; k < 3; ++k) treeFaces[i].vertex[k] = mFaces[i].corner[k];
        treeFaces[i].material = mFaces[i].material;
    }
    mTree.addFaces(mVertices, treeFaces);
    // A mesh whose box diagonal is under 0.001 is not split. The faces have already been handed to
    // the tree by then.
    if ((mBoundingBox.max - mBoundingBox.min).getMagnitude() < 0.001f) {
        streamError() << "Bounding box is zero for collisionmesh";
        return;
    }
    splitBspBySchedule(mTree, mVertices, mBoundingBox);
}

// ---- Query -----------------------------------------------------------------------------------------

bool SimpleCollisionMesh::getDistanceToGeometry(bool twoSided, const Mat4& transform, const Vec3& position,
                                                const Vec3& movement, Vec3& hitNormal, Vec3& hitPoint, float&,
                                                float& planeDistance, float& travelValue, int* material) const {
    // The segment goes to the mesh instead of the mesh to the segment, so vertices, box and tree
    // can stay as stored. The rigid part is undone first and the scale second; the way back at the
    // end runs in the opposite order.
    Vec3 start = pointIntoRigid(transform, position);
    Vec3 move = rotateIntoRigid(transform, movement);
    if (g_scaled) {
        start = byComponents(start, g_scale, true);
        move = byComponents(move, g_scale, true);
    }
    const Vec3 end = start + move;
    if (segmentMissesBox(mBoundingBox, start, end)) return false;

    gSimpleMeshCandidates.clear();
    mTree.getCollidingFaces(gSimpleMeshCandidates, start, end);
    // From here on travelValue is overwritten even if nothing is hit, while the normal, point,
    // plane distance and material are left alone on a miss.
    travelValue = 1e9f;
    bool found = false;
    Vec3 keptPoint(0, 0, 0), keptNormal(0, 0, 0);
    int32_t keptMaterial = 0;
    for (const BspNode::Face* face : gSimpleMeshCandidates) {
        // The material is read as well as written: passing 0 makes the query skip faces of
        // material 90. A hit replaces that 0, so a caller reusing the variable has to set it
        // again.
        if (material != nullptr && *material == 0 && face->material == kIgnoredWithZeroMaterial) continue;
        Vec3 point;
        float depth = 0, along = 0;
        if (!checkFaceAndEdgeCollision(mVertices[size_t(face->vertex[0])].getPosition(),
                                       mVertices[size_t(face->vertex[1])].getPosition(),
                                       mVertices[size_t(face->vertex[2])].getPosition(), face->normal, start, end,
                                       point, depth, along, twoSided))
            continue;
        found = true;
        // Being strict, the comparison keeps the first of two faces hit at the same distance, in
        // the order the tree lists them.
        if (along < travelValue) {
            travelValue = along;
            planeDistance = depth;
            keptPoint = point;
            keptNormal = face->normal;
            keptMaterial = face->material;
        }
    }
    if (!found) return false;
    if (g_scaled) {
        keptPoint = byComponents(keptPoint, g_scale, false);
        keptNormal = byComponents(keptNormal, g_scale, false);
    }
    hitNormal = rotateOutOfRigid(transform, keptNormal);
    hitPoint = pointOutOfRigid(transform, keptPoint);
    if (material != nullptr) *material = keptMaterial;
    return true;
}

}  // namespace vosk::zarn::geom
