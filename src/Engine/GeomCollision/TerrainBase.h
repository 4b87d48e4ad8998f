#pragma once
// The terrain that height and light queries use; none while no level is loaded.
#include "Engine/Core/IBase.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::geom {

class ITerrain : public IBase {
public:
    // The terrain light intensity at the position.
    virtual float getIntensity(Vec3& position) = 0;
    // The size below which static objects take their light from the terrain.
    virtual Vec3 getShadowStaticObjectsCullBox() = 0;

protected:
    ~ITerrain() = default;
};

inline ITerrain* terrainBase = nullptr;

// Null clears it.
inline void setTerrainBase(ITerrain* terrain) { terrainBase = terrain; }

}  // namespace vosk::zarn::geom
