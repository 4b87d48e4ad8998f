#pragma once
// The building blocks of the ROAM terrain: the scale values and the triangle pool shared by every
// ROAM terrain, the binary triangle tree node with its crack-free split, and the terrain patch with
// its variance trees, water state and box.
#include <cstdint>

#include "Engine/Core/IBase.h"
#include "Engine/Math/BoundingBox.h"

namespace vosk::zarn::geom {

// A node of a binary triangle tree. The apex is the corner at the right angle; the hypotenuse runs
// from the left corner to the right corner. The base neighbour shares the hypotenuse, the left
// neighbour the leg from the apex to the left corner, the right neighbour the other leg. A node and
// a base neighbour whose base neighbour is the node form a diamond and split together.
struct BinTree {
    BinTree* baseNeighbour;
    BinTree* leftNeighbour;
    BinTree* rightNeighbour;
    BinTree* leftChild;
    BinTree* rightChild;
    uint8_t cullState;    // 0 outside, 1 crossing, 3 inside the view
    float morph;          // 0 to 1
    uint32_t firstIndex;  // where the emission put the leaf's index triple

    // A root: morph factor 1, no neighbours, no children.
    void makeRoot(float morphFactor = 1.0f);
    // Gives the node two children from the pool and passes its neighbours' links to them. When the
    // pool cannot give both, nothing changes and the pool's error flag stays set.
    void split2();
    // Splits the node and, first when needed, its base neighbour, so that no crack opens.
    void splitTriangle();
};

// The values shared by every ROAM terrain (one set per process) and the triangle pool.
class Base {
public:
    static inline float mWorldSize = 4096.0f;
    static inline int32_t mHeightmapSize = 512;
    static inline int32_t mPatchSize = 65;
    static inline int32_t mXZShift = 3;
    static inline float mYScale = 1.0f;
    static inline float mMorphRange = 0.001f;
    static inline float mXZScale = 8.0f;
    static inline float mOneOverXZScale = 0.125f;
    static inline float mYOverXZScale = 0.125f;
    static inline float mOneOverMorphRange = 1000.0f;
    static inline float mWorldPatchDiagSize = 4096.0f / 65.0f * 1.4142134f;

    static inline BinTree* mTriPool = nullptr;
    static inline int32_t mBinTriPoolSize = 0;
    static inline int32_t mFreeBinTriCnt = 0;
    static inline int32_t mError = 0;

    // A pool of count nodes; false (pool empty, size unchanged) when there is no memory for it.
    static bool initBinTriPool(int32_t count);
    // Every node free again and the error flag cleared.
    static void resetBinTriPool();
    static void releaseBinTriPool();
    // The next free node, from the pool's end toward its start; null (and the error flag set) when
    // the pool is used up.
    static BinTree* allocateNode();

    // The horizontal values that follow from the world size and the height map size; the patch
    // diagonal only when asked.
    static void deriveScales(bool patchDiagonal);
};

class BinTriPatch {
public:
    BinTriPatch();
    BinTriPatch(const BinTriPatch&) = delete;
    BinTriPatch& operator=(const BinTriPatch&) = delete;

    // Both variance trees over the patch's two roots (nodes 1 to length - 1; node k's children are
    // 2 k and 2 k + 1): each node holds the largest height error of it and its descendants / 256,
    // a node's error being its hypotenuse's midpoint against the mean of the hypotenuse's ends. Returns
    // the full-precision variance of the right root.
    int calcVarianceTree(int length);
    // Brings both variance trees up to date after the samples in the rectangle (patch-local grid
    // units, inclusive) changed, when they were up to date before: only the nodes whose triangle
    // reaches into the rectangle are computed again. The result equals calcVarianceTree's.
    void updateVarianceTree(int length, int minX, int minZ, int maxX, int maxZ);
    // The lowest and the highest of the samples the water state and the box are made of: the
    // patch-local squares' first corners (0 to patch size - 2 on each axis); none without squares.
    struct SampleRange {
        bool any = false;
        int low = 0;
        int high = 0;
    };
    SampleRange sampleRange() const;
    // 1 when every sample lies below the sea floor, else 3 when every sample lies above the water,
    // else 2; stored and returned. Levels in world units, already truncated.
    int calcIsUnderWater(int64_t waterLevel, int64_t seaFloorLevel) {
        return calcIsUnderWater(waterLevel, seaFloorLevel, sampleRange());
    }
    // The same from the patch's sample range (as sampleRange gives it, read once for both).
    int calcIsUnderWater(int64_t waterLevel, int64_t seaFloorLevel, const SampleRange& range);
    // The box of the patch in patch-local grid units.
    bool calcBoundingBox() { return calcBoundingBox(sampleRange()); }
    bool calcBoundingBox(const SampleRange& range);

    BinTree* leftRoot = nullptr;
    BinTree* rightRoot = nullptr;
    uint8_t* leftVariance = nullptr;
    uint8_t* rightVariance = nullptr;
    int32_t column = 0;
    int32_t row = 0;
    // Set by no operation of the terrain; a window patch borrows its static patch's.
    IBase* renderObject = nullptr;
    int32_t waterState = 3;
    int32_t originX = 0;
    int32_t originZ = 0;
    LocalBoundingBox box;
};

}  // namespace vosk::zarn::geom
