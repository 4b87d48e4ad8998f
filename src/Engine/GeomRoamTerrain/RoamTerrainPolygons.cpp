// The full-resolution triangles of one patch, with or without the vertices' normals. These walk
// every sample and triangle of the patch and compare only loop counts, so in the fuzz builds they
// are compiled without comparison tracing (see CMakeLists.txt).
#include <algorithm>
#include <utility>
#include <vector>

#include "Engine/Geom/IHeightMap.h"
#include "Engine/GeomPatchTerrain/PatchTerrain.h"
#include "Engine/GeomRoamTerrain/RoamTerrain.h"

namespace vosk::zarn::geom {

namespace {

// The unit normal of the triangle (p0, p1, p2): (p1 - p0) x (p2 - p0), normalised. (Inlined by
// force, the corners in registers: it runs twice a cell.)
[[gnu::always_inline]] inline Vec3 faceNormal(Vec3 p0, Vec3 p1, Vec3 p2) {
    const float e1x = p1.x - p0.x, e1y = p1.y - p0.y, e1z = p1.z - p0.z;
    const float e2x = p2.x - p0.x, e2y = p2.y - p0.y, e2z = p2.z - p0.z;
    return normalise(Vec3(e1y * e2z - e1z * e2y, e1z * e2x - e1x * e2z, e1x * e2y - e1y * e2x));
}

}  // namespace

void RoamTerrain::sampleGrid(int64_t x0, int64_t z0, int32_t side, std::vector<Vec3>& vertices) const {
    const bool empty = mapSide() == 0;
    const HeightMapRows samples(heightMap);
    const size_t first = vertices.size();
    vertices.resize(first + size_t(side) * size_t(side));
    Vec3* out = vertices.data() + first;
    for (int64_t z = z0; z < z0 + side; ++z)
        for (int64_t x = x0; x < x0 + side; ++x, ++out) {
            const float h = empty ? 0.0f : float(samples.at(int(x), int(z)));
            *out = Vec3(float(x) * mXZScale, h * mYScale, float(z) * mXZScale);
        }
}

void RoamTerrain::cellTriangles(int64_t x0, int64_t z0, int32_t cells, unsigned short* six) {
    const int32_t side = cells + 1;
    for (int32_t cx = 0; cx < cells; ++cx)
        for (int32_t cz = 0; cz < cells; ++cz, six += 6) {
            const auto a = uint16_t(side * cz + cx), b = uint16_t(side * (cz + 1) + cx);
            const auto c = uint16_t(a + 1), d = uint16_t(b + 1);
            const bool odd = ((x0 + cx + z0 + cz) & 1) != 0;
            six[0] = a;
            six[1] = b;
            six[2] = odd ? c : d;
            six[3] = odd ? c : a;
            six[4] = odd ? b : d;
            six[5] = odd ? d : c;
        }
}

void RoamTerrain::getPolysInPatch(int32_t column, int32_t row, std::vector<Vec3>& vertices,
                                  std::vector<unsigned short>& indexes) const {
    const int32_t cells = mPatchSize - 1;
    const int64_t x0 = int64_t(column) * cells, z0 = int64_t(row) * cells;
    vertices.clear();
    sampleGrid(x0, z0, mPatchSize, vertices);
    indexes.assign(6 * size_t(cells) * size_t(cells), 0);
    cellTriangles(x0, z0, cells, indexes.data());
}

void RoamTerrain::getPolysWithNInPatch(int32_t column, int32_t row, std::vector<Vec3>& vertices,
                                       std::vector<Vec3>& normals, std::vector<unsigned short>& indexes) const {
    const int32_t cells = mPatchSize - 1, side = mPatchSize + 2;
    const int64_t x0 = int64_t(column) * cells, z0 = int64_t(row) * cells;
    // The walk covers the grid one sample wider than the patch on each side: its vertex (i, j) is
    // the sample (x0 - 1 + i, z0 - 1 + j), at the position sampleGrid gives it. Each triangle of
    // that grid, in the order and with the corners cellTriangles gives it, adds its unit normal to
    // its three corners, in that order. Cells are taken as cellTriangles lays them out, down one
    // column after another: a column of vertices is complete once the column of cells to its right
    // is done, so only two columns of sums are kept (the left complete one and the right one
    // begun), and a cell's lower corners' sums are carried to the next cell down. Each sum gets
    // the same additions in the same order as over the whole grid at once.
    const bool empty = mapSide() == 0;
    const HeightMapRows samples(heightMap);
    const auto n = size_t(side > 0 ? side : 0);
    std::vector<float> heights(2 * n);
    std::vector<Vec3> sums(2 * n, Vec3(0.0f, 0.0f, 0.0f));
    float* leftHeights = heights.data();
    float* rightHeights = leftHeights + n;
    Vec3* leftSums = sums.data();
    Vec3* rightSums = leftSums + n;
    auto columnHeights = [&](int64_t i, float* out) {
        const auto x = int(x0 - 1 + i);
        if (empty || !samples.direct()) {
            for (size_t j = 0; j < n; ++j)
                out[j] = (empty ? 0.0f : float(samples.at(x, int(z0 - 1 + int64_t(j))))) * mYScale;
            return;
        }
        // (The rows read as HeightMapRows::at reads them, written out: it runs for every sample.)
        const uint16_t* rows = samples.rows();
        const uint32_t mask = samples.mask(), rowLength = samples.side(), column = uint32_t(x) & mask;
        for (size_t j = 0; j < n; ++j)
            out[j] = float(rows[(uint32_t(int(z0 - 1 + int64_t(j))) & mask) * rowLength + column]) * mYScale;
    };
    auto position = [&](int64_t i) { return float(x0 - 1 + i) * mXZScale; };
    auto depth = [&](size_t j) { return float(z0 - 1 + int64_t(j)) * mXZScale; };
    // The patch's own vertices (1 to the patch size in the wider grid) go straight to the output,
    // row by row; every element is written, so what the vectors held is not cleared first.
    const auto own = size_t(mPatchSize > 0 ? mPatchSize : 0);
    vertices.resize(own * own);
    normals.resize(own * own);
    auto emitColumn = [&](size_t i) {
        if (i < 1 || i > own) return;
        const float x = position(int64_t(i));
        for (size_t j = 1; j <= own; ++j) {
            const size_t out = (j - 1) * own + (i - 1);
            vertices[out] = Vec3(x, leftHeights[j], depth(j));
            normals[out] = normalise(leftSums[j]);
        }
    };
    if (n > 0) columnHeights(0, leftHeights);
    for (size_t cx = 0; cx + 1 < n; ++cx) {
        columnHeights(int64_t(cx) + 1, rightHeights);
        const float left = position(int64_t(cx)), right = position(int64_t(cx) + 1);
        // The cell's upper corners a (left) and c (right): their sums and positions.
        Vec3 sa = leftSums[0], sc = rightSums[0];
        Vec3 pa(left, leftHeights[0], depth(0)), pc(right, rightHeights[0], pa.z);
        for (size_t cz = 0; cz + 1 < n; ++cz) {
            const float lower = depth(cz + 1);
            const Vec3 pb(left, leftHeights[cz + 1], lower), pd(right, rightHeights[cz + 1], lower);
            const bool odd = ((x0 - 1 + int64_t(cx) + z0 - 1 + int64_t(cz)) & 1) != 0;
            // Odd: (a, b, c) then (c, b, d); even: (a, b, d) then (a, d, c).
            const Vec3 n1 = odd ? faceNormal(pa, pb, pc) : faceNormal(pa, pb, pd);
            const Vec3 n2 = odd ? faceNormal(pc, pb, pd) : faceNormal(pa, pd, pc);
            Vec3 sb = leftSums[cz + 1], sd = rightSums[cz + 1];
            sa.x += n1.x;
            sa.y += n1.y;
            sa.z += n1.z;
            sb.x += n1.x;
            sb.y += n1.y;
            sb.z += n1.z;
            if (odd) {
                sc.x += n1.x;
                sc.y += n1.y;
                sc.z += n1.z;
                sb.x += n2.x;
                sb.y += n2.y;
                sb.z += n2.z;
            } else {
                sd.x += n1.x;
                sd.y += n1.y;
                sd.z += n1.z;
                sa.x += n2.x;
                sa.y += n2.y;
                sa.z += n2.z;
            }
            sc.x += n2.x;
            sc.y += n2.y;
            sc.z += n2.z;
            sd.x += n2.x;
            sd.y += n2.y;
            sd.z += n2.z;
            leftSums[cz] = sa;
            rightSums[cz] = sc;
            sa = sb;
            sc = sd;
            pa = pb;
            pc = pd;
        }
        leftSums[n - 1] = sa;
        rightSums[n - 1] = sc;
        // The left column is complete: out with it; the right one becomes the left, and the next
        // right one starts from nothing.
        emitColumn(cx);
        std::swap(leftHeights, rightHeights);
        std::swap(leftSums, rightSums);
        std::fill(rightSums, rightSums + n, Vec3(0.0f, 0.0f, 0.0f));
    }
    emitColumn(n - 1);
    indexes.resize(6 * size_t(cells) * size_t(cells));
    cellTriangles(x0, z0, cells, indexes.data());
}

}  // namespace vosk::zarn::geom
