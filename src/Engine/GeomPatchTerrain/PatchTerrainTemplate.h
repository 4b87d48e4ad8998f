#pragma once
// The geometry template of the patch terrain: the properties a level script sets, the terrain it
// builds from them, and the script that creates it again.
#include <cstdint>
#include <string>

#include "Engine/Core/IBase.h"
#include "Engine/GeomPatchTerrain/ITerrainTemplate.h"
#include "Engine/Io/IConsoleSaveable.h"

namespace vosk::zarn::geom {

inline constexpr uint32_t CID_PatchTerrainTemplate = 0x3AB14E7E;

class PatchTerrain;

// The terrain the latest successful createGeometry built; cleared when that terrain or any patch
// terrain template is destroyed.
extern PatchTerrain* lastCreatedPatchTerrain;

class PatchTerrainTemplate : public ITerrainTemplate, public io::IConsoleSaveable, public RefCounted {
public:
    static constexpr float kMinLodDistance = 335.0f;

    PatchTerrainTemplate();
    ~PatchTerrainTemplate() override;

    static IBase* create(uint32_t iid, IBase* outer);

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;
    uint32_t getClassID() const override { return CID_PatchTerrainTemplate; }

    void setName(const std::string& name) override { mName = name; }
    const std::string& getName() const override { return mName; }
    // The terrain's geometry face carrying its creation reference, or null when its init failed.
    IGeometry* createGeometry() override;

    void setFile(const std::string& file) override { mFile = file; }
    const std::string& getFile() override { return mFile; }
    void setMaterialMap(const std::string& name) override { mMaterialMap = name; }
    const std::string& getMaterialMap() override { return mMaterialMap; }
    void setMaterialSize(int size) override { mMaterialSize = size; }
    int getMaterialSize() override { return mMaterialSize; }
    void setTexBaseName(std::string name) override { mTexBaseName = std::move(name); }
    const std::string& getTexBaseName() override { return mTexBaseName; }
    void setDetailTexName(std::string name) override { mDetailTexName = std::move(name); }
    const std::string& getDetailTexName() override { return mDetailTexName; }
    void setDetailTexScale(float scale) override { mDetailTexScale = scale; }
    float getDetailTexScale() override { return mDetailTexScale; }
    void setTexOffsetX(int offset) override { mTexOffsetX = offset; }
    int getTexOffsetX() override { return mTexOffsetX; }
    void setTexOffsetY(int offset) override { mTexOffsetY = offset; }
    int getTexOffsetY() override { return mTexOffsetY; }
    void setTargetTriCount(int count) override { mTargetTriCount = count; }
    int getTargetTriCount() override { return mTargetTriCount; }
    void setWorldSize(float size) override { mWorldSize = size; }
    float getWorldSize() override { return mWorldSize; }
    void setYScale(float scale) override { mYScale = scale; }
    float getYScale() override { return mYScale; }
    void setWaterLevel(float level) override { mWaterLevel = level; }
    float getWaterLevel() override { return mWaterLevel; }
    void setWaveHeight(float height) override { mWaveHeight = height; }
    float getWaveHeight() override { return mWaveHeight; }
    void setWaterTexName(const std::string& name) override { mWaterTexName = name; }
    const std::string& getWaterTexName() override { return mWaterTexName; }
    void setWaterTexScale(Vec3& scale) override { mWaterTexScale.set(scale.x, scale.y, scale.z); }
    const Vec3& getWaterTexScale() override { return mWaterTexScale; }
    void setSeaFloorLevel(float level) override { mSeaFloorLevel = level; }
    float getSeaFloorLevel() override { return mSeaFloorLevel; }
    void setShadowPrecision(float precision) override { mShadowPrecision = precision; }
    float getShadowPrecision() override { return mShadowPrecision; }
    // Writes the shadow bits of the terrain built last back to its file through a light sampler;
    // nothing without a built terrain.
    void mergeLightmaps(float first, float second) override;

    // The 17 lines that create this template again; true when the stream took all of them.
    bool makeScript(io::IStream* stream) override;
    std::string scriptText();

    virtual void setCullBackFaces(bool cull) { mCullBackFaces = cull; }
    virtual bool getCullBackFaces() { return mCullBackFaces; }
    // Stores the larger of the distance and 335.
    void setLodDistance(float distance);
    float getLodDistance() const { return mLodDistance; }
    IPatchShaderBuilder* getShaderBuilder() const { return mShaderBuilder; }

private:
    std::string mName;
    std::string mFile;
    std::string mMaterialMap = "materialmap";
    int32_t mMaterialSize = 256;
    std::string mTexBaseName = "qv";
    std::string mDetailTexName = "detailmap.tga";
    float mDetailTexScale = 0.5f;
    int32_t mTexOffsetX = 4;
    int32_t mTexOffsetY = 4;
    int32_t mTargetTriCount = 5000;
    float mWorldSize = 4096.0f;
    float mYScale = 0.6f;
    float mWaterLevel = 70.0f;
    float mWaveHeight = 0.0f;
    std::string mWaterTexName = "Texture/Water";
    Vec3 mWaterTexScale{0.004f, 0.012f, 0.01f};
    float mSeaFloorLevel = 5.0f;
    float mShadowPrecision = 4.0f;
    bool mCullBackFaces = true;
    float mLodDistance = 500.0f;
    IPatchShaderBuilder* mShaderBuilder = nullptr;
};

}  // namespace vosk::zarn::geom
