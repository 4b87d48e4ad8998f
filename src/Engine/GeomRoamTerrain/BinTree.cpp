#include "Engine/GeomRoamTerrain/BinTree.h"

#include <algorithm>
#include <cmath>
#include <new>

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
