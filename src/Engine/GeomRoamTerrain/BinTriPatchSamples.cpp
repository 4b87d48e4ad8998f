// The loops over a patch's samples: its variance trees, computed whole or again over the part an
// edit changed, and the range of its samples. They run for every sample or tree node and compare
// only heights and node indexes, so in the fuzz builds they are compiled without comparison
// tracing (see CMakeLists.txt).
#include <algorithm>
#include <cstdlib>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "Engine/Geom/IHeightMap.h"
#include "Engine/GeomRoamTerrain/BinTree.h"

namespace vosk::zarn::geom {

namespace {

// The samples a patch's variance trees read, at tree coordinates (x, z), each from 0 to the
// patch's side: first[z * stride + x]. A tree's corners lie at 0 and the side on each axis, and
// its midpoints between them, so these coordinates are never negative and their arithmetic is
// done unsigned (it runs for every node). They are the map's rows themselves where the patch
// lies inside them; else a copy of them (a patch on the map's last column or row wraps onto its
// first samples), as 16-bit samples, or as getHeight answers for a map that is not read through
// its rows. (Sixteen bytes, so that a call passes it in registers: it is handed down every node.)
template <class T>
struct PatchGrid {
    const T* first;
    uint32_t stride;
    // (Inlined by force: the sanitizers' checks make it look too big to inline to the optimiser.)
    [[gnu::always_inline]] int at(uint32_t x, uint32_t z) const { return first[z * stride + x]; }
};

// Runs walk(grid, side) over the samples of the patch at (originX, originZ) with patch-local
// corners 0 and s on each axis, with grid a PatchGrid<uint16_t> or a PatchGrid<int> and side |s|.
// (A patch of negative side s has its corners and midpoints at the negatives of those of side
// |s|, halving toward zero as it does: its grid is the mirrored copy, patch-local (-x, -z) at
// (x, z).)
template <class Walk>
int withPatchGrid(int originX, int originZ, int s, Walk walk) {
    const HeightMapRows map(heightMap);
    const uint32_t side = s < 0 ? 0u - uint32_t(s) : uint32_t(s), width = side + 1;
    const int sign = s < 0 ? -1 : 1;
    // Patch-local (sign x, sign z) is the map's (x0 + sign x, z0 + sign z).
    const int x0 = originX, z0 = originZ;
    const size_t count = size_t(width) * size_t(width);
    if (map.direct()) {
        const int w = int(width);
        if (sign > 0 && map.row(x0, z0, w) != nullptr && map.row(x0, z0 + w - 1, w) != nullptr)
            return walk(PatchGrid<uint16_t>{map.row(x0, z0, w), map.side()}, side);
        // (Every element is written: left unfilled.)
        const auto copy = std::make_unique_for_overwrite<uint16_t[]>(count);
        for (int z = 0; z < w; ++z) {
            const auto row = int(uint32_t(z0 + sign * z) & map.mask());
            uint16_t* out = copy.get() + size_t(z) * size_t(width);
            if (sign < 0) {
                for (int x = 0; x < w; ++x) out[x] = uint16_t(map.at(x0 - x, row));
                continue;
            }
            // The row up to the map's end, then on from its start (as often as the patch is wider).
            for (int done = 0; done < w;) {
                const auto start = int(uint32_t(x0 + done) & map.mask());
                const int n = std::min(w - done, int(map.side()) - start);
                const uint16_t* from = map.row(start, row, n);
                std::copy(from, from + n, out + done);
                done += n;
            }
        }
        return walk(PatchGrid<uint16_t>{copy.get(), width}, side);
    }
    const auto copy = std::make_unique_for_overwrite<int[]>(count);
    for (uint32_t z = 0; z < width; ++z)
        for (uint32_t x = 0; x < width; ++x)
            copy[size_t(z) * width + x] = map.at(x0 + sign * int(x), z0 + sign * int(z));
    return walk(PatchGrid<int>{copy.get(), width}, side);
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

// A node of a variance tree (index below the length) whose children have no children of their
// own, or who has none: the largest error of it and its children, each stored as error / 256.
// Its corners' heights are known; it reads its centre and its children's. (Plain comparisons:
// std::max would take the values' addresses, and this runs for every node.)
template <class T>
[[gnu::always_inline]] inline int varianceNodeAndLeaves(PatchGrid<T> grid, Tree tree, uint32_t apexX, uint32_t apexZ,
                                                        int apexHeight, uint32_t leftX, uint32_t leftZ, int leftHeight,
                                                        uint32_t rightX, uint32_t rightZ, int rightHeight, int index) {
    int v = nodeError(grid.at((leftX + rightX) / 2, (leftZ + rightZ) / 2), leftHeight, rightHeight);
    if (index < tree.length - index) {
        // The left child: hypotenuse from this apex to the left corner; the right child: from the
        // right corner to this apex.
        const int leftChild = 2 * index;
        const int l = nodeError(grid.at((apexX + leftX) / 2, (apexZ + leftZ) / 2), apexHeight, leftHeight);
        tree.nodes[leftChild] = uint8_t(l >> 8);
        v = l > v ? l : v;
        if (leftChild + 1 < tree.length) {
            const int r = nodeError(grid.at((rightX + apexX) / 2, (rightZ + apexZ) / 2), rightHeight, apexHeight);
            tree.nodes[leftChild + 1] = uint8_t(r >> 8);
            v = r > v ? r : v;
        }
    }
    tree.nodes[index] = uint8_t(v >> 8);
    return v;
}

// Any node of a variance tree (index below the length) whose corners' heights are known: the
// largest error of it and its descendants, each stored as error / 256. It reads only its centre
// and hands each child the heights of its corners; the last two levels below it are computed in
// place rather than called.
template <class T>
int varianceNode(PatchGrid<T> grid, Tree tree, uint32_t apexX, uint32_t apexZ, int apexHeight, uint32_t leftX,
                 uint32_t leftZ, int leftHeight, uint32_t rightX, uint32_t rightZ, int rightHeight, int index) {
    const int leftChild = 2 * (index < tree.length - index ? index : 0);
    // Without children, or children without children of their own.
    if (leftChild == 0 || leftChild >= tree.length - leftChild)
        return varianceNodeAndLeaves(grid, tree, apexX, apexZ, apexHeight, leftX, leftZ, leftHeight, rightX, rightZ,
                                     rightHeight, index);
    const uint32_t cx = (leftX + rightX) / 2, cz = (leftZ + rightZ) / 2;
    const int centreHeight = grid.at(cx, cz);
    int v = nodeError(centreHeight, leftHeight, rightHeight);
    // The children (the left one's apex the centre, hypotenuse from this apex to the left corner;
    // the right one's from the right corner to this apex), in place when their children have no
    // children; the right child has children only if the left one has.
    const bool rightToo = leftChild + 1 < tree.length;
    int l, r = 0;
    if (2 * leftChild >= tree.length - 2 * leftChild) {
        l = varianceNodeAndLeaves(grid, tree, cx, cz, centreHeight, apexX, apexZ, apexHeight, leftX, leftZ, leftHeight,
                                  leftChild);
        if (rightToo)
            r = varianceNodeAndLeaves(grid, tree, cx, cz, centreHeight, rightX, rightZ, rightHeight, apexX, apexZ,
                                      apexHeight, leftChild + 1);
    } else {
        l = varianceNode(grid, tree, cx, cz, centreHeight, apexX, apexZ, apexHeight, leftX, leftZ, leftHeight,
                         leftChild);
        if (rightToo)
            r = varianceNode(grid, tree, cx, cz, centreHeight, rightX, rightZ, rightHeight, apexX, apexZ, apexHeight,
                             leftChild + 1);
    }
    v = l > v ? l : v;
    v = r > v ? r : v;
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
int varianceNodeInRect(PatchGrid<T> grid, Tree tree, uint32_t apexX, uint32_t apexZ, int apexHeight, uint32_t leftX,
                       uint32_t leftZ, int leftHeight, uint32_t rightX, uint32_t rightZ, int rightHeight, int index,
                       const SampleRect& rect) {
    // The triangle's box: the hypotenuse's ends are opposite corners of it, or the apex is.
    const auto minX = int(std::min(std::min(leftX, rightX), apexX));
    const auto maxX = int(std::max(std::max(leftX, rightX), apexX));
    const auto minZ = int(std::min(std::min(leftZ, rightZ), apexZ));
    const auto maxZ = int(std::max(std::max(leftZ, rightZ), apexZ));
    if (maxX < rect.minX || minX > rect.maxX || maxZ < rect.minZ || minZ > rect.maxZ) return tree.nodes[index];
    // Wholly inside: every node below is computed again anyway.
    if (minX >= rect.minX && maxX <= rect.maxX && minZ >= rect.minZ && maxZ <= rect.maxZ) {
        varianceNode(grid, tree, apexX, apexZ, apexHeight, leftX, leftZ, leftHeight, rightX, rightZ, rightHeight,
                     index);
        return tree.nodes[index];
    }
    const uint32_t cx = (leftX + rightX) / 2, cz = (leftZ + rightZ) / 2;
    const int centreHeight = grid.at(cx, cz);
    int v = nodeError(centreHeight, leftHeight, rightHeight) >> 8;
    if (index < tree.length - index)
        v = std::max(v, varianceNodeInRect(grid, tree, cx, cz, centreHeight, apexX, apexZ, apexHeight, leftX, leftZ,
                                           leftHeight, 2 * index, rect));
    if (index < tree.length - index - 1)
        v = std::max(v, varianceNodeInRect(grid, tree, cx, cz, centreHeight, rightX, rightZ, rightHeight, apexX, apexZ,
                                           apexHeight, 2 * index + 1, rect));
    tree.nodes[index] = uint8_t(v);
    return v;
}

}  // namespace

int BinTriPatch::calcVarianceTree(int length) {
    if (length <= 1 || (leftVariance == nullptr && rightVariance == nullptr)) return 0;
    return withPatchGrid(originX, originZ, Base::mPatchSize - 1, [&](const auto& grid, uint32_t s) {
        // The left root: apex (0, 0), hypotenuse from (0, s) to (s, 0); the right root the other half.
        const int corner = grid.at(0, 0), far = grid.at(s, s), left = grid.at(0, s), right = grid.at(s, 0);
        if (leftVariance != nullptr)
            varianceNode(grid, Tree{leftVariance, length}, 0, 0, corner, 0, s, left, s, 0, right, 1);
        if (rightVariance == nullptr) return 0;
        return varianceNode(grid, Tree{rightVariance, length}, s, s, far, s, 0, right, 0, s, left, 1);
    });
}

void BinTriPatch::updateVarianceTree(int length, int minX, int minZ, int maxX, int maxZ) {
    if (length <= 1 || (leftVariance == nullptr && rightVariance == nullptr)) return;
    // In the coordinates of the patch's grid: mirrored for a patch of negative side.
    const SampleRect rect =
        Base::mPatchSize - 1 >= 0 ? SampleRect{minX, minZ, maxX, maxZ} : SampleRect{-maxX, -maxZ, -minX, -minZ};
    withPatchGrid(originX, originZ, Base::mPatchSize - 1, [&](const auto& grid, uint32_t s) {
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
