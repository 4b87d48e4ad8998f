// The loops over a patch's samples: its variance trees, computed whole or again over the part an
// edit changed, and the range of its samples. They run for every sample or tree node and compare
// only heights and node indexes, so in the fuzz builds they are compiled without comparison
// tracing (see CMakeLists.txt).
#include <algorithm>
#include <cstdlib>
#include <cstddef>
#include <memory>

#include "Engine/Geom/IHeightMap.h"
#include "Engine/GeomRoamTerrain/BinTree.h"

namespace vosk::zarn::geom {

namespace {

// The samples a patch's variance trees read: patch-local (x, z), each from lo to lo + width - 1, at
// first[(z - lo) * stride + (x - lo)]. They are the map's rows themselves where the patch lies
// inside them; else a copy of them (a patch on the map's last column or row wraps onto its first
// samples), as 16-bit samples, or as getHeight answers for a map that is not read through its rows.
// (Sixteen bytes, so that a call passes it in registers: it is handed down every node.)
template <class T>
struct PatchGrid {
    const T* first;
    int stride;
    int lo;
    // (Inlined by force: it runs for every node, and the sanitizers' checks make it look too big
    // to inline to the optimiser.)
    [[gnu::always_inline]] int at(int x, int z) const { return first[(z - lo) * stride + (x - lo)]; }
};

// Runs walk(grid) over the samples of the patch at (originX, originZ) whose corners are 0 and s
// on each axis, with grid a PatchGrid<uint16_t> or a PatchGrid<int>.
template <class Walk>
int withPatchGrid(int originX, int originZ, int s, Walk walk) {
    const int lo = std::min(0, s), width = std::abs(s) + 1;
    const HeightMapRows map(heightMap);
    const int x0 = originX + lo, z0 = originZ + lo;
    if (map.direct()) {
        if (map.row(x0, z0, width) != nullptr && map.row(x0, z0 + width - 1, width) != nullptr)
            return walk(PatchGrid<uint16_t>{map.row(x0, z0, width), int(map.side()), lo});
        // (Every element is written: left unfilled.)
        const auto copy = std::make_unique_for_overwrite<uint16_t[]>(size_t(width) * size_t(width));
        for (int z = 0; z < width; ++z) {
            const int row = int(uint32_t(z0 + z) & map.mask());
            uint16_t* out = copy.get() + size_t(z) * size_t(width);
            // The row up to the map's end, then on from its start (as often as the patch is wider).
            for (int done = 0; done < width;) {
                const auto start = int(uint32_t(x0 + done) & map.mask());
                const int count = std::min(width - done, int(map.side()) - start);
                const uint16_t* from = map.row(start, row, count);
                std::copy(from, from + count, out + done);
                done += count;
            }
        }
        return walk(PatchGrid<uint16_t>{copy.get(), width, lo});
    }
    const auto copy = std::make_unique_for_overwrite<int[]>(size_t(width) * size_t(width));
    for (int z = 0; z < width; ++z)
        for (int x = 0; x < width; ++x) copy[size_t(z) * size_t(width) + size_t(x)] = map.at(x0 + x, z0 + z);
    return walk(PatchGrid<int>{copy.get(), width, lo});
}

// One variance tree: its nodes 1 to length - 1, node k's children 2 k and 2 k + 1.
struct Tree {
    uint8_t* nodes;
    int length;
};

// A node's error: the height of its hypotenuse's midpoint against the mean of its ends' heights.
[[gnu::always_inline]] inline int nodeError(int centreHeight, int leftHeight, int rightHeight) {
    const int e = centreHeight - ((leftHeight + rightHeight) >> 1);
    return e < 0 ? -e : e;
}

// One node of a variance tree (index below the length) whose corners' heights are known: the
// largest error of it and its descendants, each stored as error / 256. It reads only its centre
// and hands each child the heights of its corners; a child without children of its own is
// computed here rather than called. (Plain comparisons: std::max would take the values'
// addresses, and this runs for every node.)
template <class T>
int varianceNode(PatchGrid<T> grid, Tree tree, int apexX, int apexZ, int apexHeight, int leftX, int leftZ,
                 int leftHeight, int rightX, int rightZ, int rightHeight, int index) {
    const int cx = (leftX + rightX) / 2, cz = (leftZ + rightZ) / 2;
    const int centreHeight = grid.at(cx, cz);
    int v = nodeError(centreHeight, leftHeight, rightHeight);
    if (index < tree.length - index) {
        const int leftChild = 2 * index;
        // The left child: apex the centre, hypotenuse from this apex to the left corner; the right
        // child: hypotenuse from the right corner to this apex.
        int l, r = 0;
        const bool rightToo = leftChild + 1 < tree.length;
        if (leftChild < tree.length - leftChild) {
            l = varianceNode(grid, tree, cx, cz, centreHeight, apexX, apexZ, apexHeight, leftX, leftZ, leftHeight,
                             leftChild);
            if (rightToo)
                r = varianceNode(grid, tree, cx, cz, centreHeight, rightX, rightZ, rightHeight, apexX, apexZ,
                                 apexHeight, leftChild + 1);
        } else {
            l = nodeError(grid.at((apexX + leftX) / 2, (apexZ + leftZ) / 2), apexHeight, leftHeight);
            tree.nodes[leftChild] = uint8_t(l >> 8);
            if (rightToo) {
                r = nodeError(grid.at((rightX + apexX) / 2, (rightZ + apexZ) / 2), rightHeight, apexHeight);
                tree.nodes[leftChild + 1] = uint8_t(r >> 8);
            }
        }
        v = l > v ? l : v;
        v = r > v ? r : v;
    }
    tree.nodes[index] = uint8_t(v >> 8);
    return v;
}

// The samples an edit may have changed, in patch-local grid units (inclusive).
struct SampleRect {
    int minX, minZ, maxX, maxZ;
};

// varianceNode for a tree that was right before the samples in the rectangle changed: a node whose
// triangle lies outside the rectangle reads only samples that did not change, so it and its
// descendants keep their stored values. Returns the node's stored value. The samples are 16 bits,
// so each node's error fits the tree as error / 256, and the largest of the three stored values is
// the stored value of the largest error.
template <class T>
int varianceNodeInRect(PatchGrid<T> grid, Tree tree, int apexX, int apexZ, int apexHeight, int leftX, int leftZ,
                       int leftHeight, int rightX, int rightZ, int rightHeight, int index, const SampleRect& rect) {
    // The triangle's box: the hypotenuse's ends are opposite corners of it, or the apex is.
    const int minX = std::min(std::min(leftX, rightX), apexX);
    const int maxX = std::max(std::max(leftX, rightX), apexX);
    const int minZ = std::min(std::min(leftZ, rightZ), apexZ);
    const int maxZ = std::max(std::max(leftZ, rightZ), apexZ);
    if (maxX < rect.minX || minX > rect.maxX || maxZ < rect.minZ || minZ > rect.maxZ) return tree.nodes[index];
    // Wholly inside: every node below is computed again anyway.
    if (minX >= rect.minX && maxX <= rect.maxX && minZ >= rect.minZ && maxZ <= rect.maxZ) {
        varianceNode(grid, tree, apexX, apexZ, apexHeight, leftX, leftZ, leftHeight, rightX, rightZ, rightHeight,
                     index);
        return tree.nodes[index];
    }
    const int cx = (leftX + rightX) / 2, cz = (leftZ + rightZ) / 2;
    const int centreHeight = grid.at(cx, cz);
    int v = nodeError(centreHeight, leftHeight, rightHeight) >> 8;
    if (index < tree.length - index)
        v = std::max(v, varianceNodeInRect(grid, tree, cx, cz, centreHeight, apexX, apexZ, apexHeight, leftX, leftZ,
                                           leftHeight, 2 * index, rect));
    if (index < tree.length - index - 1)
        v = std::max(v, varianceNodeInRect(grid, tree, cx, cz, centreHeight, rightX, rightZ, rightHeight, apexX,
                                           apexZ, apexHeight, 2 * index + 1, rect));
    tree.nodes[index] = uint8_t(v);
    return v;
}

}  // namespace

int BinTriPatch::calcVarianceTree(int length) {
    const int s = Base::mPatchSize - 1;
    if (length <= 1 || (leftVariance == nullptr && rightVariance == nullptr)) return 0;
    return withPatchGrid(originX, originZ, s, [&](const auto& grid) {
        // The left root: apex (0, 0), hypotenuse from (0, s) to (s, 0); the right root the other half.
        const int corner = grid.at(0, 0), far = grid.at(s, s), left = grid.at(0, s), right = grid.at(s, 0);
        if (leftVariance != nullptr)
            varianceNode(grid, Tree{leftVariance, length}, 0, 0, corner, 0, s, left, s, 0, right, 1);
        if (rightVariance == nullptr) return 0;
        return varianceNode(grid, Tree{rightVariance, length}, s, s, far, s, 0, right, 0, s, left, 1);
    });
}

void BinTriPatch::updateVarianceTree(int length, int minX, int minZ, int maxX, int maxZ) {
    const int s = Base::mPatchSize - 1;
    if (length <= 1 || (leftVariance == nullptr && rightVariance == nullptr)) return;
    const SampleRect rect{minX, minZ, maxX, maxZ};
    withPatchGrid(originX, originZ, s, [&](const auto& grid) {
        const int corner = grid.at(0, 0), far = grid.at(s, s), left = grid.at(0, s), right = grid.at(s, 0);
        if (leftVariance != nullptr)
            varianceNodeInRect(grid, Tree{leftVariance, length}, 0, 0, corner, 0, s, left, s, 0, right, 1, rect);
        if (rightVariance != nullptr)
            varianceNodeInRect(grid, Tree{rightVariance, length}, s, s, far, s, 0, right, 0, s, left, 1, rect);
        return 0;
    });
}

BinTriPatch::SampleRange BinTriPatch::sampleRange() const {
    SampleRange range;
    const int last = Base::mPatchSize - 2;
    if (last < 0) return range;
    const HeightMapRows samples(heightMap);
    int low = samples.at(originX, originZ), high = low;
    // (Plain comparisons: std::min and std::max would take the values' addresses.)
    for (int z = 0; z <= last; ++z) {
        if (const uint16_t* row = samples.row(originX, z + originZ, last + 1)) {
            for (int x = 0; x <= last; ++x) {
                const int h = row[x];
                low = h < low ? h : low;
                high = h > high ? h : high;
            }
            continue;
        }
        for (int x = 0; x <= last; ++x) {
            const int h = samples.at(x + originX, z + originZ);
            low = h < low ? h : low;
            high = h > high ? h : high;
        }
    }
    range.any = true;
    range.low = low;
    range.high = high;
    return range;
}

}  // namespace vosk::zarn::geom
