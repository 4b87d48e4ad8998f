#pragma once
// Player-control objects (vehicles and the like): what the network manager needs so far.
#include <cstdint>

#include "Engine/Core/IBase.h"

namespace vosk::zarn::world {

// The template class of projectiles, of soldiers and of player-control objects.
inline constexpr uint32_t CID_ProjectileTemplate = 38037;
inline constexpr uint32_t CID_QVSoldierTemplate = 38035;
inline constexpr uint32_t CID_PlayerControlObjectTemplate = 50370;

class IPlayerControlObject : public vosk::zarn::IBase {
public:
    virtual int getPcoId() const = 0;
    // Whether an object spawner holds the vehicle, and that spawner's id.
    virtual bool getObjectSpawnerHolding() const { return false; }
    virtual int getObjectSpawnerId() const { return -1; }
    virtual bool isOccupied() const { return false; }
    // The art position of the object (1: a scout camera's view).
    virtual int getArtPos() const { return 0; }

protected:
    ~IPlayerControlObject() = default;
};

}  // namespace vosk::zarn::world
