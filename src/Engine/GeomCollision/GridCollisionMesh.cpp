/*
 * Tests a movement against triangles sorted into two levels of grid on x and z: top cells list
 * leaves, and leaf cells list triangles. getDistanceToGeometry clips the movement to the top
 * rectangle, walks the crossed cells with SupercoverWalk and asks the listed leaves in turn;
 * checkCollisions clips and walks again inside a leaf until a triangle is accepted. These queries
 * index the arrays without bounds checks, so load fills a separate Data, runs checkGrid on it and
 * swaps it in only when it passes. save writes the fields in the order load reads them.
 */
#include "Engine/GeomCollision/GridCollisionMesh.h"

#include <cmath>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Geom/Module/CollisionPrimitives.h"
#include "Engine/GeomCollision/CollisionBlocks.h"
#include "Engine/Io/Stream.h"
#include "Engine/Io/StreamUtil.h"
#include "Engine/Math/MathUtils.h"
#include "Engine/Math/RigidTransform.h"

namespace vosk::zarn::geom {

namespace {

constexpr const char* kGridMeshName = "GridCollisionMesh";
// Ends both the leaf lists and the 16-bit triangle lists, so index 65535 cannot appear in either;
// triangles from there on need the 32-bit lists.
constexpr uint16_t kLeafListEnd = 0xFFFF;
constexpr uint32_t kTriangleListEnd32 = 0xFFFFFFFFu;
// A leaf record holds at least its rectangle, factor, size, flag and three block counts.
constexpr uint64_t kLeafRecordMinimum = 8 + 8 + 4 + 4 + 1 + 3 * 4;

// The limit is 0.05 squared, and y does not count. A movement of (0.03, -5, 0.03) gives 0.0018 and
// is handled as vertical, while a steep fall that drifts by 0.1 is horizontal.
bool isHorizontal(const Vec3& movement) { return movement.x * movement.x + movement.z * movement.z > 0.0025f; }

// The cell of a coordinate already scaled to cells, truncated toward zero; false when it is not a
// number inside the range of int.
bool cellOf(float scaled, int64_t& cell) {
    // Written as a negated range test because NaN fails both comparisons and so ends up refused;
    // converting a float outside the target's range would be undefined.
    if (!(scaled > -2147483648.0f && scaled < 2147483648.0f)) return false;
    // Truncation sends -0.5 to cell 0, so a point less than one cell below the corner still lands
    // in the first cell.
    cell = static_cast<int64_t>(scaled);
    return true;
}

// The Cohen-Sutherland clipper on x and z; y is never changed.
class CohenSutherland {
public:
    CohenSutherland(float minX, float maxX, float minZ, float maxZ)
        : mMinX(minX), mMaxX(maxX), mMinZ(minZ), mMaxZ(maxZ) {}

    // One bit for each side: 1 above maxZ, 8 below minZ, 4 above maxX, 2 below minX. A point
    // beyond both maxima gets 5, and a point on a border counts as inside with 0.
    int compOutCode(float x, float z) const {
        int code = z > mMaxZ ? 1 : (z < mMinZ ? 8 : 0);
        code += x > mMaxX ? 4 : (x < mMinX ? 2 : 0);
        return code;
    }

    bool clipStartEnd(Vec3& start, Vec3& end) const {
        int codeStart = compOutCode(start.x, start.z);
        int codeEnd = compOutCode(end.x, end.z);
        // Each round puts one end on a border; values that are not numbers could keep it going.
        for (int round = 0; round < 16; ++round) {
            if ((codeStart | codeEnd) == 0) return true;
            // A shared bit puts both ends beyond the same border, so nothing between them can
            // reach the rectangle.
            if ((codeStart & codeEnd) != 0) return false;
            const int code = codeStart != 0 ? codeStart : codeEnd;
            float x, z;
            if (code & 1 || code & 8) {
                z = code & 1 ? mMaxZ : mMinZ;
                // The divisor is not zero for ordinary numbers: the codes share no bit here, so
                // the other end is not beyond this z border and the two z values differ. The same
                // holds for x in the other branch.
                x = start.x + (z - start.z) * (end.x - start.x) / (end.z - start.z);
            } else {
                x = code & 4 ? mMaxX : mMinX;
                // With x from 0 to 10, a start at (-5, 5) and an end at (5, 5), the start has code
                // 2 and moves to (0, 5).
                z = start.z + (x - start.x) * (end.z - start.z) / (end.x - start.x);
            }
            // Equal non-zero codes have already returned above, so this comparison tells for
            // certain which end was picked.
            if (code == codeStart) {
                start.x = x;
                start.z = z;
                codeStart = compOutCode(x, z);
            } else {
                end.x = x;
                end.z = z;
                codeEnd = compOutCode(x, z);
            }
        }
        // Running out of rounds counts as a miss.
        return false;
    }

