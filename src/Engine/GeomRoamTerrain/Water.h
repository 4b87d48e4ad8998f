#pragma once
// The water surface of the ROAM terrain: its level and sea floor, and, for a caller that draws,
// the patch positions of the view window that need water, three scrolling texture layers and a
// flat 3 x 3 vertex grid per collected position built into render blocks the caller supplies.
#include <cstdint>
#include <memory>

#include "Engine/Math/Vector.h"

namespace vosk::zarn {
class Frustum;
}
namespace vosk::zarn::rend {
class IVertexBlock;
class IIndexBlock;
}  // namespace vosk::zarn::rend

namespace vosk::zarn::geom {

class Water {
public:
    // Vertex layout A: position, colour, layer-1 texture coordinates, the vector to the eye.
    struct VertexA {
        float x, y, z;
        uint32_t color;
        float u, v;
        float eyeX, eyeY, eyeZ;
    };
    // Vertex layout B: position, colour, layer-2 and layer-3 texture coordinates.
    struct VertexB {
        float x, y, z;
        uint32_t color;
        float u2, v2, u3, v3;
    };
    static_assert(sizeof(VertexA) == 36 && sizeof(VertexB) == 32, "water vertices are nine and eight 32-bit values");

    struct PatchRecord {
        VertexB verticesB[9];
        VertexA verticesA[9];
        int32_t firstIndex;
        int32_t column, row;
    };

    struct Layer {
        float offsetU = 0.0f, offsetV = 0.0f;
        float speedU = 0.0f, speedV = 0.0f;
    };

    Water();
    ~Water();
    Water(const Water&) = delete;
    Water& operator=(const Water&) = delete;

    // count patch records (capacity) and the level; false (no records) without memory.
    bool init(int32_t count, float level);
    float getWaterLevel() const { return mWaterLevel; }
    // The level and its form in sample units.
    void setWaterLevel(float level);
    int32_t getSampleWaterLevel() const { return mSampleWaterLevel; }
    float getSeaFloorLevel() const { return mSeaFloorLevel; }
    void setSeaFloorLevel(float level) { mSeaFloorLevel = level; }
    void setCurrentEyePosition(Vec3 eye) { mEye = eye; }
    const Vec3& getLightVector() const { return mLightVector; }
    void setLightVector(const Vec3& v);
    void setDiffuseWaterBlendMode() {}

    // Starts a frame: scrolls the layers by the world's frame time and empties the collection.
    void resetWaterPatches();
    // Collects the window position; refused past the capacity.
    void addWaterPatch(int32_t column, int32_t row);
    // Whether the water plane of the window position (grid units) lies in the frustum.
    bool cullWaterPatch(int32_t column, int32_t row, const Frustum& frustum) const;
    // Fills the blocks with the collected positions' vertices and indexes.
    void buildWaterVertexBuffers();

    int32_t getPatchCount() const { return mPatchCount; }
    int32_t getCapacity() const { return mCapacity; }
    const PatchRecord* getPatch(int32_t index) const {
        return index >= 0 && index < mPatchCount ? &mPatches[size_t(index)] : nullptr;
    }
    int32_t getVertexCount() const { return mVertexCount; }
    int32_t getIndexCount() const { return mIndexCount; }
    const Layer& getLayer(int index) const { return mLayers[index]; }
    float getTextureScale(int index) const { return mTexScales[index]; }
    // The terrain's template gives the three layers' scales.
    void setTextureScales(const Vec3& scales);

    // The drawing side's blocks (counted; none on the server). Released by the water.
    rend::IVertexBlock* vertexBlockA = nullptr;
    rend::IVertexBlock* vertexBlockB = nullptr;
    rend::IIndexBlock* indexBlock = nullptr;

private:
    Vec3 mEye{0.0f, 0.0f, 0.0f};
    int32_t mVertexCount = 0;
    int32_t mIndexCount = 0;
    float mWaterLevel = 0.0f;
    int32_t mSampleWaterLevel = 0;
    float mSeaFloorLevel = 0.0f;
    int32_t mPatchCount = 0;
    int32_t mCapacity = 256;
    std::unique_ptr<PatchRecord[]> mPatches;
    Layer mLayers[3];
    float mTexScales[3] = {0.004f, 0.012f, 0.01f};
    Vec3 mLightVector{0.6f, 0.3f, 0.6f};
};

}  // namespace vosk::zarn::geom
