#pragma once
// The level's ground: every caller that needs height, normal, slope, material or water level asks
// the global terrain. A null terrain (flat ground at height 10) stands in while no level terrain is
// installed.
#include <cstdint>
#include <vector>

#include "Engine/Core/IBase.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::rend {
class IRenderView;
}
namespace vosk::zarn::fx {
class Shadow;
}

namespace vosk::zarn::geom {

class IRenderContext;

inline constexpr uint32_t IID_ITerrain = 0x5FC276FEu;
inline constexpr uint32_t CID_NullTerrain = 0x173BE5FFu;

class ITerrain : public IBase {
public:
    virtual float getSizeX() const = 0;
    virtual float getSizeZ() const = 0;
    virtual void setDebugRLEenabled(bool enabled) = 0;
    virtual bool getDebugRLEenabled() = 0;
    virtual void setShadowAmbient(Vec3& ambient) = 0;
    virtual Vec3& getShadowAmbient() = 0;
    virtual void setShadowBorderFadeTime(float time) = 0;
    virtual float getShadowBorderFadeTime() = 0;
    virtual void setShadowSamplingCullY(float y) = 0;
    virtual float getShadowSamplingCullY() = 0;
    // The terrain's water surface pieces, or null.
    virtual void* getWaterPatches() = 0;
    virtual void setShadowStaticObjectsCullBox(Vec3& box) = 0;
    virtual Vec3& getShadowStaticObjectsCullBox() = 0;
    // The light intensity at the position.
    virtual float getIntensity(Vec3& position) = 0;
    virtual float getHeight(float x, float z) const = 0;
    // Height of the point above the ground.
    virtual float getAltitude(const Pos3& position) const = 0;
    virtual int getMaterial(float x, float z) const = 0;
    virtual void getNormal(float x, float z, Vec3& normal) const = 0;
    virtual float getHeightAndNormal(float x, float z, Vec3& normal) const = 0;
    // Angle of the ground from the horizontal.
    virtual float getSlope(float x, float z) const = 0;
    virtual float getWaterLevel(float x, float z) const = 0;
    virtual void setWaterLevel(float level) = 0;
    virtual bool getWaterVisible() = 0;
    // World units per height-map sample.
    virtual float getXZScale() const = 0;
    virtual void setLightVector(const Vec3& direction) = 0;
    virtual void getShadowCells(rend::IRenderView* view, rend::IRenderView* lightView,
                                std::vector<unsigned>& cells) = 0;
    virtual void getShadowCellsNew(rend::IRenderView*, fx::Shadow&) {}
    virtual void drawShadowCells(const std::vector<unsigned>& cells, rend::IRenderView* view,
                                 IRenderContext* context) = 0;
    virtual void drawLowestLod(rend::IRenderView* view, IRenderContext* context, unsigned flags) = 0;
    virtual void drawWater(rend::IRenderView* view, IRenderContext* context) = 0;
    virtual float getTextureLodFactor() { return 0.0f; }
    virtual void setTextureLodFactor(float) {}

protected:
    ~ITerrain() = default;
};

// The installed terrain; null only when no null terrain could be made. The geometry module
// installs it (setTerrainBase, Engine/Geom/Module/NullTerrain.h).
inline ITerrain* terrainBase = nullptr;
// Counts the changes of the installed terrain (setTerrainBase installing another one, or
// releaseTerrainBase): whoever keeps something of the terrain, such as its collider, compares the
// count it saw with this one before using what it kept.
inline uint32_t terrainBaseChanges = 0;
// Counts the changes to what a terrain answers for a place (its heights, normals and materials):
// a height map loaded, emptied or edited, a terrain set up or cleared, its scales, sea floor or
// kind of normals set. Whoever keeps such an answer for a place compares the count it saw, and
// terrainBaseChanges, before using the answer again.
inline uint32_t groundChanges = 0;

}  // namespace vosk::zarn::geom