    // Replaces pos and dir by the part inside the rectangle, and leaves both untouched on a miss.
    // Since y is not clipped along, the new pos is off the original line in height; walkEnds reads
    // only x and z from it.
    bool clipPosDir(Vec3& pos, Vec3& dir) const {
        Vec3 start = pos, end = pos + dir;
        if (!clipStartEnd(start, end)) return false;
        pos = start;
        dir = end - start;
        return true;
    }

private:
    float mMinX, mMaxX, mMinZ, mMaxZ;
};

// The cells where a movement starts and ends over a grid whose corner is (minX, minZ), scale
// cells a unit: clipped to the rectangle when the movement is horizontal, else only the start's.
bool walkEnds(const CohenSutherland& rect, float minX, float minZ, float scale, const Vec3& start, const Vec3& movement,
              int64_t cells[4]) {
    // Works on copies, because the callers go on testing triangles with the full movement.
    Vec3 from = start, along = movement;
    const bool horizontal = isHorizontal(movement);
    if (horizontal && !rect.clipPosDir(from, along)) return false;
    // With 10 cells over 20 units the scale is 0.5: a start at 5 moving by 8 gives cells 2 and 6.
    // A point clipped to the far border at 20 gives cell 10, one past the last, which the callers
    // skip.
    if (!cellOf((from.x - minX) * scale, cells[0]) || !cellOf((from.z - minZ) * scale, cells[1])) return false;
    if (!horizontal) {
        // A vertical movement is not clipped, so its cell may lie outside the grid; the callers'
        // range test deals with that.
        cells[2] = cells[0];
        cells[3] = cells[1];
        return true;
    }
    return cellOf((from.x + along.x - minX) * scale, cells[2]) && cellOf((from.z + along.z - minZ) * scale, cells[3]);
}

// ---- Checks of a loaded block ------------------------------------------------------------------------

// Every start lies in the list array with an end mark at or after it; every other entry is an index
// below `limit`. Empty when sound, else the reason.
template <class T>
std::string checkCellLists(const std::vector<uint32_t>& starts, const std::vector<T>& lists, T endMark, uint64_t limit,
                           const char* what) {
    // Only the last end mark matters, since a list that starts at or before it must stop there at
    // the latest. For {3, end, 5} it is 1: start 0 is a list of one, start 1 an empty list, and
    // start 2 is refused because its reader would run off the array. An empty array leaves -1,
    // which refuses every start.
    int64_t lastEnd = -1;
    for (size_t i = 0; i < lists.size(); ++i) {
        if (lists[i] == endMark)
            lastEnd = int64_t(i);
        else if (lists[i] >= limit)
            return std::string(what) + " entry " + std::to_string(lists[i]) + " is not below " + std::to_string(limit);
    }
    for (size_t i = 0; i < starts.size(); ++i)
        if (int64_t(starts[i]) > lastEnd)
            return std::string(what) + " of cell " + std::to_string(i) + " starts at " + std::to_string(starts[i]) +
                   " without an end in its array";
    return {};
}

// Covers the indexes that the queries follow from triangle to vertex or normal; an empty index
// array passes.
template <class T>
std::string checkIndexes(const std::vector<uint32_t>& indexes, const std::vector<T>& into, const char* what) {
    for (uint32_t index : indexes)
        if (index >= into.size())
            return std::string(what) + " index " + std::to_string(index) + " is not below " +
                   std::to_string(into.size());
    return {};
}

std::string checkFiniteVectors(const std::vector<Vec3>& vectors, const char* what) {
    for (size_t i = 0; i < vectors.size(); ++i) {
        const float v[3] = {vectors[i].x, vectors[i].y, vectors[i].z};
        if (!allFinite(v, 3)) return std::string(what) + " " + std::to_string(i) + " is not a finite vector";
    }
    return {};
}

// The rectangle's extents are finite, the x extent positive, and scale cells a unit put it within
// one cell of the grid's size (so a walk over it is bounded by the grid).
std::string checkRectangle(const float low[2], const float high[2], float scale, uint32_t size, bool positive,
                           const char* what) {
    // The maxima need no finite test of their own: with a finite minimum, an infinite or NaN
    // maximum makes the extent infinite or NaN as well.
    const float extentX = high[0] - low[0], extentZ = high[1] - low[1];
    if (!std::isfinite(low[0]) || !std::isfinite(low[1]) || !std::isfinite(extentX) || !std::isfinite(extentZ) ||
        extentZ < 0.0f || extentX < 0.0f || (positive && extentX <= 0.0f))
        return std::string(what) + " has no finite rectangle of positive width";
    if (!std::isfinite(scale) || !(scale > 0.0f)) return std::string(what) + " has no positive finite cell factor";
    // Computed in double so that a large extent times a large factor cannot overflow to infinity
    // as a float product could. The extra cell leaves room for rounding: for size 10 and factor
    // 0.5, an extent of 22 passes and 22.5 does not.
    if (double(extentX) * scale > double(size) + 1.0 || double(extentZ) * scale > double(size) + 1.0)
        return std::string(what) + " covers more cells than its grid of " + std::to_string(size);
    return {};
}

std::string checkGrid(const GridCollisionMesh::Data& d) {
    // The same formula as in getDistanceToGeometry, so what is checked is what the query uses. A
    // width of zero is refused by the call below, and a grid size of 0 gives factor 0, which is
    // refused too.
    const float scale = float(d.m_gridSize) / (d.m_gridMax[0] - d.m_gridMin[0]);
    std::string why = checkRectangle(d.m_gridMin, d.m_gridMax, scale, d.m_gridSize, true, "the top grid");
    if (!why.empty()) return why;
    // Widened before multiplying: in 32 bits 65536 x 65536 would wrap to 0 and agree with an empty
    // array.
    if (d.m_cellStart.size() != uint64_t(d.m_gridSize) * d.m_gridSize)
        return "the top grid has " + std::to_string(d.m_cellStart.size()) + " cell starts for " +
               std::to_string(d.m_gridSize) + " x " + std::to_string(d.m_gridSize) + " cells";
    why = checkCellLists<uint16_t>(d.m_cellStart, d.m_cellLeaves, kLeafListEnd, d.m_leaves.size(), "leaf list");
    if (!why.empty()) return why;
    const size_t triangles = d.m_faceNormals.size();
    // Vertices and normals are indexed by three entries for each triangle, materials and face
    // normals by one; the face normals set the triangle count.
    if (d.m_triangleVertices.size() != 3 * triangles || d.m_triangleNormals.size() != 3 * triangles ||
        d.m_materials.size() != triangles)
        return "the per-triangle arrays disagree in length";
    why = checkIndexes(d.m_triangleVertices, d.m_vertices, "vertex");
    if (why.empty()) why = checkIndexes(d.m_triangleNormals, d.m_normals, "normal");
    if (why.empty()) why = checkFiniteVectors(d.m_vertices, "vertex");
    if (why.empty()) why = checkFiniteVectors(d.m_normals, "normal");
    if (why.empty()) why = checkFiniteVectors(d.m_faceNormals, "face normal");
    if (!why.empty()) return why;
    for (size_t i = 0; i < d.m_leaves.size(); ++i) {
        const GridCollisionLeaf& leaf = d.m_leaves[i];
        const std::string name = "leaf " + std::to_string(i);
        // A leaf may have zero width, unlike the top grid, because its cell factor is stored and
        // not divided out of the width.
        why = checkRectangle(leaf.m_min, leaf.m_max, leaf.m_cellsPerUnit, leaf.m_gridSize, false, name.c_str());
        if (!why.empty()) return why;
        if (leaf.m_cellStart.size() != uint64_t(leaf.m_gridSize) * leaf.m_gridSize)
            return name + " has " + std::to_string(leaf.m_cellStart.size()) + " cell starts for " +
                   std::to_string(leaf.m_gridSize) + " x " + std::to_string(leaf.m_gridSize) + " cells";
        // Only the list array that checkCollisions will read is checked. The choice must stay the
        // same in both places: exactly 1 means 16-bit lists, any other value 32-bit ones.
        why = leaf.m_shortLists == 1
                  ? checkCellLists<uint16_t>(leaf.m_cellStart, leaf.m_cellTriangles16, kLeafListEnd, triangles,
                                             (name + " triangle list").c_str())
                  : checkCellLists<uint32_t>(leaf.m_cellStart, leaf.m_cellTriangles32, kTriangleListEnd32, triangles,
                                             (name + " triangle list").c_str());
        if (!why.empty()) return why;
    }
    return {};
}

bool readPair(io::IStream* stream, float pair[2]) {
    return io::safeRead(stream, pair[0]) && io::safeRead(stream, pair[1]);
}
bool writePair(io::IStream* stream, const float pair[2]) {
    return io::safeWrite(stream, pair[0]) && io::safeWrite(stream, pair[1]);
}

}  // namespace

// ---- Walk and ray test ---------------------------------------------------------------------------

SupercoverWalk::SupercoverWalk(int64_t x0, int64_t z0, int64_t x1, int64_t z1) : mX(x0), mZ(z0) {
    const int64_t dx = x1 - x0, dz = z1 - z0;
    mStepX = dx < 0 ? -1 : 1;
    mStepZ = dz < 0 ? -1 : 1;
    mSpanX = dx < 0 ? -dx : dx;
    mSpanZ = dz < 0 ? -dz : dz;
    mXMain = 2 * mSpanZ < 2 * mSpanX;
    // Half of the full 2 * span, which places the line in the middle of the start cell.
    mError = mPrevious = mXMain ? mSpanX : mSpanZ;
    mStepsLeft = mXMain ? mSpanX : mSpanZ;
    // Queued ahead of any step, so a walk of zero length still yields its one cell.
    queue(x0, z0);
}

// Hands out queued cells and takes a step when the queue is used up. From (0,0) to (2,1) x leads
// and the error starts at 2: step one raises it to 4, not above 4, and yields (1,0); step two
// reaches 6, moves z, drops to 2 and yields (1,1) and then (2,1).
bool SupercoverWalk::next(int64_t& x, int64_t& z) {
    if (mQueuedNext == mQueuedCount) {
        if (mStepsLeft == 0) return false;
        --mStepsLeft;
        mQueuedCount = mQueuedNext = 0;
        // The main axis is a's, the other b's; both branches are the same with the roles swapped.
        int64_t& a = mXMain ? mX : mZ;
        int64_t& b = mXMain ? mZ : mX;
        const int64_t stepA = mXMain ? mStepX : mStepZ, stepB = mXMain ? mStepZ : mStepX;
        const int64_t spanA = mXMain ? mSpanX : mSpanZ, spanB = mXMain ? mSpanZ : mSpanX;
        // Swaps the pair back to x and z order, since a is z when z leads.
        auto queueAB = [&](int64_t cellA, int64_t cellB) { mXMain ? queue(cellA, cellB) : queue(cellB, cellA); };
        a += stepA;
        mError += 2 * spanB;
        // Above this limit the line has left the current row of the minor axis, so b moves as well
        // and the cell cut between the old and the new one has to be found.
        if (mError > 2 * spanA) {
            b += stepB;
            mError -= 2 * spanA;
            // The side cells of the step across; both at a corner crossing. For the x-main walk
            // (x, z - sz) comes first, for the z-main walk (x - sx, z): the cell beside the main axis.
            if (mError + mPrevious < 2 * spanA) {
                queueAB(a, b - stepB);
            } else if (mError + mPrevious > 2 * spanA) {
                queueAB(a - stepA, b);
            } else {
                // From (0,0) to (1,1) the old and new errors are both 1 and add up to exactly 2,
                // so the line meets the corner: (0,1) and (1,0) come before (1,1).
                queueAB(a, b - stepB);
                queueAB(a - stepA, b);
            }
        }
        queueAB(a, b);
        mPrevious = mError;
    }
    x = mQueued[mQueuedNext][0];
    z = mQueued[mQueuedNext][1];
    ++mQueuedNext;
    return true;
}

// The Moller-Trumbore test. On success u and v are the weights of p1 and p2, and p0 has the rest,
// 1 - u - v. The outputs may already be written when it returns false.
bool intersectRayTriangle(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& origin, const Vec3& direction,
                          float& t, float& u, float& v) {
    const Vec3 e1 = p1 - p0, e2 = p2 - p0;
    const Vec3 h = crossProduct(direction, e2);
    const float det = e1.dot(h);
    // The direction is parallel to the triangle or nearly so, and dividing by det would blow up.
    // The limit is absolute, so tiny triangles end here too: edges of 0.002 and a unit direction
    // give at most 0.000004.
    if (det > -0.00001f && det < 0.00001f) return false;
    const float f = 1.0f / det;
    const Vec3 s = origin - p0;
    u = f * s.dot(h);
    if (u < 0.0f || u > 1.0f) return false;
    const Vec3 q = crossProduct(s, e1);
    v = f * direction.dot(q);
    if (v < 0.0f || u + v > 1.0f) return false;
    // The sign of t is not tested, so a triangle behind the origin also counts; checkCollisions
    // uses only u and v.
    t = f * e2.dot(q);
    return true;
}

// ---- Mesh --------------------------------------------------------------------------------------------

IBase* GridCollisionMesh::create(uint32_t iid, IBase* outer) { return createInstanceOf<GridCollisionMesh>(iid, outer); }

IBase* GridCollisionMesh::queryInterface(uint32_t iid) const {
    auto* self = const_cast<GridCollisionMesh*>(this);
    // IBase is answered through the IGridCollisionMesh side, so each request for it gets the same
    // pointer.
    if (iid == IID_IBase || iid == IID_IVectorCollider || iid == IID_IGridCollisionMesh)
        return static_cast<IGridCollisionMesh*>(self);
    if (iid == io::IID_IStreamPersist) return static_cast<io::IStreamPersist*>(self);
    return nullptr;
}

// Any refusal returns before the swap at the end, so the mesh keeps the data it had; the stream is
// left wherever reading stopped.
bool GridCollisionMesh::load(io::IStream* stream) {
    uint32_t version = 0;
    if (!io::safeRead(stream, version)) return refuseCollisionBlock(kGridMeshName, "the block ends before its version");
    if (version != kVersion) return refuseCollisionBlockVersion(kGridMeshName, version, "2");
    Data d;
    if (!readPair(stream, d.m_gridMin) || !readPair(stream, d.m_gridMax) || !io::safeRead(stream, d.m_gridSize))
        return refuseCollisionBlock(kGridMeshName, "the block ends in its grid");
    if (!io::readBytes(stream, d.m_cellStart) || !io::readBytes(stream, d.m_cellLeaves) ||
        !io::readBytes(stream, d.m_vertices) || !io::readBytes(stream, d.m_triangleVertices) ||
        !io::readBytes(stream, d.m_normals) || !io::readBytes(stream, d.m_triangleNormals) ||
        !io::readBytes(stream, d.m_materials) || !io::readBytes(stream, d.m_faceNormals))
        return refuseCollisionBlock(kGridMeshName, "an array is cut short");
    uint32_t leafCount = 0;
    if (!io::safeRead(stream, leafCount))
        return refuseCollisionBlock(kGridMeshName, "the block ends before its leaves");
    // Checked before the resize, so that a damaged count cannot demand a huge allocation. A record
    // takes at least 37 bytes, so 100 leaves need 3700 remaining; the constant is 64-bit, which
    // keeps the product from wrapping.
    if (leafCount * kLeafRecordMinimum > stream->getAvailableBytes())
        return refuseCollisionBlock(kGridMeshName, "leaf count " + std::to_string(leafCount) + " beyond the block");
    d.m_leaves.resize(leafCount);
    for (uint32_t i = 0; i < leafCount; ++i) {
        GridCollisionLeaf& leaf = d.m_leaves[i];
        if (!readPair(stream, leaf.m_min) || !readPair(stream, leaf.m_max) ||
            !io::safeRead(stream, leaf.m_cellsPerUnit) || !io::safeRead(stream, leaf.m_gridSize) ||
            !io::safeRead(stream, leaf.m_shortLists) || !io::readBytes(stream, leaf.m_cellStart) ||
            !io::readBytes(stream, leaf.m_cellTriangles16) || !io::readBytes(stream, leaf.m_cellTriangles32))
            return refuseCollisionBlock(kGridMeshName, "leaf " + std::to_string(i) + " is cut short");
    }
    // Must come after the last leaf is read, because the top lists are checked against the number
    // of leaves.
    const std::string why = checkGrid(d);
    if (!why.empty()) return refuseCollisionBlock(kGridMeshName, why);
    // The former data moves into d and is freed on return.
    std::swap(m_data, d);
    return true;
}

bool GridCollisionMesh::save(io::IStream* stream) {
    const Data& d = m_data;
    bool whole = io::safeWrite(stream, kVersion) && writePair(stream, d.m_gridMin) && writePair(stream, d.m_gridMax) &&
                 io::safeWrite(stream, d.m_gridSize);
    // The write stands left of the && so that it runs even after an earlier failure; the result
    // still remembers that failure, and it is reported once at the end.
    whole = io::writeBytes(stream, d.m_cellStart) && whole;
    whole = io::writeBytes(stream, d.m_cellLeaves) && whole;
    whole = io::writeBytes(stream, d.m_vertices) && whole;
    whole = io::writeBytes(stream, d.m_triangleVertices) && whole;
    whole = io::writeBytes(stream, d.m_normals) && whole;
    whole = io::writeBytes(stream, d.m_triangleNormals) && whole;
    whole = io::writeBytes(stream, d.m_materials) && whole;
    whole = io::writeBytes(stream, d.m_faceNormals) && whole;
    whole = io::safeWrite(stream, static_cast<uint32_t>(d.m_leaves.size())) && whole;
    for (const GridCollisionLeaf& leaf : d.m_leaves) {
        // Inside this chain the first failed write skips the rest of the leaf's fixed fields, but
        // the three arrays after it are still attempted.
        whole = writePair(stream, leaf.m_min) && writePair(stream, leaf.m_max) &&
                io::safeWrite(stream, leaf.m_cellsPerUnit) && io::safeWrite(stream, leaf.m_gridSize) &&
                io::safeWrite(stream, leaf.m_shortLists) && whole;
        whole = io::writeBytes(stream, leaf.m_cellStart) && whole;
        whole = io::writeBytes(stream, leaf.m_cellTriangles16) && whole;
        whole = io::writeBytes(stream, leaf.m_cellTriangles32) && whole;
    }
    if (!whole) io::reportShortTransfer(__LINE__, "bytesWritten == size");
    return whole;
}

// The triangle must be below the triangle count, which is not checked here. A mesh without normals
// gives three zero vectors and a debug message.
void GridCollisionMesh::getTriangleNormals(int triangle, Vec3 normals[3]) const {
    if (m_data.m_normals.empty()) {
        Debug::constdebug(DTAssert, "Engine/GeomCollision/GridCollisionMesh", __LINE__, "m_normals.size() > 0");
        for (int k = 0; k < 3; ++k) normals[k] = Vec3(0, 0, 0);
        return;
    }
    // Triangle 4 uses entries 12, 13 and 14, in the same corner order as its vertices.
    for (int k = 0; k < 3; ++k) normals[k] = m_data.m_normals[m_data.m_triangleNormals[3 * size_t(triangle) + k]];
}

bool GridCollisionMesh::getDistanceToGeometry(bool, const Mat4& transform, const Vec3& position, const Vec3& movement,
                                              Vec3& hitNormal, Vec3& hitPoint, float& normalMovement,
                                              float& planeDistance, float& travelValue, int* material) const {
    const Data& d = m_data;
    const Vec3 translation = rigidTranslation(transform);
    // The transform takes part only through this translation: the position is moved into mesh
    // space, while movement and hitNormal pass through unrotated.
    const Vec3 start = position - translation;
    const float scale = float(d.m_gridSize) / (d.m_gridMax[0] - d.m_gridMin[0]);
    const CohenSutherland rect(d.m_gridMin[0], d.m_gridMax[0], d.m_gridMin[1], d.m_gridMax[1]);
    int64_t ends[4];
    if (!walkEnds(rect, d.m_gridMin[0], d.m_gridMin[1], scale, start, movement, ends)) return false;
    const int64_t size = d.m_gridSize;
    SupercoverWalk walk(ends[0], ends[1], ends[2], ends[3]);
    int64_t x, z;
    while (walk.next(x, z)) {
        // Skips the cell and does not stop, because a walk can touch cells beyond the border and
        // come back in.
        if (x < 0 || x >= size || z < 0 || z >= size) continue;
        // x is the slow index: with size 10, cell (2, 6) reads start 26. checkCellLists has made
        // sure that an end mark follows.
        for (size_t at = d.m_cellStart[size_t(x * size + z)]; d.m_cellLeaves[at] != kLeafListEnd; ++at) {
            // Gets the whole movement and not the clipped one, so the leaf's results refer to the
            // caller's movement. The first leaf to report a hit decides, and a leaf listed in
            // several crossed cells may be asked again.
            if (d.m_leaves[d.m_cellLeaves[at]].checkCollisions(*this, start, movement, hitNormal, hitPoint,
                                                               normalMovement, planeDistance, travelValue, material)) {
                // Back from mesh space; the distances and the normal do not depend on the
                // translation.
                hitPoint += translation;
                return true;
            }
        }
    }
    return false;
}

bool GridCollisionLeaf::checkCollisions(const GridCollisionMesh& mesh, const Vec3& start, const Vec3& movement,
                                        Vec3& hitNormal, Vec3& hitPoint, float& normalMovement, float& planeDistance,
                                        float& travelValue, int* material) const {
    // walkEnds does not clip a vertical movement, so the rectangle is tested here. The upper
    // borders are excluded, so a start on the border shared by two neighbouring leaves belongs to
    // one of them.
    if (!isHorizontal(movement) &&
        !(m_min[0] <= start.x && start.x < m_max[0] && m_min[1] <= start.z && start.z < m_max[1]))
        return false;
    const CohenSutherland rect(m_min[0], m_max[0], m_min[1], m_max[1]);
    int64_t ends[4];
    if (!walkEnds(rect, m_min[0], m_min[1], m_cellsPerUnit, start, movement, ends)) return false;
    const GridCollisionMesh::Data& d = mesh.data();
    const Vec3 end = start + movement;
    const int64_t size = m_gridSize;
    const bool shortLists = m_shortLists == 1;

    SupercoverWalk walk(ends[0], ends[1], ends[2], ends[3]);
    int64_t x, z;
    while (walk.next(x, z)) {
        if (x < 0 || x >= size || z < 0 || z >= size) continue;
        // The loop has no bound of its own and relies on the end mark that checkGrid demanded for
        // each start.
        for (size_t at = m_cellStart[size_t(x * size + z)];; ++at) {
            const uint32_t i = shortLists ? m_cellTriangles16[at] : m_cellTriangles32[at];
            // The mark has to match the width of the list: in a 32-bit list 65535 is an ordinary
            // triangle index.
            if (shortLists ? i == kLeafListEnd : i == kTriangleListEnd32) break;
            const Vec3& a = d.m_vertices[d.m_triangleVertices[3 * size_t(i)]];
            const Vec3& b = d.m_vertices[d.m_triangleVertices[3 * size_t(i) + 1]];
            const Vec3& c = d.m_vertices[d.m_triangleVertices[3 * size_t(i) + 2]];
            // Written before the test, so rejected triangles change it too; the outputs mean
            // something only when true is returned.
            hitNormal = d.m_faceNormals[i];
            if (!checkFaceAndEdgeCollision(a, b, c, hitNormal, start, end, hitPoint, planeDistance, travelValue, false))
                continue;
            float t = 0, u = 0, v = 0;
            // When this finds no crossing inside the triangle, the face normal set above stands.
            if (mesh.usesPhongInterpolation() &&
                intersectRayTriangle(a, b, c, start, normalisedByEngineRule(movement), t, u, v)) {
                Vec3 normals[3];
                mesh.getTriangleNormals(int(i), normals);
                // The weights add up to 1: with u and v at 0.25 corner a counts for half, and at u
                // = 1 the normal is that of b alone. The blend of unit vectors is generally
                // shorter than 1, hence the normalising.
                const float w = 1.0f - u - v;
                hitNormal = normalisedByEngineRule(Vec3(w * normals[0].x + u * normals[1].x + v * normals[2].x,
                                                        w * normals[0].y + u * normals[1].y + v * normals[2].y,
                                                        w * normals[0].z + u * normals[1].z + v * normals[2].z));
            }
            if (material != nullptr) *material = d.m_materials[i];
            // Taken after any blending, so it agrees with the normal handed back. The movement
            // keeps its length, and the value is negative when it runs against the normal.
            normalMovement = hitNormal.dot(movement);
            // The first accepted triangle in walk and list order wins; the rest are not searched
            // for a nearer one.
            return true;
        }
    }
    return false;
}

}  // namespace vosk::zarn::geom
