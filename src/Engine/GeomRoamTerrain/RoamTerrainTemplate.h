#pragma once
// The geometry template of the ROAM terrain: the properties a level script sets, the terrains it
// builds from them, and the three script lines that create it again.
#include <cstdint>
#include <list>
#include <string>

#include "Engine/Core/IBase.h"
#include "Engine/GeomPatchTerrain/TerrainTemplateValues.h"
#include "Engine/Io/IConsoleSaveable.h"
#include "Engine/Math/Matrix.h"

namespace vosk::zarn::geom {

inline constexpr uint32_t CID_RoamTerrainTemplate = 0x8A769EFD;

class RoamTerrain;

class RoamTerrainTemplate : public TerrainTemplateValues, public io::IConsoleSaveable, public RefCounted {
public:
    RoamTerrainTemplate();
    ~RoamTerrainTemplate() override;

    static IBase* create(uint32_t iid, IBase* outer);

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;
    uint32_t getClassID() const override { return CID_RoamTerrainTemplate; }

    // The new terrain's geometry face carrying its creation reference, listed here; null (nothing
    // listed) when the terrain could not be built.
    IGeometry* createGeometry() override;
    // Drops the first listed entry of the terrain.
    void remove(RoamTerrain* terrain);
    const std::list<RoamTerrain*>& getTerrains() const { return mTerrains; }

    // Kept as a whole number, truncated toward zero (held at the ends of int's range; not a number
    // counts as 0).
    void setWorldSize(float size) override;
    float getWorldSize() override { return float(mWorldSize); }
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
    std::list<RoamTerrain*> mTerrains;
    int32_t mWorldSize = 4096;
};

}  // namespace vosk::zarn::geom
