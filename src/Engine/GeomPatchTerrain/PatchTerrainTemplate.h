#pragma once
// The geometry template of the patch terrain: the properties a level script sets, the terrain it
// builds from them, and the script that creates it again.
#include <cstdint>
#include <string>

#include "Engine/Core/IBase.h"
#include "Engine/GeomPatchTerrain/TerrainTemplateValues.h"
#include "Engine/Io/IConsoleSaveable.h"

namespace vosk::zarn::geom {

inline constexpr uint32_t CID_PatchTerrainTemplate = 0x3AB14E7E;

class PatchTerrain;

// The terrain the latest successful createGeometry built; cleared when that terrain or any patch
// terrain template is destroyed.
extern PatchTerrain* lastCreatedPatchTerrain;

class PatchTerrainTemplate : public TerrainTemplateValues, public io::IConsoleSaveable, public RefCounted {
public:
    static constexpr float kMinLodDistance = 335.0f;

    PatchTerrainTemplate();
    ~PatchTerrainTemplate() override;

    static IBase* create(uint32_t iid, IBase* outer);

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;
    uint32_t getClassID() const override { return CID_PatchTerrainTemplate; }

    // The terrain's geometry face carrying its creation reference, or null when its init failed.
    IGeometry* createGeometry() override;

    void setWorldSize(float size) override { mWorldSize = size; }
    float getWorldSize() override { return mWorldSize; }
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
    float mWorldSize = 4096.0f;
    float mShadowPrecision = 4.0f;
    bool mCullBackFaces = true;
    float mLodDistance = 500.0f;
    IPatchShaderBuilder* mShaderBuilder = nullptr;
};

}  // namespace vosk::zarn::geom
