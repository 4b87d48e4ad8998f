#pragma once
// A local map of levels 0 to 3 on flat ground, every level free until a test blocks cells of it,
// with the vehicle that searches it; the flat ground is the process's terrain while it lives.
#include <memory>

#include "../Engine/Geom/TerrainStandIn.h"
#include "AIPathFinding/Main/CellMap.h"
#include "AIPathFinding/Main/LocalMap.h"
#include "AIPathFinding/Main/Vehicle.h"
#include "Engine/Geom/TerrainBase.h"
#include "PathGrid.h"

namespace korrin_test {

class FlatGround final : public TerrainStandIn {
public:
    float getHeight(float, float) const override { return 10.0f; }
    void getNormal(float, float, Vec3& normal) const override { normal = Vec3(0.0f, 1.0f, 0.0f); }
    // Height and normal in one call, as a real terrain answers them.
    float getHeightAndNormal(float, float, Vec3& normal) const override {
        normal = Vec3(0.0f, 1.0f, 0.0f);
        return 10.0f;
    }
    int getMaterial(float, float) const override { return 1; }
    float getSlope(float, float) const override { return 0.0f; }
    float getWaterLevel(float, float) const override { return 0.0f; }
    float getSizeX() const override { return 65536.0f; }
    float getSizeZ() const override { return 65536.0f; }
};

class FlatLocalMap {
public:
    FlatLocalMap(int bits, unsigned maxLevel, int minSearchLevel)
        : mGrid(bits), mMap("Search", &mGround, false, 1.0f, 30.0f, 0, maxLevel, bits, bits),
          mVehicle(&mMap, 0, minSearchLevel, nullptr) {
        mPreviousTerrain = vosk::zarn::geom::terrainBase;
        vosk::zarn::geom::terrainBase = &mGround;
        for (unsigned level = 0; level <= maxLevel; ++level)
            mMap.getLevelMap(int(level))->unPack(vosk::qv::ai::MapPos(0, 0, 0), vosk::qv::ai::MapPos(0, 0, 0));
    }
    ~FlatLocalMap() { vosk::zarn::geom::terrainBase = mPreviousTerrain; }
    FlatLocalMap(const FlatLocalMap&) = delete;
    FlatLocalMap& operator=(const FlatLocalMap&) = delete;

    // Blocks the level's cell holding grid position (x, z).
    void block(int level, int x, int z, unsigned value = 1) {
        mMap.getLevelMap(level)->setPixel(vosk::qv::ai::MapPos(x, 0, z), value);
    }
    // Blocks (x, z) at level 0 and the cells holding it at every level above, as generation does.
    void blockAll(int x, int z) {
        for (unsigned level = 0; level <= mMap.getMaxLevel(); ++level) block(int(level), x, z);
    }
    vosk::qv::ai::Vehicle& vehicle() { return mVehicle; }
    vosk::qv::ai::LocalMap& map() { return mMap; }

private:
    ScopedPathGrid mGrid;
    FlatGround mGround;
    vosk::qv::ai::LocalMap mMap;
    vosk::qv::ai::Vehicle mVehicle;
    vosk::zarn::geom::ITerrain* mPreviousTerrain = nullptr;
};

}  // namespace korrin_test
