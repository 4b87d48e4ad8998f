#pragma once
// Player-control objects: vehicles, seats and free cameras, the objects a player occupies and
// steers. The answers given here are those of an object that has none of the parts asked for.
#include <cstdint>
#include <list>
#include <map>
#include <vector>

#include "Engine/Core/IBase.h"
#include "Engine/Math/Vector.h"
#include "WorldObjTemplQV/QVSoldier.h"

namespace vosk::zarn::world {

class ICameraObject;
class IObject;
class IPlayer;
class IPlayerObject;

// The template class of projectiles and of player-control objects.
inline constexpr uint32_t CID_ProjectileTemplate = 38037;
inline constexpr uint32_t CID_PlayerControlObjectTemplate = 50370;
// Answered by the templates of player-control objects (vehicles and the like).
inline constexpr uint32_t IID_IPlayerControlObjectTemplate = 50372;
inline constexpr uint32_t CID_FlagTemplate = 38042;
// The template class of a vehicle position's seat.
inline constexpr uint32_t CID_SeatObjectTemplate = 50374;

class IPlayerControlObject : public vosk::zarn::IBase {
public:
    virtual IPlayer* getOccupingPlayer() const { return nullptr; }
    // The object the occupant controls from the seat, such as its soldier.
    virtual IObject* getOccupingObject() const { return nullptr; }
    virtual bool isOccupied() const { return false; }
    virtual bool enter(IPlayer*) { return false; }
    virtual bool exit() { return false; }
    virtual bool exitPlayer() { return false; }
    // Whether the occupant may leave the position now.
    virtual bool isAllowedToExit() const { return true; }
    virtual int getPcoId() const = 0;
    virtual void setPcoId(int) {}
    virtual std::list<ICameraObject*>& getCameras() = 0;
    virtual void nextCamera() {}
    virtual ICameraObject* getActiveCamera() { return nullptr; }
    virtual std::map<int, IPlayerControlObject*>& getPcos() = 0;
    virtual std::vector<int>& getPcoPosId() = 0;
    virtual void clearWeapons() {}
    virtual void addWeapon(IObject*) {}
    virtual int getNWeapons() { return 0; }
    virtual std::vector<IObject*>& getWeapons() = 0;
    virtual IObject* getWeapon(int) { return nullptr; }
    virtual bool getSubPos() const { return false; }
    virtual bool getSonarPos() const { return false; }
    // The art position of the object (1: a scout camera's view).
    virtual int getArtPos() const { return 0; }
    virtual void setTeam(int) {}
    virtual void clearTeam() {}
    virtual int getTeam() const { return 0; }
    virtual void addPlayerInputObject(IPlayerObject*) {}
    virtual void removePlayerInputObject(IPlayerObject*) {}
    virtual void setTimeToLiveUnused(float) {}
    virtual void setObjectSpawnerId(int) {}
    // Whether an object spawner holds the vehicle, and that spawner's id.
    virtual int getObjectSpawnerId() const { return -1; }
    virtual void setObjectSpawnerHolding(bool) {}
    virtual bool getObjectSpawnerHolding() const { return false; }
    virtual Vec3& getNameTagOffset() = 0;
    // Where a follower looks at the vehicle from, relative to it, and the scale of its distance.
    virtual Vec3& getRidingWithOffset() = 0;
    virtual float getRidingWithDistMod() { return 1.0f; }

protected:
    ~IPlayerControlObject() = default;
};

// The template of player-control objects as the rules read it.
class IPlayerControlObjectTemplate : public vosk::zarn::IBase {
public:
    // The share of the vehicle's speed that a player leaving it keeps.
    virtual float getExitSpeedMod() const { return 0.0f; }

protected:
    ~IPlayerControlObjectTemplate() = default;
};

}  // namespace vosk::zarn::world
