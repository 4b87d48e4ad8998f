#pragma once
// Player-control objects: a vehicle and each of its gunner and passenger positions. One vehicle is
// one tree of objects whose root is a player-control object; every further position below it is
// another one with its own position id. Each position keeps its occupant, cameras, weapons and
// input parts; the root also keeps the vehicle's team, every position by id, the spawn points it
// carries, the time an abandoned vehicle has left before it takes damage and a submarine's oxygen.
#include <cstdint>
#include <list>
#include <map>
#include <vector>

#include "Engine/Math/Vector.h"
#include "Engine/WorldObjTemplBase/Bundle.h"
#include "Engine/WorldObject/IPlayerControlObject.h"

namespace vosk::zarn::world {

class PlayerControlObjectTemplate;

class PlayerControlObject : public IPlayerControlObject, public Bundle {
public:
    // Copies the template's position id and alternative exit position; joins the update list and
    // the frame updates.
    explicit PlayerControlObject(const PlayerControlObjectTemplate* objectTemplate);

    // The class manager's factory. Objects need their template, so this makes none: it gives null.
    static IBase* create(uint32_t iid, IBase* outer);

    int32_t addRef() override { return Bundle::addRef(); }
    int32_t release() override { return Bundle::release(); }
    IBase* queryInterface(uint32_t iid) const override;

    // ---- World object ----
    // The simple object's init; the root numbers the positions of its tree and fills their
    // cameras, its positions map and spawn points; every position collects its weapons and input
    // parts, initialises its AI object and registers with the object manager.
    void init() override;
    void destroy() override;
    // A position with id 0 inside another position makes that one let its occupant out first.
    void immediateDestroy() override;
    // The root's half-second checks: abandonment, the playing area and a submarine's depth.
    void handleFrameUpdate(float time) override;
    // Material 99 destroys the vehicle (on the server); an obstacle is told of the contact.
    bool handleCollision(IObject* other, const Vec3& speed, const Vec3& secondVector, const Vec3& relativePosition,
                         int ownMaterial, int otherMaterial) override;
    // The occupant's object first; then, unless destroyed, weapons and input parts.
    void handlePlayerInput(IPlayer* player, const io::PlayerInput& input, float time) override;
    // Messages of another input id are dropped, except 20, which puts the occupant out.
    void handleMessage(TemplateMessage message, IPlayer* player) override;
    void initNetworkableComp() override;

    // ---- Submarine ----
    virtual float getSubmarineCurrentOxygenLevel() const { return mOxygenLevel; }
    // The physics node's depth under water, 0 without a node.
    virtual float getSubmarineCurrentDepth();
    virtual float getSubmarineMaxDepth();
    virtual void getSubmarinePeriscopeDepth(float* min, float* max);

    // ---- Player control ----
    IPlayer* getOccupingPlayer() const override { return mOccupingPlayer; }
    IObject* getOccupingObject() const override { return mOccupingObject; }
    bool isOccupied() const override { return mOccupied; }
    void enter(IPlayer* player) override;
    void exit() override;
    IObject* exitPlayer() override;
    int getPcoId() const override { return mPcoId; }
    void setPcoId(int id) override {
        if (mPcoId == -1) mPcoId = id;
    }
    std::list<ICameraObject*>& getCameras() override { return mCameras; }
    void nextCamera() override;
    ICameraObject* getActiveCamera() override;
    std::map<int, IPlayerControlObject*>& getPcos() override { return mPcos; }
    std::vector<int>& getPcoPosId() override;
    void clearWeapons() override { mWeapons.clear(); }
    void addWeapon(IObject* weapon) override { mWeapons.push_back(weapon); }
    int getNWeapons() override { return static_cast<int>(mWeapons.size()); }
    std::vector<IObject*>& getWeapons() override { return mWeapons; }
    IObject* getWeapon(int index) override;
    bool getSubPos() override;
    bool getSonarPos() override;
    bool getArtPos() override;
    void setTeam(int team) override;
    void clearTeam() override;
    int getTeam() override { return mTeam; }
    void addPlayerInputObject(IPlayerObject* object) override;
    void removePlayerInputObject(IPlayerObject* object) override;
    void setTimeToLiveUnused(float seconds) override {
        mTimeToLiveUnused = seconds;
        mInitialTimeToLiveUnused = seconds;
    }
    void setObjectSpawnerId(int id) override { mObjectSpawnerId = id; }
    int getObjectSpawnerId() const override { return mObjectSpawnerId; }
    void setObjectSpawnerHolding(bool holding) override { mObjectSpawnerHolding = holding; }
    bool getObjectSpawnerHolding() const override { return mObjectSpawnerHolding; }
    Vec3& getNameTagOffset() override;
    Vec3& getRidingWithOffset() override;
    float getRidingWithDistMod() override;

    // ---- Plain members ----
    // Stores the index; with one camera the occupant gets it whatever the index, with more the
    // one at the index (none outside the list).
    void setCurrentCamera(int index);
    int getCurrentCamera() const { return mCurrentCamera; }
    // The remaining time before an unused vehicle takes damage; -1 while the check is off.
    float getTimeToLiveUnused() const { return mTimeToLiveUnused; }
    // Whether the occupant may leave now: a submarine not below the water, a restricted exit by a
    // free line out to the exit place or to its mirror (which is then used).
    bool isAllowedToExit();
    const Vec3& getAltSoldierExitPosition() const { return mAltSoldierExitPosition; }
    bool getUseAltExit() const { return mUseAltExit; }
    const std::list<IPlayerObject*>& getPlayerInputObjects() const { return mPlayerInputObjects; }
    std::vector<IObject*>& getSpawnPoints() { return mSpawnPoints; }
    const PlayerControlObjectTemplate* getPcoTemplate() const { return mPcoTemplate; }

protected:
    ~PlayerControlObject() override;

private:
    // The abandoned-vehicle count-down and the playing area, on the server.
    void checkAbandoned(float step);
    void checkSubmarine(float step);
    // The server's damage to this vehicle: no attacker and no weapon.
    void damageVehicle(float amount, const Pos3& at);
    // Entering and leaving: the spawn points on or off (with disableSpawnPointsOnEnter), a
    // submarine's hulls set straight (on the server), the exit place in the position's own
    // coordinates and in the world, and the way out to a test point in own coordinates.
    void switchSpawnPoints(bool on);
    void resetSubmarineHulls();
    Vec3 exitOffset() const;
    Mat4 exitTransformation() const;
    bool exitLineIsFree(const Vec3& testOffset);

    const PlayerControlObjectTemplate* mPcoTemplate;
    bool mOccupied = false;
    int mPcoId = -1;
    IPlayer* mOccupingPlayer = nullptr;
    IObject* mOccupingObject = nullptr;
    std::list<ICameraObject*> mCameras;
    int mCurrentCamera = 0;
    std::map<int, IPlayerControlObject*> mPcos;
    std::list<IPlayerObject*> mPlayerInputObjects;
    std::vector<IObject*> mWeapons;
    std::vector<IObject*> mSpawnPoints;
    int mTeam = 0;
    int mTeamClaims = 0;
    // Kept up to date for submarines only; 1.0 for every other vehicle.
    float mOxygenLevel = 1.0f;
    float mTimeToLiveUnused = -1.0f;
    float mInitialTimeToLiveUnused = -1.0f;
    int mObjectSpawnerId = -1;
    bool mObjectSpawnerHolding = false;
    Vec3 mAltSoldierExitPosition{0.0f, 0.0f, 0.0f};
    bool mUseAltExit = false;
    float mAccumulatedFrameTime = 0.0f;
};

}  // namespace vosk::zarn::world
