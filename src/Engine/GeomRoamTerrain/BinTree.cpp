#include "Engine/GeomRoamTerrain/BinTree.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <type_traits>

#include "Engine/Geom/IHeightMap.h"
#include "Engine/GeomPatchTerrain/PatchTerrain.h"

namespace vosk::zarn::geom {

namespace {

// The smallest s with 2^s at least the scale truncated, 0 below 2.
int32_t shiftFor(float scale) {
    if (!(scale >= 2.0f)) return 0;
    const double whole = std::min(double(scale), 2147483648.0);
    int32_t s = 0;
    while (s < 31 && double(1u << s) < std::trunc(whole)) ++s;
    return s;
}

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

// ---- BinTree --------------------------------------------------------------------------------------

void BinTree::makeRoot(float morphFactor) {
    baseNeighbour = leftNeighbour = rightNeighbour = leftChild = rightChild = nullptr;
    cullState = 0;
    morph = morphFactor;
    firstIndex = 0;
}

void BinTree::split2() {
    BinTree* left = Base::allocateNode();
    BinTree* right = Base::allocateNode();
    if (left == nullptr || right == nullptr) return;
    for (BinTree* child : {left, right}) {
        child->makeRoot(1.0f);
        child->cullState = 1;
    }
    leftChild = left;
    rightChild = right;

    left->baseNeighbour = leftNeighbour;
    if (BinTree* l = leftNeighbour) {
        if (l->baseNeighbour == this)
            l->baseNeighbour = left;
        else if (l->leftNeighbour == this)
            l->leftNeighbour = left;
        else
            l->rightNeighbour = left;
    }
    right->baseNeighbour = rightNeighbour;
    if (BinTree* r = rightNeighbour) {
        if (r->baseNeighbour == this)
            r->baseNeighbour = right;
        else if (r->rightNeighbour == this)
            r->rightNeighbour = right;
        else
            r->leftNeighbour = right;
    }
    left->leftNeighbour = right;
    right->rightNeighbour = left;
}

void BinTree::splitTriangle() {
    if (baseNeighbour == nullptr) {
        split2();
        if (leftChild == nullptr) return;
        rightChild->leftNeighbour = nullptr;
        leftChild->rightNeighbour = nullptr;
        return;
    }
    // A coarser base neighbour is split first; its child that shares this hypotenuse becomes the
    // base neighbour.
    if (baseNeighbour->baseNeighbour != this) baseNeighbour->splitTriangle();
    if (baseNeighbour->baseNeighbour != this) return;
    split2();
    if (leftChild == nullptr) return;
    BinTree* b = baseNeighbour;
    if (b->leftChild == nullptr) b->split2();
    if (b->leftChild == nullptr) return;
    leftChild->rightNeighbour = b->rightChild;
    b->rightChild->leftNeighbour = leftChild;
    rightChild->leftNeighbour = b->leftChild;
    b->leftChild->rightNeighbour = rightChild;
}

// ---- Base -----------------------------------------------------------------------------------------

bool Base::initBinTriPool(int32_t count) {
    if (count <= 0) return false;
    // Nodes are set when they are handed out: the array is left unfilled.
    auto* pool = new (std::nothrow) BinTree[size_t(count)];
    if (pool == nullptr) return false;
    delete[] mTriPool;
    mTriPool = pool;
    mBinTriPoolSize = count;
    return true;
}

void Base::resetBinTriPool() {
    mFreeBinTriCnt = mBinTriPoolSize;
    mError = 0;
}

void Base::releaseBinTriPool() {
    delete[] mTriPool;
    mTriPool = nullptr;
}

BinTree* Base::allocateNode() {
    if (mError != 0 || mTriPool == nullptr || mFreeBinTriCnt <= 0) {
        mError = 1;
        return nullptr;
    }
    return &mTriPool[--mFreeBinTriCnt];
}

void Base::deriveScales(bool patchDiagonal) {
    mXZScale = mWorldSize / float(mHeightmapSize);
    mOneOverXZScale = 1.0f / mXZScale;
    mYOverXZScale = mYScale / mXZScale;
    mXZShift = shiftFor(mXZScale);
    if (patchDiagonal) mWorldPatchDiagSize = mWorldSize / float(mPatchSize) * 1.4142134f;
}

// ---- BinTriPatch ----------------------------------------------------------------------------------

BinTriPatch::BinTriPatch() : box(Vec3(0.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 0.0f)) {}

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

// A sample's height in world units (truncated) and in grid units only ever grows with the sample
// or only ever shrinks (a scale that is not a number makes every height the same), so the
// highest and the lowest height of a patch are those of its highest and its lowest sample.
int BinTriPatch::calcIsUnderWater(int64_t waterLevel, int64_t seaFloorLevel, const SampleRange& range) {
    bool aboveSeaFloor = false, atOrBelowWater = false;
    if (range.any) {
        const int64_t a = truncateCoordinate(float(range.low) * Base::mYScale);
        const int64_t b = truncateCoordinate(float(range.high) * Base::mYScale);
        aboveSeaFloor = std::max(a, b) >= seaFloorLevel;
        atOrBelowWater = std::min(a, b) <= waterLevel;
    }
    waterState = !aboveSeaFloor ? 1 : !atOrBelowWater ? 3 : 2;
    return waterState;
}

bool BinTriPatch::calcBoundingBox(const SampleRange& range) {
    float top = 0.0f;
    if (range.any) {
        // std::max keeps the first of equal values and passes over a value that is not a number.
        top = std::max(top, float(range.low) * Base::mYOverXZScale);
        top = std::max(top, float(range.high) * Base::mYOverXZScale);
    }
    const auto s = float(Base::mPatchSize - 1);
    box = LocalBoundingBox(Vec3(0.0f, 0.0f, 0.0f), Vec3(s, top, s));
    box.radiusOutOfDate = true;
    return true;
}

}  // namespace vosk::zarn::geom
