#pragma once
// The players' soldiers and lives as the game knows them, for the HUD tests: a player whose
// vehicle is not his soldier is in a vehicle.
#include <cstdint>
#include <map>
#include <string>

#include "WorldObjTemplQV/GameObjectHost.h"

namespace korrin_test {

class SoldierHost final : public vosk::zarn::world::GameObjectHost {
public:
    using IObject = vosk::zarn::world::IObject;
    using IPlayer = vosk::zarn::world::IPlayer;
    bool isServer() override { return true; }
    void giveDamage(IObject*, float, const vosk::zarn::Pos3&) override {}
    void destroyObject(IObject*) override {}
    void setCamera(IPlayer*, vosk::zarn::world::ICameraObject*) override {}
    int getTeam(IPlayer*) override { return 1; }
    bool getIsAlive(IPlayer*) override { return alive; }
    bool getActiveCombatArea(float&, float&, float&, float&) override { return false; }
    int getMaterialToGiveDamage() override { return 0; }
    bool setPositionNetworkable(IObject*) override { return false; }
    IObject* getDefaultVehicle(IPlayer*) override { return soldier; }
    // The game's kit table; none unless the test gives one.
    const std::map<int32_t, std::string>* getKits() override { return kits; }
    IObject* soldier = nullptr;
    bool alive = true;
    const std::map<int32_t, std::string>* kits = nullptr;
};

}  // namespace korrin_test
