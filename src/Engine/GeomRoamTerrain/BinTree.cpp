#include "Engine/GeomRoamTerrain/BinTree.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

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

int sampleAt(int x, int z) { return heightMap != nullptr ? heightMap->getHeight(x, z) : 0; }

// One node of a variance tree whose corners' heights are known: it reads only its centre, and
// hands each child the heights of its corners.
int varianceNode(int originX, int originZ, int16_t apexX, int16_t apexZ, int apexHeight, int16_t leftX, int16_t leftZ,
                 int leftHeight, int16_t rightX, int16_t rightZ, int rightHeight, int index, uint8_t* tree,
                 int length) {
    if (index >= length) return 0;
    const auto cx = int16_t((leftX + rightX) / 2), cz = int16_t((leftZ + rightZ) / 2);
    const int centreHeight = sampleAt(cx + originX, cz + originZ);
    int v = std::abs(centreHeight - ((leftHeight + rightHeight) >> 1));
    const int vl = varianceNode(originX, originZ, cx, cz, centreHeight, apexX, apexZ, apexHeight, leftX, leftZ,
                                leftHeight, 2 * index, tree, length);
    const int vr = varianceNode(originX, originZ, cx, cz, centreHeight, rightX, rightZ, rightHeight, apexX, apexZ,
                                apexHeight, 2 * index + 1, tree, length);
    v = std::max(v, std::max(vl, vr));
    tree[index] = uint8_t(v >> 8);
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
int varianceNodeInRect(int originX, int originZ, int16_t apexX, int16_t apexZ, int apexHeight, int16_t leftX,
                       int16_t leftZ, int leftHeight, int16_t rightX, int16_t rightZ, int rightHeight, int index,
                       uint8_t* tree, int length, const SampleRect& rect) {
    if (index >= length) return 0;
    // The triangle's box: the hypotenuse's ends are opposite corners of it, or the apex is.
    const int minX = std::min(std::min(int(leftX), int(rightX)), int(apexX));
    const int maxX = std::max(std::max(int(leftX), int(rightX)), int(apexX));
    const int minZ = std::min(std::min(int(leftZ), int(rightZ)), int(apexZ));
    const int maxZ = std::max(std::max(int(leftZ), int(rightZ)), int(apexZ));
    if (maxX < rect.minX || minX > rect.maxX || maxZ < rect.minZ || minZ > rect.maxZ) return tree[index];
    // Wholly inside: every node below is computed again anyway.
    if (minX >= rect.minX && maxX <= rect.maxX && minZ >= rect.minZ && maxZ <= rect.maxZ) {
        varianceNode(originX, originZ, apexX, apexZ, apexHeight, leftX, leftZ, leftHeight, rightX, rightZ, rightHeight,
                     index, tree, length);
        return tree[index];
    }
    const auto cx = int16_t((leftX + rightX) / 2), cz = int16_t((leftZ + rightZ) / 2);
    const int centreHeight = sampleAt(cx + originX, cz + originZ);
    const int v = std::abs(centreHeight - ((leftHeight + rightHeight) >> 1)) >> 8;
    const int vl = varianceNodeInRect(originX, originZ, cx, cz, centreHeight, apexX, apexZ, apexHeight, leftX, leftZ,
                                      leftHeight, 2 * index, tree, length, rect);
    const int vr = varianceNodeInRect(originX, originZ, cx, cz, centreHeight, rightX, rightZ, rightHeight, apexX,
                                      apexZ, apexHeight, 2 * index + 1, tree, length, rect);
    tree[index] = uint8_t(std::max(v, std::max(vl, vr)));
    return tree[index];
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
    return varianceNode(originX, originZ, apexX, apexZ, sampleAt(apexX + originX, apexZ + originZ), leftX, leftZ,
                        sampleAt(leftX + originX, leftZ + originZ), rightX, rightZ,
                        sampleAt(rightX + originX, rightZ + originZ), index, tree, length);
}

void BinTriPatch::updateVarianceTree(int length, int minX, int minZ, int maxX, int maxZ) {
    const auto s = int16_t(Base::mPatchSize - 1);
    const SampleRect rect{minX, minZ, maxX, maxZ};
    auto update = [&](int16_t apexX, int16_t apexZ, int16_t leftX, int16_t leftZ, int16_t rightX, int16_t rightZ,
                      uint8_t* tree) {
        if (tree == nullptr || length <= 1) return;
        varianceNodeInRect(originX, originZ, apexX, apexZ, sampleAt(apexX + originX, apexZ + originZ), leftX, leftZ,
                           sampleAt(leftX + originX, leftZ + originZ), rightX, rightZ,
                           sampleAt(rightX + originX, rightZ + originZ), 1, tree, length, rect);
    };
    update(0, 0, 0, s, s, 0, leftVariance);
    update(s, s, s, 0, 0, s, rightVariance);
}

int BinTriPatch::calcIsUnderWater(int64_t waterLevel, int64_t seaFloorLevel) {
    bool aboveSeaFloor = false, atOrBelowWater = false;
    const int last = Base::mPatchSize - 2;
    for (int z = 0; z <= last; ++z)
        for (int x = 0; x <= last; ++x) {
            const int64_t h = truncateCoordinate(float(sampleAt(x + originX, z + originZ)) * Base::mYScale);
            aboveSeaFloor = aboveSeaFloor || h >= seaFloorLevel;
            atOrBelowWater = atOrBelowWater || h <= waterLevel;
        }
    waterState = !aboveSeaFloor ? 1 : !atOrBelowWater ? 3 : 2;
    return waterState;
}

bool BinTriPatch::calcBoundingBox() {
    float top = 0.0f;
    const int last = Base::mPatchSize - 2;
    for (int z = 0; z <= last; ++z)
        for (int x = 0; x <= last; ++x)
            top = std::max(top, float(sampleAt(x + originX, z + originZ)) * Base::mYOverXZScale);
    const auto s = float(Base::mPatchSize - 1);
    box = LocalBoundingBox(Vec3(0.0f, 0.0f, 0.0f), Vec3(s, top, s));
    box.radiusOutOfDate = true;
    return true;
}

}  // namespace vosk::zarn::geom
