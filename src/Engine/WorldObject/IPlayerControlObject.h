#pragma once
// Player-control objects: everything a player controls or rides in (a vehicle, each of its gunner
// and passenger positions, a soldier, the free camera), and the interface of their templates.
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "Engine/Core/IBase.h"
#include "Engine/Math/Vector.h"
#include "Engine/WorldObject/ObjectEnums.h"
#include "Engine/WorldObject/SoldierFace.h"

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
// Answered by a seat object.
inline constexpr uint32_t IID_ISeatObject = 50376;

class IPlayerControlObject : public vosk::zarn::IBase {
public:
    // The player occupying this position, null when it is free.
    virtual IPlayer* getOccupingPlayer() const = 0;
    // The occupant's own object (his soldier), null when free.
    virtual IObject* getOccupingObject() const { return nullptr; }
    virtual bool isOccupied() const = 0;
    // The player takes this position.
    virtual void enter(IPlayer* player) = 0;
    // The occupant leaves at the exit location and gets his own object back.
    virtual void exit() = 0;
    // The occupant is released without placing his object; that object is returned.
    virtual IObject* exitPlayer() = 0;
    // The position's id within its vehicle; set only while it is still -1.
    virtual int getPcoId() const = 0;
    virtual void setPcoId(int id) = 0;
    // The position's cameras in camera-id order, the switch to the next one and the current one.
    virtual std::list<ICameraObject*>& getCameras() = 0;
    virtual void nextCamera() = 0;
    virtual ICameraObject* getActiveCamera() = 0;
    // Every position of the vehicle by id (filled on the root only).
    virtual std::map<int, IPlayerControlObject*>& getPcos() = 0;
    // The positions the occupant may switch to directly; empty: every one.
    virtual std::vector<int>& getPcoPosId() = 0;
    virtual void clearWeapons() = 0;
    virtual void addWeapon(IObject* weapon) = 0;
    virtual int getNWeapons() = 0;
    virtual std::vector<IObject*>& getWeapons() = 0;
    // Null, after a message, for an index outside the list.
    virtual IObject* getWeapon(int index) = 0;
    // A submarine, a sonar position, an artillery position.
    virtual bool getSubPos() = 0;
    virtual bool getSonarPos() = 0;
    virtual bool getArtPos() = 0;
    // One claim of the vehicle for a team, one claim released, the team (0 for none).
    virtual void setTeam(int team) = 0;
    virtual void clearTeam() = 0;
    virtual int getTeam() = 0;
    // Objects below the position that take the occupant's input.
    virtual void addPlayerInputObject(IPlayerObject* object) = 0;
    virtual void removePlayerInputObject(IPlayerObject* object) = 0;
    // How long an empty vehicle may stay unused before it takes damage.
    virtual void setTimeToLiveUnused(float seconds) = 0;
    // The object spawner that made the vehicle (-1 for none) and whether it still holds it.
    virtual void setObjectSpawnerId(int id) = 0;
    virtual int getObjectSpawnerId() const = 0;
    virtual void setObjectSpawnerHolding(bool holding) = 0;
    virtual bool getObjectSpawnerHolding() const = 0;
    // Where the name tag and the riding-with display sit, and the display's distance modifier.
    virtual Vec3& getNameTagOffset() = 0;
    virtual Vec3& getRidingWithOffset() = 0;
    virtual float getRidingWithDistMod() = 0;

protected:
    ~IPlayerControlObject() = default;
};

// The settings of a player-control object template that the objects, the rules and the head-up
// display read. Each is a plain store or read, except setPcoFlags, which adds bits.
class IPlayerControlObjectTemplate : public vosk::zarn::IBase {
public:
    virtual void setPcoId(int id) = 0;
    virtual int getPcoId() = 0;
    virtual void setPcoFlags(int flags) = 0;
    virtual int getPcoFlags() const = 0;
    virtual void setGuiIndex(int index) = 0;
    virtual int getGuiIndex() = 0;
    virtual void setVehicleIcon(std::string icon) = 0;
    virtual std::string getVehicleIcon() = 0;
    virtual void setVehicleIconPos(const Vec2& position) = 0;
    virtual Vec2 getVehicleIconPos() = 0;
    virtual void setNumberOfWeaponIcons(int count) = 0;
    virtual int getNumberOfWeaponIcons() = 0;
    virtual void setPrimaryAmmoIcon(std::string icon) = 0;
    virtual std::string getPrimaryAmmoIcon() = 0;
    virtual void setPrimaryAmmoBar(AmmoBar bar) = 0;
    virtual AmmoBar getPrimaryAmmoBar() = 0;
    virtual void setSecondaryAmmoIcon(std::string icon) = 0;
    virtual std::string getSecondaryAmmoIcon() = 0;
    virtual void setSecondaryAmmoBar(AmmoBar bar) = 0;
    virtual AmmoBar getSecondaryAmmoBar() = 0;
    virtual void setHasTurretIcon(bool on) = 0;
    virtual bool getHasTurretIcon() = 0;
    virtual void setCrossHairType(CrossHairType type) = 0;
    virtual CrossHairType getCrossHairType() = 0;
    virtual void setCrossHairIcon(std::string icon) = 0;
    virtual std::string getCrossHairIcon() = 0;
    virtual void setVehicleCategory(VehicleCategory category) = 0;
    virtual VehicleCategory getVehicleCategory() = 0;
    virtual void setVehicleType(VehicleType type) = 0;
    virtual VehicleType getVehicleType() = 0;
    virtual void setToolTipType(ToolTipType type) = 0;
    virtual ToolTipType getToolTipType() = 0;
    virtual void setMinimapIcon(std::string icon) = 0;
    virtual std::string getMinimapIcon() = 0;
    virtual void setMinimapIconSize(int size) = 0;
    virtual int getMinimapIconSize() = 0;
    virtual void setSoldierExitLocation(const Vec3& position, const Vec3& rotation) = 0;
    virtual void setArtPos(bool on) = 0;
    virtual bool getArtPos() = 0;
    virtual void setSubPos(bool on) = 0;
    virtual bool getSubPos() = 0;
    virtual void setSonarPos(bool on) = 0;
    virtual bool getSonarPos() = 0;
    virtual void setDirBarXScale(float value) = 0;
    virtual float getDirBarXScale() = 0;
    virtual void setDirBarYScaleAbove(float value) = 0;
    virtual float getDirBarYScaleAbove() = 0;
    virtual void setDirBarYScaleBelow(float value) = 0;
    virtual float getDirBarYScaleBelow() = 0;
    virtual void setDirBarRotate(float value) = 0;
    virtual float getDirBarRotate() = 0;
    virtual void setDirBarYScaleMin(float value) = 0;
    virtual float getDirBarYScaleMin() = 0;
    virtual void setDirBarYScaleMax(float value) = 0;
    virtual float getDirBarYScaleMax() = 0;
    virtual void setNameTagOffset(Vec3 offset) = 0;
    virtual Vec3& getNameTagOffset() = 0;
    virtual void setRidingWithOffset(Vec3 offset) = 0;
    virtual Vec3& getRidingWithOffset() = 0;
    virtual void setRidingWithDistMod(float value) = 0;
    virtual float getRidingWithDistMod() = 0;

protected:
    ~IPlayerControlObjectTemplate() = default;
};

}  // namespace vosk::zarn::world
