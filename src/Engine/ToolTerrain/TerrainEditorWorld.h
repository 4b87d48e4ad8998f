#pragma once
// What the terrain editor asks of the running world: the level's folder, the level's height map
// with its file and editing face, and the ground's height.
#include <string>

namespace vosk::zarn::geom {
class IHeightMapDeformable;
}

namespace vosk::zarn::tool {

// The loaded level's folder ("korrin/levels/<name>/"); empty without a game.
std::string levelPath();
// The global height map's editing face, or null.
geom::IHeightMapDeformable* levelHeightMap();
// The installed terrain's height at the world position; 0 without a terrain.
float terrainHeight(float x, float z);

}  // namespace vosk::zarn::tool
