// The full-resolution triangles of one patch, with or without the vertices' normals. These walk
// every sample and triangle of the patch and compare only loop counts, so in the fuzz builds they
// are compiled without comparison tracing (see CMakeLists.txt).
#include <vector>

#include "Engine/Geom/IHeightMap.h"
#include "Engine/GeomPatchTerrain/PatchTerrain.h"
#include "Engine/GeomRoamTerrain/RoamTerrain.h"

namespace vosk::zarn::geom {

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

void RoamTerrain::cellTriangles(int64_t x0, int64_t z0, int32_t cells, std::vector<unsigned short>& indexes) {
    const int32_t side = cells + 1;
    size_t at = indexes.size();
    indexes.resize(at + 6 * size_t(cells) * size_t(cells));
    for (int32_t cx = 0; cx < cells; ++cx)
        for (int32_t cz = 0; cz < cells; ++cz) {
            const auto a = uint16_t(side * cz + cx), b = uint16_t(side * (cz + 1) + cx);
            const auto c = uint16_t(a + 1), d = uint16_t(b + 1);
            const bool odd = ((x0 + cx + z0 + cz) & 1) != 0;
            unsigned short* six = &indexes[at];
            six[0] = a;
            six[1] = b;
            six[2] = odd ? c : d;
            six[3] = odd ? c : a;
            six[4] = odd ? b : d;
            six[5] = odd ? d : c;
            at += 6;
        }
}

void RoamTerrain::getPolysInPatch(int32_t column, int32_t row, std::vector<Vec3>& vertices,
                                  std::vector<unsigned short>& indexes) const {
    const int32_t cells = mPatchSize - 1;
    const int64_t x0 = int64_t(column) * cells, z0 = int64_t(row) * cells;
    vertices.clear();
    indexes.clear();
    sampleGrid(x0, z0, mPatchSize, vertices);
    cellTriangles(x0, z0, cells, indexes);
}

void RoamTerrain::getPolysWithNInPatch(int32_t column, int32_t row, std::vector<Vec3>& vertices,
                                       std::vector<Vec3>& normals, std::vector<unsigned short>& indexes) const {
    const int32_t cells = mPatchSize - 1, localSide = mPatchSize + 2;
    const int64_t x0 = int64_t(column) * cells, z0 = int64_t(row) * cells;
    // The grid one sample wider on each side and its summed normals are built in the output
    // vectors themselves (a caller that keeps them between calls then allocates nothing).
    std::vector<Vec3>& local = vertices;
    local.clear();
    sampleGrid(x0 - 1, z0 - 1, localSide, local);
    normals.assign(local.size(), Vec3(0.0f, 0.0f, 0.0f));
    // Each triangle of the wider grid, in the order and with the corners cellTriangles gives it,
    // adds its unit normal to its three corners, in that order. Cells are taken as cellTriangles
    // lays them out, down one column after another: a cell's lower corners are the next cell's
    // upper ones and no other cell touches them in between, so their running sums are carried to
    // the next cell rather than stored and read again (each sum gets the same additions in the
    // same order).
    const Vec3* p = local.data();
    Vec3* sums = normals.data();
    auto faceNormal = [p](size_t i0, size_t i1, size_t i2) {
        const Vec3 p0 = p[i0], p1 = p[i1], p2 = p[i2];
        const float e1x = p1.x - p0.x, e1y = p1.y - p0.y, e1z = p1.z - p0.z;
        const float e2x = p2.x - p0.x, e2y = p2.y - p0.y, e2z = p2.z - p0.z;
        return normalise(Vec3(e1y * e2z - e1z * e2y, e1z * e2x - e1x * e2z, e1x * e2y - e1y * e2x));
    };
    const auto side = size_t(localSide);
    for (size_t cx = 0; cx + 1 < side; ++cx) {
        // The sums of the cell's upper corners a (left) and c (right).
        Vec3 sa = sums[cx], sc = sums[cx + 1];
        for (size_t cz = 0; cz + 1 < side; ++cz) {
            const size_t a = side * cz + cx, b = a + side, c = a + 1, d = b + 1;
            const bool odd = ((x0 - 1 + int64_t(cx) + z0 - 1 + int64_t(cz)) & 1) != 0;
            // Odd: (a, b, c) then (c, b, d); even: (a, b, d) then (a, d, c).
            const Vec3 n1 = odd ? faceNormal(a, b, c) : faceNormal(a, b, d);
            const Vec3 n2 = odd ? faceNormal(c, b, d) : faceNormal(a, d, c);
            Vec3 sb = sums[b], sd = sums[d];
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
            sums[a] = sa;
            sums[c] = sc;
            sa = sb;
            sc = sd;
        }
        sums[side * (side - 1) + cx] = sa;
        sums[side * (side - 1) + cx + 1] = sc;
    }
    // The patch's own vertices are the inner part of that grid (same positions, same samples):
    // moved to the front in place. Each goes to an index below the one it comes from, and those
    // are read in increasing order, so none is overwritten before it is read.
    size_t out = 0;
    for (int32_t z = 1; z <= mPatchSize; ++z)
        for (int32_t x = 1; x <= mPatchSize; ++x, ++out) {
            const size_t k = size_t(z * localSide + x);
            local[out] = local[k];
            normals[out] = normalise(normals[k]);
        }
    vertices.resize(out);
    normals.resize(out);
    indexes.clear();
    cellTriangles(x0, z0, cells, indexes);
}

}  // namespace vosk::zarn::geom
