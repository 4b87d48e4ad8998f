#pragma once
// The geometry template of the ROAM terrain: the properties a level script sets, the terrains it
// builds from them, and the three script lines that create it again.
#include <cstdint>
#include <list>
#include <string>

#include "Engine/Core/IBase.h"
#include "Engine/GeomPatchTerrain/ITerrainTemplate.h"
#include "Engine/Io/IConsoleSaveable.h"
#include "Engine/Math/Matrix.h"

namespace vosk::zarn::geom {

inline constexpr uint32_t CID_RoamTerrainTemplate = 0x8A769EFD;

class RoamTerrain;

class RoamTerrainTemplate : public ITerrainTemplate, public io::IConsoleSaveable, public RefCounted {
public:
    RoamTerrainTemplate();
    ~RoamTerrainTemplate() override;

    static IBase* create(uint32_t iid, IBase* outer);

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;
    uint32_t getClassID() const override { return CID_RoamTerrainTemplate; }

    void setName(const std::string& name) override { mName = name; }
    const std::string& getName() const override { return mName; }
    // The new terrain's geometry face carrying its creation reference, listed here; null (nothing
    // listed) when the terrain could not be built.
    IGeometry* createGeometry() override;
    // Drops the first listed entry of the terrain.
    void remove(RoamTerrain* terrain);
    const std::list<RoamTerrain*>& getTerrains() const { return mTerrains; }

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
    // Kept as a whole number, truncated toward zero (held at the ends of int's range; not a number
    // counts as 0).
    void setWorldSize(float size) override;
    float getWorldSize() override { return float(mWorldSize); }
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
    // This template keeps no shadow precision and merges no lightmaps.
    void setShadowPrecision(float) override {}
    float getShadowPrecision() override { return 0.0f; }
    void mergeLightmaps(float, float) override {}

    // The three lines that create this template again; true when the stream took all of them.
    bool makeScript(io::IStream* stream) override;
    std::string scriptText();

    // The terrain's scales (x, y, z on the diagonal), written by the terrain it builds.
    Mat4& getScaleMatrix() { return mScaleMatrix; }

private:
    Mat4 mScaleMatrix;
    std::string mName;
    std::string mMaterialMap = "material.map";
    std::string mFile;
    std::list<RoamTerrain*> mTerrains;
    int32_t mMaterialSize = 256;
    int32_t mTargetTriCount = 5000;
    int32_t mWorldSize = 4096;
    float mYScale = 0.6f;
    std::string mTexBaseName = "qv";
    std::string mDetailTexName = "detailmap.tga";
    float mDetailTexScale = 0.5f;
    int32_t mTexOffsetX = 0;
    int32_t mTexOffsetY = 0;
    float mWaterLevel = 70.0f;
    float mWaveHeight = 0.0f;
    std::string mWaterTexName;
    Vec3 mWaterTexScale{0.004f, 0.012f, 0.01f};
    float mSeaFloorLevel = 5.0f;
};

}  // namespace vosk::zarn::geom
