// The ROAM terrain's view-dependent side: the window of patches around the eye, frustum culling,
// the priority-driven splits within the triangle pool, the quality feedback and the emission of
// the morphed vertices. Only a caller that draws runs it; no query depends on it.
#include <cmath>

#include "Engine/Core/Debug.h"
#include "Engine/Geom/IHeightMap.h"
#include "Engine/GeomRoamTerrain/RoamTerrain.h"
#include "Engine/GeomRoamTerrain/RoamTerrainLightSampling.h"

namespace vosk::zarn::geom {

namespace {

// Patch-local children are tested against the frustum up to this node index; recursion stops
// below half the variance length.
constexpr int kCullIndexLimit = 512;
// The farthest eye (grid units) whose window positions and origins stay within 32 bits.
constexpr float kMaxEyeGrid = 16777216.0f;
constexpr uint32_t kNoVertex = 0xFFFFFFFFu;

// Remainder that is not negative for a positive period: C++ gives -1 % 8 as -1, which becomes 7
// here.
int32_t wrap(int64_t value, int32_t period) {
    const int64_t r = value % period;
    return int32_t(r < 0 ? r + period : r);
}

int sampleAt(int64_t x, int64_t z) { return heightMap != nullptr ? heightMap->getHeight(int(x), int(z)) : 0; }

}  // namespace

// ---- Light sampling ---------------------------------------------------------------------------------

ILightSampling2* RoamTerrain::begin() {
    streamError() << "LightSampling not supported on RoamTerrain, change to PatchTerrain in Terrain.con";
    auto* sampler = new RoamTerrainLightSampling(*this);
    if (sampler->init()) return sampler;
    sampler->release();
    return nullptr;
}

bool RoamTerrain::end(ILightSampling2* sampler) {
    if (sampler != nullptr) sampler->release();
    return true;
}

// ---- View -------------------------------------------------------------------------------------------

void RoamTerrain::setViewMatrix(const Mat4& view) {
    const float tx = view[12], ty = view[13], tz = view[14];
    if (tx < 0.0f || tz < 0.0f) return;
    const Vec3 grid(tx / mXZScale, ty / mYScale, tz / mXZScale);
    // Nothing is stored until the checks pass, so a rejected matrix leaves the previous view in
    // force. The limits are written as negated <= so that a NaN, which fails such comparisons, is
    // rejected too.
    if (!std::isfinite(ty) || !(grid.x <= kMaxEyeGrid) || !(grid.z <= kMaxEyeGrid)) return;
    mViewMatrix = view;
    mEyeGrid = grid;
    mEyeColumn = int32_t(std::floor(grid.x / float(mPatchSize)));
    mEyeRow = int32_t(std::floor(grid.z / float(mPatchSize)));
    // The matrix position is in x/z grid units on all three axes, height included, to match the
    // mYOverXZScale heights used for culling; mEyeGrid.y is divided by the height scale instead.
    mViewMatrix[12] = tx / mXZScale;
    mViewMatrix[13] = ty / mXZScale;
    mViewMatrix[14] = tz / mXZScale;
    mWorldEye = Vec3(tx, ty, tz);
    mWater.setCurrentEyePosition(mWorldEye);
}

// ---- Tessellation -----------------------------------------------------------------------------------

float RoamTerrain::triangulate() {
    if (!mInitialised) return 0.0f;
    // The frustum and both pools must be ready before resetPatches(), which culls with the one and
    // allocates from the others.
    mFrustum.transform(mViewMatrix);
    resetBinTriPool();
    resetPatchPool();
    resetPatches();
    mVertexCount = mIndexCount = mTriangleCount = 0;
    for (int32_t k = 0; k < mVisibleCount; ++k) splitPatch(mVisiblePatches[size_t(k)]);
    // In a binary tree about half the nodes are leaves, so half the nodes taken from the pool
    // stands for the triangle count.
    const int32_t used = (mBinTriPoolSize - mFreeBinTriCnt) / 2;
    const float q = calcNewQuality(mQuality, used);
    mQuality = mPublishedQuality = q;
    return q;
}

// Averages the old quality with itself scaled by used / target. With quality 4 and target 1000,
// 2000 used triangles give (4 + 8) / 2 = 6, so fewer splits next time, and 500 give 3. The update
// only multiplies, so without a floor above 0 a quality of 0 would stay there.
float RoamTerrain::calcNewQuality(float quality, int32_t used) const {
    const float target = float(mTargetTriCount > 0 ? mTargetTriCount : 1);
    const float c = (quality + quality * float(used) / target) * 0.5f;
    return mMinimumError > c ? mMinimumError : c;
}

// Patches are handed out from the end of the array downwards. The counter drops even when the call
// fails, which is why resetPatches() adds one back for each position it rejects.
BinTriPatch* RoamTerrain::allocPatch() {
    if (--mFreeDynamicPatches < 0 || mDynamicPatches == nullptr) {
        formatDebug("allocPatch::Out of patchspace %d\n", mDynamicPatchCount);
        return nullptr;
    }
    return &mDynamicPatches[size_t(mFreeDynamicPatches)];
}

BinTriPatch* RoamTerrain::allocDynamicPatch(int32_t column, int32_t row) {
    BinTriPatch* patch = allocPatch();
    if (patch == nullptr) {
        formatDebug(" allocDynamicPatch:Error allocating dynamic patch\n");
        return nullptr;
    }
    const int32_t b = mPatchesPerSide;
    // The static patches repeat beyond the map: with 8 per side, column -1 reads static column 7,
    // while the new patch keeps its own position at -1.
    const BinTriPatch& source = mStaticPatches[size_t(wrap(column, b)) + size_t(b) * size_t(wrap(row, b))];
    patch->waterState = source.waterState;
    if (source.waterState == 1 || source.leftRoot == nullptr || source.rightRoot == nullptr) return nullptr;
    BinTree* left = allocateNode();
    BinTree* right = allocateNode();
    if (left == nullptr || right == nullptr) return nullptr;
    left->makeRoot(0.0f);
    right->makeRoot(0.0f);
    // The two roots share the patch's diagonal, so each is the other's base neighbour.
    left->baseNeighbour = right;
    right->baseNeighbour = left;
    patch->leftRoot = left;
    patch->rightRoot = right;
    patch->leftVariance = source.leftVariance;
    patch->rightVariance = source.rightVariance;
    patch->renderObject = source.renderObject;
    // Neighbouring patches share their border samples, so origins lie one less than the patch size
    // apart: size 33 puts column 2 at x = 64.
    const int32_t s = mPatchSize - 1;
    patch->originX = column * s;
    patch->originZ = row * s;
    const Vec3 shift(float(patch->originX), 0.0f, float(patch->originZ));
    patch->box = LocalBoundingBox(source.box.min + shift, source.box.max + shift);
    patch->box.radiusOutOfDate = true;
    return patch;
}

// Maps a position to a cell of the repeating grid. With a grid side of 16 and 8 patches per map
// side, columns 7 and -9 both go to cell column 15.
size_t RoamTerrain::gridCell(int32_t column, int32_t row) const {
    const int32_t g = mPatchGridSide, b = mPatchesPerSide;
    return size_t(wrap(int64_t(column) + b, g)) + size_t(g) * size_t(wrap(int64_t(row) + b, g));
}

BinTriPatch* RoamTerrain::getGridPatch(int32_t column, int32_t row) const {
    if (mPatchGrid == nullptr || mPatchGridSide <= 0) return nullptr;
    BinTriPatch* patch = mPatchGrid[gridCell(column, row)];
    // A cell also answers for positions a grid side away: only the patch made there counts.
    return patch != nullptr && patch->column == column && patch->row == row ? patch : nullptr;
}

// Builds the window of patches around the eye. It is half open: a radius of 4 around column 10
// covers columns 6 to 13.
void RoamTerrain::resetPatches() {
    const size_t cells = size_t(mPatchGridSide) * size_t(mPatchGridSide);
    for (size_t k = 0; k < cells; ++k) mPatchGrid[k] = nullptr;
    mWater.resetWaterPatches();
    mVisiblePatches.clear();
    mVisibleCount = 0;
    const int32_t r = mViewRadius;
    for (int32_t i = mEyeRow - r; i < mEyeRow + r; ++i)
        for (int32_t j = mEyeColumn - r; j < mEyeColumn + r; ++j) {
            BinTriPatch* patch = allocDynamicPatch(j, i);
            if (patch == nullptr || !cullPatch(patch, mFrustum)) {
                if (mWater.cullWaterPatch(j, i, mFrustum)) mWater.addWaterPatch(j, i);
                // Hands back the slot that allocPatch() took, so the next position reuses it.
                ++mFreeDynamicPatches;
                continue;
            }
            patch->column = j;
            patch->row = i;
            mVisiblePatches.push_back(patch);  // reserved at init for every window patch
            ++mVisibleCount;
            mPatchGrid[gridCell(j, i)] = patch;
            if (patch->waterState == 2) mWater.addWaterPatch(j, i);
        }
    // A second pass is needed because the patches to the east and south did not exist yet when a
    // patch was made.
    for (BinTriPatch* p : mVisiblePatches) {
        const int32_t j = p->column, i = p->row;
        BinTriPatch* west = getGridPatch(j - 1, i);
        BinTriPatch* east = getGridPatch(j + 1, i);
        BinTriPatch* north = getGridPatch(j, i - 1);
        BinTriPatch* south = getGridPatch(j, i + 1);
        // The left root's short edges lie on the west and north sides, the right root's on the
        // east and south. Across each side lies the neighbour's opposite root, or null where no
        // visible patch is.
        p->leftRoot->leftNeighbour = west != nullptr ? west->rightRoot : nullptr;
        p->rightRoot->leftNeighbour = east != nullptr ? east->leftRoot : nullptr;
        p->leftRoot->rightNeighbour = north != nullptr ? north->rightRoot : nullptr;
        p->rightRoot->rightNeighbour = south != nullptr ? south->leftRoot : nullptr;
    }
}

// Gives 0 for a triangle outside the view, 3 for one wholly inside and 1 for one that needs closer
// tests. Each corner is tested raised and lowered by the node's variance, six points in all. The
// caller must set mCurrentPatch and mCurrentVariance first.
uint8_t RoamTerrain::cullTriangle(const Frustum& frustum, uint16_t x0, uint16_t z0, uint16_t x1, uint16_t z1,
                                  uint16_t x2, uint16_t z2, int index) {
    const int64_t ox = mCurrentPatch != nullptr ? mCurrentPatch->originX : 0;
    const int64_t oz = mCurrentPatch != nullptr ? mCurrentPatch->originZ : 0;
    const float v = mCurrentVariance != nullptr ? float(mCurrentVariance[index]) : 0.0f;
    const uint16_t xs[3] = {x0, x1, x2}, zs[3] = {z0, z1, z2};
    unsigned any = 0, all = 0x3F;
    for (int k = 0; k < 3; ++k) {
        const int64_t x = xs[k] + ox, z = zs[k] + oz;
        const float y = float(sampleAt(x, z)) * mYOverXZScale;
        for (const float dy : {v, -v}) {
            const unsigned mask = frustum.outsideMask(Vec3(float(x), y + dy, float(z)));
            any |= mask;
            all &= mask;
        }
    }
    if (any == 0) return 3;
    // The result is 0 only if one plane has all six points outside it; corners beyond different
    // planes give 1, since the triangle may still cross the view.
    return all != 0 ? 0 : 1;
}

bool RoamTerrain::cullPatch(BinTriPatch* patch, const Frustum& frustum) {
    if (patch == nullptr || patch->leftVariance == nullptr || patch->rightVariance == nullptr) return false;
    mCurrentPatch = patch;
    const auto s = uint16_t(mPatchSize - 1);
    mCurrentVariance = patch->leftVariance;
    // Nodes are numbered as in a heap: a root is 1 and the children of i are 2i and 2i + 1, which
    // also index the variance array. Both roots are tested without an early exit, because split()
    // reads each state.
    patch->leftRoot->cullState = cullTriangle(frustum, 0, 0, 0, s, s, 0, 1);
    mCurrentVariance = patch->rightVariance;
    patch->rightRoot->cullState = cullTriangle(frustum, s, s, s, 0, 0, s, 1);
    return patch->leftRoot->cullState != 0 || patch->rightRoot->cullState != 0;
}

// Squared error over squared ground distance; eye height plays no part. An error of 4 at offsets
// 30 and 40 gives 16 / 2500 = 0.0064, and half the distance gives four times that.
float RoamTerrain::calcPriority(uint16_t x, uint16_t z, int index) const {
    const float v = mCurrentVariance != nullptr ? float(mCurrentVariance[index]) : 0.0f;
    const float ox = mCurrentPatch != nullptr ? float(mCurrentPatch->originX) : 0.0f;
    const float oz = mCurrentPatch != nullptr ? float(mCurrentPatch->originZ) : 0.0f;
    const float dx = float(x) + ox - mEyeGrid.x;
    const float dz = float(z) + oz - mEyeGrid.z;
    const float e = v + mPriorityBias;
    return e * e / (dx * dx + dz * dz);
}

void RoamTerrain::splitPatch(BinTriPatch* patch) {
    if (mError != 0 || patch == nullptr) return;
    mCurrentPatch = patch;
    const auto s = uint16_t(mPatchSize - 1);
    mCurrentVariance = patch->leftVariance;
    split(patch->leftRoot, 0, 0, 0, s, s, 0, 1);
    mCurrentVariance = patch->rightVariance;
    split(patch->rightRoot, s, s, s, 0, 0, s, 1);
}

void RoamTerrain::split(BinTree* node, uint16_t apexX, uint16_t apexZ, uint16_t leftX, uint16_t leftZ, uint16_t rightX,
                        uint16_t rightZ, int index) {
    if (mError != 0 || node == nullptr) return;
    const auto cx = uint16_t((leftX + rightX) >> 1), cz = uint16_t((leftZ + rightZ) >> 1);
    const float priority = calcPriority(cx, cz, index);
    const float m = priority - mQuality;
    // 0 up to the quality, then a linear rise to 1 across mMorphRange, so a fresh split starts
    // flat on the old edge and its vertex moves to the true height gradually.
    node->morph = m < 0.0f ? 0.0f : m <= mMorphRange ? m * mOneOverMorphRange : 1.0f;
    // A node may already have children when it is reached, and is then descended whatever its
    // priority.
    if (node->leftChild == nullptr && node->cullState != 0 && priority >= mQuality) node->splitTriangle();
    if (node->leftChild == nullptr) return;
    // Only a partly visible node has its children tested; 0 and 3 hold for the whole subtree and
    // are passed down, as is 1 beyond the index limit.
    if (node->cullState == 1 && index <= kCullIndexLimit) {
        node->leftChild->cullState = cullTriangle(mFrustum, cx, cz, apexX, apexZ, leftX, leftZ, 2 * index);
        node->rightChild->cullState = cullTriangle(mFrustum, cx, cz, rightX, rightZ, apexX, apexZ, 2 * index + 1);
    } else {
        node->leftChild->cullState = node->rightChild->cullState = node->cullState;
    }
    // The indexes handed on to split() must fit the variance array: with 512 entries the last node
    // to recurse is 255, whose children are 510 and 511.
    if (index < mVarianceLength / 2) {
        split(node->leftChild, cx, cz, apexX, apexZ, leftX, leftZ, 2 * index);
        split(node->rightChild, cx, cz, rightX, rightZ, apexX, apexZ, 2 * index + 1);
    }
}

// ---- Emission ---------------------------------------------------------------------------------------

uint32_t RoamTerrain::emitVertex(uint16_t x, uint16_t z, float y) {
    if (mVertexCount >= mVertices.size()) return kNoVertex;
    const float ox = mCurrentPatch != nullptr ? float(mCurrentPatch->originX) : 0.0f;
    const float oz = mCurrentPatch != nullptr ? float(mCurrentPatch->originZ) : 0.0f;
    Vertex& vertex = mVertices[mVertexCount];
    vertex.x = float(x) + ox;
    vertex.y = y;
    vertex.z = float(z) + oz;
    vertex.colour = 0xFFFFFFFFu;
    vertex.u = float(x) * mTexScaleU + mTexOffset;
    vertex.v = float(z) * mTexScaleV + mTexOffset;
    vertex.detailU = float(x) * mDetailScale;
    vertex.detailV = float(z) * mNegativeDetailScale;
    return mVertexCount++;
}

void RoamTerrain::emitVisiblePatches() {
    // The arrays are made by the first emission after init: a terrain that is never drawn (the
    // dedicated server's) needs none, and for the largest triangle target they take some 90 MB.
    // The emission never holds more than one vertex per pool node and the window's corners, nor
    // more triangles than pool nodes.
    if (mVertices.empty() && mInitialised) {
        mVertices.assign(size_t(mTriangleLimit) + 4 * size_t(mDynamicPatchCount), Vertex{});
        mIndexes.assign(3 * size_t(mTriangleLimit), 0);
    }
    mVertexCount = mIndexCount = mTriangleCount = 0;
    const auto s = uint16_t(mPatchSize - 1);
    for (int32_t k = 0; k < mVisibleCount; ++k) {
        BinTriPatch* patch = mVisiblePatches[size_t(k)];
        mCurrentPatch = patch;
        const auto corner = [&](uint16_t x, uint16_t z) {
            return emitVertex(x, z, float(sampleAt(int64_t(x) + patch->originX, int64_t(z) + patch->originZ)));
        };
        const uint32_t c00 = corner(0, 0), cs0 = corner(s, 0), c0s = corner(0, s), css = corner(s, s);
        // Testing the last corner is enough: the count only grows, so if an earlier one did not
        // fit, this one did not either.
        if (css == kNoVertex) return;
        drawTriangleRec2(patch->leftRoot, c00, c0s, cs0, 0, 0, 0, s, s, 0);
        drawTriangleRec2(patch->rightRoot, css, cs0, c0s, s, s, s, 0, 0, s);
    }
}

// Walks the tree in the same corner order as split(). Corner vertices travel down as indexes, so a
// split node emits only its midpoint.
void RoamTerrain::drawTriangleRec2(BinTree* node, uint32_t apexIndex, uint32_t leftIndex, uint32_t rightIndex,
                                   uint16_t apexX, uint16_t apexZ, uint16_t leftX, uint16_t leftZ, uint16_t rightX,
                                   uint16_t rightZ) {
    if (node == nullptr || node->cullState == 0) return;
    if (node->leftChild == nullptr) {
        const size_t at = size_t(mIndexCount) * 3;
        if (at + 3 > mIndexes.size()) return;
        mIndexes[at] = apexIndex;
        mIndexes[at + 1] = leftIndex;
        mIndexes[at + 2] = rightIndex;
        node->firstIndex = uint32_t(at);
        ++mIndexCount;
        ++mTriangleCount;
        return;
    }
    const int64_t ox = mCurrentPatch != nullptr ? mCurrentPatch->originX : 0;
    const int64_t oz = mCurrentPatch != nullptr ? mCurrentPatch->originZ : 0;
    const auto cx = uint16_t((leftX + rightX) >> 1), cz = uint16_t((leftZ + rightZ) >> 1);
    const int hl = sampleAt(leftX + ox, leftZ + oz);
    const int hr = sampleAt(rightX + ox, rightZ + oz);
    const int hc = sampleAt(cx + ox, cz + oz);
    // Height of the old edge at its middle, with the half dropped: 10 and 21 give 15. A true
    // height of 25 and a morph of 0.5 then give 20.
    const int a = (hl + hr) >> 1;
    float m = node->morph;
    // Both sides of a shared base emit their own vertex at the same spot. Averaging the two
    // morphs, say 0.2 and 0.6 to 0.4, gives them the same height; otherwise a crack would open.
    if (node->baseNeighbour != nullptr && node->baseNeighbour->baseNeighbour == node)
        m = (m + node->baseNeighbour->morph) * 0.5f;
    const uint32_t n = emitVertex(cx, cz, float(a) + float(hc - a) * m);
    if (n == kNoVertex) return;
    drawTriangleRec2(node->leftChild, n, apexIndex, leftIndex, cx, cz, apexX, apexZ, leftX, leftZ);
    drawTriangleRec2(node->rightChild, n, rightIndex, apexIndex, cx, cz, rightX, rightZ, apexX, apexZ);
}

}  // namespace vosk::zarn::geom
