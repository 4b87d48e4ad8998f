#pragma once
// The terrain that height queries use; none while no level is loaded.
namespace vosk::zarn::geom {

class ITerrain;

inline ITerrain* terrainBase = nullptr;

// Null clears it.
inline void setTerrainBase(ITerrain* terrain) { terrainBase = terrain; }

}  // namespace vosk::zarn::geom
