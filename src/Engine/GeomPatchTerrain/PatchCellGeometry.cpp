/*
 * Builds the triangle list of a terrain cell and shrinks it to the vertices it uses.
 * createPatchIndices fills the grid with plain quads, leaving out the last column or row where an
 * edge is stitched, and lays strips there instead; createPatchVertices must then run on the same
 * index list, because it rewrites grid numbers in place to positions in the vertex list. A
 * PatchCellGeometry holds one such pair, from init or from a stream, and books its size in the
 * memory registry until it is cleared.
 */
#include "Engine/GeomPatchTerrain/PatchCellGeometry.h"

#include <algorithm>

#include "Engine/Core/Debug.h"
#include "Engine/Core/MemoryInfoCenter.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/Io/Stream.h"
#include "Engine/Io/StreamUtil.h"

namespace vosk::zarn::geom {

namespace {

constexpr uint32_t kEdge = 16;
constexpr uint32_t kGridSide = 17;

// The far corner (16, 16) gives 16 + 17 * 16 = 288, the last of the 289 grid numbers.
uint16_t grid(uint32_t x, uint32_t z) { return static_cast<uint16_t>(x + kGridSide * z); }

struct GridPoint {
    uint32_t x, z;
};

// All callers pass the corners in the same turning sense in the x, z plane, as in (0,0), (0,1),
// (1,1). Swapping two corners would turn that triangle's face over.
void triangle(std::vector<uint16_t>& out, GridPoint a, GridPoint b, GridPoint c) {
    out.push_back(grid(a.x, a.z));
    out.push_back(grid(b.x, b.z));
    out.push_back(grid(c.x, c.z));
}

// The five triangles of a finer-neighbour strip between its two closing ones: the fan from the
// inner vertex `centre` over the edge vertices first..first + 4 steps.
template <class EdgePoint>
void edgeFan(std::vector<uint16_t>& out, GridPoint centre, EdgePoint edge, bool centreFirst) {
    // Four triangles over the five points edge(0) to edge(4).
    for (uint32_t m = 0; m < 4; ++m) {
        // Right-edge points advance along z and bottom-edge points along x, which turn opposite
        // ways about the inner vertex; swapping the first two corners keeps the facing the same.
        if (centreFirst)
            triangle(out, centre, edge(m), edge(m + 1));
        else
            triangle(out, edge(m), centre, edge(m + 1));
    }
}

}  // namespace

bool isPatchCellCode(int code) {
    return std::find(std::begin(kPatchCellCodes), std::end(kPatchCellCodes), code) != std::end(kPatchCellCodes);
}

void createQuad(std::vector<uint16_t>& out, uint32_t qx, uint32_t qz, uint32_t s) {
    const GridPoint k{qx * s, qz * s}, l{qx * s, qz * s + s}, m{qx * s + s, qz * s}, n{qx * s + s, qz * s + s};
    // The diagonal alternates like a chessboard: k to n on even squares, l to m on odd ones. Both
    // halves keep the same turning sense.
    if ((qx + qz) % 2 == 0) {
        triangle(out, k, l, n);
        triangle(out, n, m, k);
    } else {
        triangle(out, k, l, m);
        triangle(out, l, n, m);
    }
}

// Covers two quads with three triangles and skips the edge vertex at r1, so the edge matches a
// neighbour of twice the step. With s = 4 and k = 0 the edge runs straight from (16,0) to (16,8),
// and (16,4) is not used.
void createRightEdgeLower(std::vector<uint16_t>& out, uint32_t k, uint32_t s) {
    const uint32_t inner = kEdge - s, r0 = 2 * s * k, r1 = r0 + s, r2 = r0 + 2 * s;
    triangle(out, {inner, r0}, {inner, r1}, {kEdge, r0});
    triangle(out, {kEdge, r0}, {inner, r1}, {kEdge, r2});
    triangle(out, {inner, r1}, {inner, r2}, {kEdge, r2});
}

// Adds the half-step points of the finer neighbour. With s = 4 and k = 0 the edge points lie at z
// = 0, 2, 4, 6, 8, giving 1 + 4 + 1 = 6 triangles. The step must be at least 2, or h becomes 0;
// the code table has finer stitches from step 2 on.
void createRightEdgeHigher(std::vector<uint16_t>& out, uint32_t k, uint32_t s) {
    const uint32_t inner = kEdge - s, r0 = 2 * s * k, r1 = r0 + s, r2 = r0 + 2 * s, h = s / 2;
    auto edge = [&](uint32_t m) { return GridPoint{kEdge, r0 + m * h}; };
    triangle(out, {inner, r0}, {inner, r1}, edge(0));
    edgeFan(out, {inner, r1}, edge, false);
    triangle(out, {inner, r1}, {inner, r2}, edge(4));
}

// The right-edge strip with x and z exchanged, and the corner order changed to keep the facing.
void createBottomEdgeLower(std::vector<uint16_t>& out, uint32_t k, uint32_t s) {
    const uint32_t inner = kEdge - s, c0 = 2 * s * k, c1 = c0 + s, c2 = c0 + 2 * s;
    triangle(out, {c0, inner}, {c0, kEdge}, {c1, inner});
    triangle(out, {c2, kEdge}, {c1, inner}, {c0, kEdge});
    triangle(out, {c1, inner}, {c2, kEdge}, {c2, inner});
}

void createBottomEdgeHigher(std::vector<uint16_t>& out, uint32_t k, uint32_t s) {
    const uint32_t inner = kEdge - s, c0 = 2 * s * k, c1 = c0 + s, c2 = c0 + 2 * s, h = s / 2;
    auto edge = [&](uint32_t m) { return GridPoint{c0 + m * h, kEdge}; };
    triangle(out, {c0, inner}, edge(0), {c1, inner});
    edgeFan(out, {c1, inner}, edge, true);
    triangle(out, {c1, inner}, edge(4), {c2, inner});
}

uint32_t createPatchIndices(int code, std::vector<uint16_t>& out) {
    out.clear();
    if (!isPatchCellCode(code)) {
        Debug::constdebug(DTAssert, "Engine/GeomPatchTerrain/PatchCellGeometry", __LINE__, "0")
            << "Unknown code in PatchCellGeometry:" << code;
        return 0;
    }
    std::vector<uint16_t> buffer;
    // The largest list is that of code 0x100: 16 * 16 quads of 6 indexes, or 1536.
    buffer.reserve(kPatchCellMaxIndices);
    // The code check above must come first: it leaves only steps 1, 2, 4 and 8, so the division is
    // by neither zero nor a step that does not divide 16.
    const uint32_t s = (uint32_t(code) >> 8) & 0xF, n = kEdge / s;
    // Bits 0 and 2 concern the right edge, bits 1 and 3 the bottom. Code 0x206 means step 2, right
    // edge finer, bottom coarser: 7 * 7 quads give 294 indexes, the right strips 4 * 18 - 3 = 69
    // and the bottom strips 4 * 9 - 3 = 33, together 396.
    const bool right = (code & 0x5) != 0, bottom = (code & 0xA) != 0;
    const uint32_t rows = bottom ? n - 1 : n, columns = right ? n - 1 : n;
    for (uint32_t qz = 0; qz < rows; ++qz)
        for (uint32_t qx = 0; qx < columns; ++qx) createQuad(buffer, qx, qz, s);
    // Where both edges are stitched, the last fans of the two strips meet on the corner square's
    // diagonal: each strip leaves out its last triangle.
    const bool corner = right && bottom;
    if (right) {
        for (uint32_t k = 0; k < n / 2; ++k)
            (code & 0x1) != 0 ? createRightEdgeLower(buffer, k, s) : createRightEdgeHigher(buffer, k, s);
        // With step 4 this drops (12,12), (12,16), (16,16), the half of the corner square that the
        // bottom strip covers. It relies on the strip's closing triangle being the last one
        // appended.
        if (corner) buffer.resize(buffer.size() - 3);
    }
    if (bottom) {
        for (uint32_t k = 0; k < n / 2; ++k)
            (code & 0x2) != 0 ? createBottomEdgeLower(buffer, k, s) : createBottomEdgeHigher(buffer, k, s);
        if (corner) buffer.resize(buffer.size() - 3);
    }
    out.assign(buffer.begin(), buffer.end());
    return uint32_t(out.size());
}

// The first quad of code 0x100 has grid numbers 0, 17, 18, 18, 1, 0; they become 0, 1, 2, 2, 3, 0
// with vertices 0x0000, 0x0001, 0x0101, 0x0100. A second run on the same list would take those
// positions for grid numbers.
uint32_t createPatchVertices(std::vector<uint16_t>& indexes, std::vector<uint16_t>& out) {
    int32_t position[kGridSide * kGridSide];
    // -1 marks a grid vertex not met yet, as 0 is a valid position.
    std::fill(std::begin(position), std::end(position), -1);
    std::vector<uint16_t> vertices;
    for (uint16_t& index : indexes) {
        if (index >= kGridSide * kGridSide) continue;  // only grid numbers come from createPatchIndices
        if (position[index] < 0) {
            position[index] = int32_t(vertices.size());
            vertices.push_back(static_cast<uint16_t>((index % kGridSide) << 8 | index / kGridSide));
        }
        index = static_cast<uint16_t>(position[index]);
    }
    out = std::move(vertices);
    return uint32_t(out.size());
}

// ---- PatchCellGeometry ------------------------------------------------------------------------

PatchCellGeometry::~PatchCellGeometry() { clear(); }

void PatchCellGeometry::accountMemory(bool add) {
    // The text holds the code and both counts, so an entry is taken off under the same text only
    // while these members are unchanged since it was booked.
    const std::string text =
        formatString("Code: %i  Vertices: %i  Indices: %i", mCode, int(mVertices.size()), int(mIndexes.size()));
    const auto bytes = unsigned((mVertices.size() + mIndexes.size()) * 2);
    if (add)
        MemoryInfoCenter::registerMemory("PatchTerrain", "PatchCellGeometry", text, bytes);
    else
        MemoryInfoCenter::unregisterMemory("PatchTerrain", "PatchCellGeometry", text, bytes);
    mAccounted = add;
}

void PatchCellGeometry::clear() {
    // Comes before the members are emptied, because the booked text and size are worked out from
    // them.
    if (mAccounted) accountMemory(false);
    mCode = 0;
    mVertices.clear();
    mIndexes.clear();
}

void PatchCellGeometry::init(int code) {
    clear();
    mCode = code;
    // Every terrain builds the same 26 cells: they are made once and copied.
    struct Made {
        std::vector<uint16_t> indexes, vertices;
    };
    // Filled on the first call and shared by all instances afterwards; each instance gets its own
    // copy of the lists.
    static const std::vector<Made> made = [] {
        std::vector<Made> all(std::size(kPatchCellCodes));
        for (size_t i = 0; i < all.size(); ++i) {
            createPatchIndices(kPatchCellCodes[i], all[i].indexes);
            createPatchVertices(all[i].indexes, all[i].vertices);
        }
        return all;
    }();
    const auto* known = std::find(std::begin(kPatchCellCodes), std::end(kPatchCellCodes), code);
    if (known != std::end(kPatchCellCodes)) {
        const Made& cell = made[size_t(known - std::begin(kPatchCellCodes))];
        mIndexes = cell.indexes;
        mVertices = cell.vertices;
    } else {
        // For an unknown code both lists come out empty, yet the geometry keeps the code and is
        // booked with zero bytes.
        createPatchIndices(code, mIndexes);
        createPatchVertices(mIndexes, mVertices);
    }
    accountMemory(true);
}

bool PatchCellGeometry::write(io::IStream* stream) const {
    if (stream == nullptr) return false;
    bool whole = io::safeWrite(stream, uint32_t(mCode)) && io::safeWrite(stream, uint32_t(mVertices.size())) &&
                 io::safeWrite(stream, uint32_t(mIndexes.size()));
    // After a failed write, `whole` stays false and short-circuits the remaining writes.
    for (uint16_t v : mVertices) whole = whole && io::safeWrite(stream, v);
    for (uint16_t i : mIndexes) whole = whole && io::safeWrite(stream, i);
    return whole;
}

bool PatchCellGeometry::read(io::IStream* stream) {
    clear();
    if (stream == nullptr) return false;
    auto refuse = [](const std::string& why) {
        streamWarning() << "PatchCellGeometry: stream refused: " << why;
        return false;
    };
    uint32_t code = 0, vertexCount = 0, indexCount = 0;
    if (!io::safeRead(stream, code) || !io::safeRead(stream, vertexCount) || !io::safeRead(stream, indexCount))
        return refuse("the header is cut off");
    if (vertexCount > kPatchCellMaxVertices)
        return refuse(formatString("%u vertices, more than a cell's %u", vertexCount, kPatchCellMaxVertices));
    if (indexCount > kPatchCellMaxIndices || indexCount % 3 != 0)
        return refuse(
            formatString("%u indexes, not whole triangles within a cell's %u", indexCount, kPatchCellMaxIndices));
    // The lists are read into locals and moved to the members after the last check, so a refusal
    // leaves the geometry as clear() left it.
    std::vector<uint16_t> vertices(vertexCount), indexes(indexCount);
    for (uint16_t& v : vertices) {
        if (!io::safeRead(stream, v)) return refuse("the vertices are cut off");
        // The high byte is x and the low byte z, both up to 16: 0x1000 passes as (16, 0), 0x1100
        // is refused.
        if ((v >> 8) > kEdge || (v & 0xFF) > kEdge) return refuse(formatString("vertex 0x%04X is off the grid", v));
    }
    for (uint16_t& i : indexes) {
        if (!io::safeRead(stream, i)) return refuse("the indexes are cut off");
        if (i >= vertexCount) return refuse(formatString("index %u is not below the vertex count %u", i, vertexCount));
    }
    mCode = int(code);
    mVertices = std::move(vertices);
    mIndexes = std::move(indexes);
    accountMemory(true);
    return true;
}

}  // namespace vosk::zarn::geom
