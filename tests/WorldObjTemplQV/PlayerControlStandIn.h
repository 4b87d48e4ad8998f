#pragma once
// Every operation of the player-control interface, for test objects that answer it: the lists and
// offsets are plain members, the rest answers as a free position of nobody's; an occupant leaves
// for no vehicle.
#include <list>
#include <map>
#include <vector>

#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerControlObject.h"

namespace korrin_test {

class PlayerControlStandIn : public vosk::zarn::world::IPlayerControlObject {
public:
    vosk::zarn::world::IPlayer* getOccupingPlayer() const override { return mOccupant; }
    vosk::zarn::world::IObject* getOccupingObject() const override { return mOccupingObject; }
    bool isOccupied() const override { return false; }
    void enter(vosk::zarn::world::IPlayer*) override {}
    // The occupant leaves the position for no vehicle.
    void exit() override { takeOccupantOut(); }
    vosk::zarn::world::IObject* exitPlayer() override {
        takeOccupantOut();
        return mOccupingObject;
    }
    bool takeOccupantOut() {
        if (mOccupant == nullptr) return false;
        mOccupant->setVehicle(nullptr, -1);
        mOccupant = nullptr;
        return true;
    }
    int getPcoId() const override { return 0; }
    void setPcoId(int) override {}
    std::list<vosk::zarn::world::ICameraObject*>& getCameras() override { return mCameras; }
    void nextCamera() override {}
    vosk::zarn::world::ICameraObject* getActiveCamera() override { return nullptr; }
    std::map<int, IPlayerControlObject*>& getPcos() override { return mPcos; }
    std::vector<int>& getPcoPosId() override { return mPcoPosIds; }
    void clearWeapons() override {}
    void addWeapon(vosk::zarn::world::IObject*) override {}
    int getNWeapons() override { return 0; }
    std::vector<vosk::zarn::world::IObject*>& getWeapons() override { return mWeapons; }
    vosk::zarn::world::IObject* getWeapon(int) override { return nullptr; }
    bool getSubPos() override { return false; }
    bool getSonarPos() override { return false; }
    bool getArtPos() override { return false; }
    void setTeam(int) override {}
    void clearTeam() override {}
    int getTeam() override { return 0; }
    void addPlayerInputObject(vosk::zarn::world::IPlayerObject*) override {}
    void removePlayerInputObject(vosk::zarn::world::IPlayerObject*) override {}
    void setTimeToLiveUnused(float) override {}
    void setObjectSpawnerId(int) override {}
    int getObjectSpawnerId() const override { return -1; }
    void setObjectSpawnerHolding(bool) override {}
    bool getObjectSpawnerHolding() const override { return false; }
    vosk::zarn::Vec3& getNameTagOffset() override { return mNameTagOffset; }
    vosk::zarn::Vec3& getRidingWithOffset() override { return mRidingWithOffset; }
    float getRidingWithDistMod() override { return 1.0f; }

    vosk::zarn::world::IPlayer* mOccupant = nullptr;
    vosk::zarn::world::IObject* mOccupingObject = nullptr;
    std::list<vosk::zarn::world::ICameraObject*> mCameras;
    std::map<int, IPlayerControlObject*> mPcos;
    std::vector<int> mPcoPosIds;
    std::vector<vosk::zarn::world::IObject*> mWeapons;
    vosk::zarn::Vec3 mNameTagOffset{0.0f, 0.0f, 0.0f};
    vosk::zarn::Vec3 mRidingWithOffset{0.0f, 0.0f, 0.0f};
};

}  // namespace korrin_test
