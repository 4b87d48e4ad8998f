#pragma once
// The parts of the player-control interface that hand out its lists and offsets, kept in plain
// members, for test objects that answer the interface; an occupant leaves for no vehicle.
#include <list>
#include <map>
#include <vector>

#include "Engine/WorldObject/IPlayer.h"
#include "WorldObjTemplQV/IPlayerControlObject.h"

namespace korrin_test {

class PlayerControlStandIn : public vosk::zarn::world::IPlayerControlObject {
public:
    vosk::zarn::world::IPlayer* getOccupingPlayer() const override { return mOccupant; }
    vosk::zarn::world::IObject* getOccupingObject() const override { return mOccupingObject; }
    // The occupant leaves the position for no vehicle.
    bool exit() override { return takeOccupantOut(); }
    bool exitPlayer() override { return takeOccupantOut(); }
    bool takeOccupantOut() {
        if (mOccupant == nullptr) return false;
        mOccupant->setVehicle(nullptr, -1);
        mOccupant = nullptr;
        return true;
    }
    std::list<vosk::zarn::world::ICameraObject*>& getCameras() override { return mCameras; }
    std::map<int, IPlayerControlObject*>& getPcos() override { return mPcos; }
    std::vector<int>& getPcoPosId() override { return mPcoPosIds; }
    std::vector<vosk::zarn::world::IObject*>& getWeapons() override { return mWeapons; }
    vosk::zarn::Vec3& getNameTagOffset() override { return mNameTagOffset; }
    vosk::zarn::Vec3& getRidingWithOffset() override { return mRidingWithOffset; }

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
