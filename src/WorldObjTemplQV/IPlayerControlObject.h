#pragma once
// Player-control objects (vehicles and the like): what the network manager needs so far.
#include <cstdint>
#include <vector>

#include "Engine/Core/IBase.h"

namespace vosk::zarn::world {

// The template class of projectiles, of soldiers and of player-control objects.
inline constexpr uint32_t CID_ProjectileTemplate = 38037;
inline constexpr uint32_t CID_QVSoldierTemplate = 38035;
inline constexpr uint32_t CID_PlayerControlObjectTemplate = 50370;
inline constexpr uint32_t CID_FlagTemplate = 38042;

class ICameraObject;
class IPlayer;

class IPlayerControlObject : public vosk::zarn::IBase {
public:
    virtual int getPcoId() const = 0;
    // Whether an object spawner holds the vehicle, and that spawner's id.
    virtual bool getObjectSpawnerHolding() const { return false; }
    virtual int getObjectSpawnerId() const { return -1; }
    virtual bool isOccupied() const { return false; }
    // The art position of the object (1: a scout camera's view).
    virtual int getArtPos() const { return 0; }
    // The object's cameras; a player seated here looks through the first.
    virtual const std::vector<ICameraObject*>& getCameras() const {
        static const std::vector<ICameraObject*> none;
        return none;
    }
    // Binds the player to this position.
    virtual void enter(IPlayer*) {}

protected:
    ~IPlayerControlObject() = default;
};

}  // namespace vosk::zarn::world
