/*
 * Keeps terrain settings in plain members behind the virtual accessors of ITerrainTemplate. A
 * setter stores its value and rebuilds nothing, so whoever uses a setting has to read it again to
 * see a change. The two setters that alter the ground, for vertical scale and sea floor level,
 * also advance the shared counter groundChanges.
 */
#pragma once
// The properties that the patch and the ROAM terrain templates keep alike, with their accessors:
// a terrain template derives from it and sets the defaults that differ between the two.
#include <cstdint>
#include <string>
#include <utility>

#include "Engine/Geom/TerrainBase.h"
#include "Engine/GeomPatchTerrain/ITerrainTemplate.h"

namespace vosk::zarn::geom {

// World size and shadow precision, which the console properties also reach through the interface,
// are not kept here.
class TerrainTemplateValues : public ITerrainTemplate {
public:
    void setName(const std::string& name) override { mName = name; }
    // The string getters return references to the members, so a held reference shows later changes
    // and must not outlive the template.
    const std::string& getName() const override { return mName; }
    void setFile(const std::string& file) override { mFile = file; }
    const std::string& getFile() override { return mFile; }
    void setMaterialMap(const std::string& name) override { mMaterialMap = name; }
    const std::string& getMaterialMap() override { return mMaterialMap; }
    void setMaterialSize(int size) override { mMaterialSize = size; }
    int getMaterialSize() override { return mMaterialSize; }
    // The name arrives by value and is moved into place, so a temporary string costs no second
    // copy.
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
    void setYScale(float scale) override {
        // The counter goes up on each call, even when the new scale equals the old one.
        ++groundChanges;
        mYScale = scale;
    }
    float getYScale() override { return mYScale; }
    void setWaterLevel(float level) override { mWaterLevel = level; }
    float getWaterLevel() override { return mWaterLevel; }
    void setWaveHeight(float height) override { mWaveHeight = height; }
    float getWaveHeight() override { return mWaveHeight; }
    void setWaterTexName(const std::string& name) override { mWaterTexName = name; }
    const std::string& getWaterTexName() override { return mWaterTexName; }
    // The parameter is a non-const reference, but it is only read; its three components are
    // copied, so no tie to the caller's vector remains.
    void setWaterTexScale(Vec3& scale) override { mWaterTexScale.set(scale.x, scale.y, scale.z); }
    const Vec3& getWaterTexScale() override { return mWaterTexScale; }
    void setSeaFloorLevel(float level) override {
        // Counted like a change of vertical scale; the water level and wave height setters leave
        // the counter alone.
        ++groundChanges;
        mSeaFloorLevel = level;
    }
    float getSeaFloorLevel() override { return mSeaFloorLevel; }

protected:
    // The defaults the two templates give differently.
    TerrainTemplateValues(std::string materialMap, int32_t texOffset, std::string waterTexName)
        : mMaterialMap(std::move(materialMap)), mTexOffsetX(texOffset), mTexOffsetY(texOffset),
          mWaterTexName(std::move(waterTexName)) {}

    std::string mName;
    std::string mFile;
    std::string mMaterialMap;
    int32_t mMaterialSize = 256;
    std::string mTexBaseName = "qv";
    std::string mDetailTexName = "detailmap.tga";
    float mDetailTexScale = 0.5f;
    // Both offsets have no initialiser here because the constructor starts them from its single
    // texOffset argument; afterwards they are set independently.
    int32_t mTexOffsetX;
    int32_t mTexOffsetY;
    int32_t mTargetTriCount = 5000;
    float mYScale = 0.6f;
    float mWaterLevel = 70.0f;
    float mWaveHeight = 0.0f;
    std::string mWaterTexName;
    Vec3 mWaterTexScale{0.004f, 0.012f, 0.01f};
    float mSeaFloorLevel = 5.0f;
};

}  // namespace vosk::zarn::geom
