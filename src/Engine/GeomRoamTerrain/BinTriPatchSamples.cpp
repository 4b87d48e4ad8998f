// The loops over a patch's samples: its variance trees, computed whole or again over the part an
// edit changed, and the range of its samples. They run for every sample or tree node and compare
// only heights and node indexes, so in the fuzz builds they are compiled without comparison
// tracing (see CMakeLists.txt).
#include <algorithm>
#include <cstdlib>
#include <type_traits>

#include "Engine/Geom/IHeightMap.h"
#include "Engine/GeomRoamTerrain/BinTree.h"

namespace vosk::zarn::geom {

namespace {

// One variance tree's walk: the global map's samples around the patch's origin, and the tree. A
// node's children are 2 index and 2 index + 1, those below the length.
struct VarianceWalk {
    VarianceWalk(const HeightMapRows& samples, int x, int z, uint8_t* variance, int count)
        : map(samples), rows(samples.rows()), mask(samples.mask()), side(samples.side()), originX(x), originZ(z),
          tree(variance), length(count) {}
    HeightMapRows map;
    // The map's rows when they are read directly (see HeightMapRows), else null.
    const uint16_t* rows;
    uint32_t mask, side;
    int originX, originZ;
    uint8_t* tree;
    int length;
    // The sample at patch-local (x, z); kRows: from the rows. (Written out here rather than called:
    // it runs for every node.)
    template <bool kRows>
    int at(int x, int z) const {
        if constexpr (kRows)
            return rows[(uint32_t(z + originZ) & mask) * side + (uint32_t(x + originX) & mask)];
        else
            return map.at(x + originX, z + originZ);
    }
    // 2 index below the length, and 2 index + 1 (index is below the length).
    bool hasChildren(int index) const { return index < length - index; }
    bool hasRightChild(int index) const { return index < length - index - 1; }
};

// One node of a variance tree (index below the length) whose corners' heights are known: it reads
// only its centre, and hands each child the heights of its corners.
template <bool kRows>
int varianceNode(const VarianceWalk& w, int16_t apexX, int16_t apexZ, int apexHeight, int16_t leftX,
                 int16_t leftZ, int leftHeight, int16_t rightX, int16_t rightZ, int rightHeight, int index) {
    const auto cx = int16_t((leftX + rightX) / 2), cz = int16_t((leftZ + rightZ) / 2);
    const int centreHeight = w.at<kRows>(cx, cz);
    int v = std::abs(centreHeight - ((leftHeight + rightHeight) >> 1));
    // (Plain comparisons: std::max would take the values' addresses, and this runs for every node.)
    if (w.hasChildren(index)) {
        const int l =
            varianceNode<kRows>(w, cx, cz, centreHeight, apexX, apexZ, apexHeight, leftX, leftZ, leftHeight, 2 * index);
        v = l > v ? l : v;
        if (w.hasRightChild(index)) {
            const int r = varianceNode<kRows>(w, cx, cz, centreHeight, rightX, rightZ, rightHeight, apexX, apexZ, apexHeight,
                                       2 * index + 1);
            v = r > v ? r : v;
        }
    }
    w.tree[index] = uint8_t(v >> 8);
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
template <bool kRows>
int varianceNodeInRect(const VarianceWalk& w, int16_t apexX, int16_t apexZ, int apexHeight, int16_t leftX,
                       int16_t leftZ, int leftHeight, int16_t rightX, int16_t rightZ, int rightHeight, int index,
                       const SampleRect& rect) {
    uint8_t* tree = w.tree;
    // The triangle's box: the hypotenuse's ends are opposite corners of it, or the apex is.
    const int minX = std::min(std::min(int(leftX), int(rightX)), int(apexX));
    const int maxX = std::max(std::max(int(leftX), int(rightX)), int(apexX));
    const int minZ = std::min(std::min(int(leftZ), int(rightZ)), int(apexZ));
    const int maxZ = std::max(std::max(int(leftZ), int(rightZ)), int(apexZ));
    if (maxX < rect.minX || minX > rect.maxX || maxZ < rect.minZ || minZ > rect.maxZ) return tree[index];
    // Wholly inside: every node below is computed again anyway.
    if (minX >= rect.minX && maxX <= rect.maxX && minZ >= rect.minZ && maxZ <= rect.maxZ) {
        varianceNode<kRows>(w, apexX, apexZ, apexHeight, leftX, leftZ, leftHeight, rightX, rightZ, rightHeight, index);
        return tree[index];
    }
    const auto cx = int16_t((leftX + rightX) / 2), cz = int16_t((leftZ + rightZ) / 2);
    const int centreHeight = w.at<kRows>(cx, cz);
    int v = std::abs(centreHeight - ((leftHeight + rightHeight) >> 1)) >> 8;
    if (w.hasChildren(index))
        v = std::max(v, varianceNodeInRect<kRows>(w, cx, cz, centreHeight, apexX, apexZ, apexHeight, leftX, leftZ,
                                           leftHeight, 2 * index, rect));
    if (w.hasRightChild(index))
        v = std::max(v, varianceNodeInRect<kRows>(w, cx, cz, centreHeight, rightX, rightZ, rightHeight, apexX, apexZ,
                                           apexHeight, 2 * index + 1, rect));
    tree[index] = uint8_t(v);
    return v;
}

// Runs walk(walk, true) when the global map's rows are read directly, else walk(walk, false)
// (as a compile-time constant).
template <class Walk>
int withVarianceWalk(const HeightMapRows& rows, int originX, int originZ, uint8_t* tree, int length, Walk walk) {
    const VarianceWalk w(rows, originX, originZ, tree, length);
    if (rows.direct()) return walk(w, std::true_type());
    return walk(w, std::false_type());
}

}  // namespace

int BinTriPatch::calcVarianceTree(int length) {
    const auto s = int16_t(Base::mPatchSize - 1);
    calcVariance(0, 0, 0, s, s, 0, 1, leftVariance, length);
    return calcVariance(s, s, s, 0, 0, s, 1, rightVariance, length);
}

int BinTriPatch::calcVariance(int16_t apexX, int16_t apexZ, int16_t leftX, int16_t leftZ, int16_t rightX,
                              int16_t rightZ, int index, uint8_t* tree, int length) {
    if (index >= length || tree == nullptr) return 0;
    const HeightMapRows rows(heightMap);
    return withVarianceWalk(rows, originX, originZ, tree, length, [&](const VarianceWalk& w, auto direct) {
        constexpr bool kRows = decltype(direct)::value;
        return varianceNode<kRows>(w, apexX, apexZ, w.at<kRows>(apexX, apexZ), leftX, leftZ,
                                   w.at<kRows>(leftX, leftZ), rightX, rightZ, w.at<kRows>(rightX, rightZ), index);
    });
}

void BinTriPatch::updateVarianceTree(int length, int minX, int minZ, int maxX, int maxZ) {
    const auto s = int16_t(Base::mPatchSize - 1);
    const SampleRect rect{minX, minZ, maxX, maxZ};
    const HeightMapRows rows(heightMap);
    auto update = [&](int16_t apexX, int16_t apexZ, int16_t leftX, int16_t leftZ, int16_t rightX, int16_t rightZ,
                      uint8_t* tree) {
        if (tree == nullptr || length <= 1) return;
        withVarianceWalk(rows, originX, originZ, tree, length, [&](const VarianceWalk& w, auto direct) {
            constexpr bool kRows = decltype(direct)::value;
            return varianceNodeInRect<kRows>(w, apexX, apexZ, w.at<kRows>(apexX, apexZ), leftX, leftZ,
                                             w.at<kRows>(leftX, leftZ), rightX, rightZ, w.at<kRows>(rightX, rightZ),
                                             1, rect);
        });
    };
    update(0, 0, 0, s, s, 0, leftVariance);
    update(s, s, s, 0, 0, s, rightVariance);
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
