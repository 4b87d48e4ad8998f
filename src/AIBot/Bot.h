#pragma once
// A bot as the rest of the AI holds it: every operation the behaviours, plans, the plan
// interpreter, the strategic AI and the bot manager call, in their fixed order. The bot main
// object is the only concrete bot (getBotType() 0; this interface answers 1).
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <utility>

#include "AI/BotLodLevel.h"
#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::io {
struct PlayerInput;
}
namespace vosk::zarn::world {
class IObject;
class IPlayer;
}  // namespace vosk::zarn::world

namespace vosk::qv::ai {

class AILandingZone;
class AIPlayer;
class BAPContext;
struct FireCorrectionData;
class BotScriptDebugger;
class PlanInterpreter;
class BotMemory;
struct BotOrder;
class BotScript;
class BotBehaviour;
class FireObject;
class Information;
class MapPos;
class WaypointList;

// Which of the bot's path records a search uses.
enum PathCache { PCPrimary = 0, PCSecondary = 1, PCObjectPrimary = 2, PCObjectSecondary = 3, PCAvoid = 4 };

// A soldier's pose as the bot asks for it: 0 none (not a soldier), 1 standing, 2 crouching, 3 lying.
enum SoldierPose : int { SPNone = 0, SPStanding = 1, SPCrouching = 2, SPLying = 3 };

class Bot {
public:
    // What the bot remembers of an object it has seen, and of one it has heard; their records
    // come with the bot's vision and hearing.
    class SpottedObject;
    class SoundEmittingObject;

    using HandleList = std::list<unsigned int>;
    using IncomingFire = std::list<std::pair<FireObject*, unsigned int>>;

    virtual ~Bot() = default;

    virtual void setLodLevel(BotLodLevel level) = 0;
    virtual BotLodLevel getLodLevel() const = 0;
    virtual bool planExecution(const double& budget) = 0;
    virtual int decisionMaking(const double& budget) = 0;
    virtual void cheatExecution() = 0;
    virtual void moralUpdate(float delta) = 0;
    virtual void sense(const double& budget) = 0;
    virtual void updateMemory(const double& budget) = 0;
    virtual bool updatePathfinding(const double& budget, bool& notFinished, bool* noResource) = 0;
    virtual void reset() = 0;
    virtual bool updateBotVehicle(bool* noVehicle) = 0;
    virtual bool updateBot() = 0;
    virtual float getObedience() = 0;
    virtual float* getCurrentOrders() = 0;
    virtual WaypointList* getWaypoints() = 0;
    virtual void setWaypoints(WaypointList* waypoints) = 0;
    virtual bool recieveOrder(BotOrder* order) = 0;
    virtual bool recieveOrder(BotOrder* order, std::list<unsigned int>& objects) = 0;
    virtual HandleList& getOrderList(unsigned char behaviour) = 0;
    virtual bool hasPlan() = 0;
    virtual bool hasDefaultPlan() const = 0;
    virtual void invalidatePlan() = 0;
    virtual BotScript* getPlan() = 0;
    virtual void setPlan(BotScript* plan) = 0;
    virtual bool getPlanLock() const = 0;
    virtual void setPlanLock(bool locked) = 0;
    virtual bool isTakingOrders() = 0;
    virtual bool isOrderedBehaviour(unsigned char behaviour) = 0;
    virtual bool isOrderedObject(unsigned int handle, BotBehaviour* behaviour) = 0;
    virtual void setFiringTarget(unsigned int handle) = 0;
    virtual unsigned int getFiringTarget() const = 0;
    virtual float getFiringTargetTime() const = 0;
    virtual std::list<SpottedObject*>& getSpottedEnemyObjects() = 0;
    virtual SpottedObject* getSpottedObjectFromHandle(unsigned int handle) = 0;
    virtual std::list<SpottedObject*>& getSpottedNeutralUnits() = 0;
    virtual IncomingFire& getIncommingFire() = 0;
    virtual float getIncommingFireTotalStrength() = 0;
    virtual float getIncommingFireTotalStrengthAgainstSelf() = 0;
    virtual float getAttackerStrength() const = 0;
    virtual const std::list<SoundEmittingObject*>& getSoundEmittingEnemyObjects() const = 0;
    virtual HandleList& getNearbyStrangeSounds() = 0;
    virtual int getPlayerId() = 0;
    virtual int getInputId() = 0;
    virtual AIPlayer* getPlayer() = 0;
    virtual void updatePlayerAction(bool outOfTime) = 0;
    virtual bool isDead() = 0;
    virtual bool setSide(int side) = 0;
    virtual void setName(const std::string& name) = 0;
    virtual bool isDeactivated() const = 0;
    virtual void setAsDeactivated(bool deactivated) = 0;
    virtual unsigned int getCurrentEquipment() const = 0;
    virtual void setCurrentEquipment(unsigned int handle) = 0;
    virtual int getSide() const = 0;
    virtual int getBotType() const { return 1; }
    virtual unsigned int getBotId() const = 0;
    virtual BotMemory* getMemory() = 0;
    virtual std::string getName() const = 0;
    virtual bool initPathfinding(const zarn::Pos3& goal, PathCache cache, float radius) = 0;
    virtual bool updatePath() = 0;
    virtual bool getNewIntermediatePathPos(bool& endReached, MapPos& position) = 0;
    virtual float getMaxPathPosRemovalDistance() const = 0;
    virtual int getStrategicPathLength() const = 0;
    virtual int getStrategicPathPosition() const = 0;
    virtual const MapPos& getStrategicPathCoord(int index) const = 0;
    virtual int getLocalPathLength() const = 0;
    virtual int getLocalPathPosition() const = 0;
    virtual const MapPos& getLocalPathCoord(int index) const = 0;
    virtual const zarn::Pos2& getCurrDesiredGoalPos() const = 0;
    virtual bool reachedEndOfPath() const = 0;
    virtual PathCache getCurrentPathCacheUsed() const = 0;
    virtual bool addPotentialObstacle(unsigned int handle) = 0;
    virtual void getPotentialObstacles(std::list<unsigned int>& handles) const = 0;
    virtual int getSpawnPoint() const = 0;
    virtual int getSpawnKit() const = 0;
    virtual void getSpawnTarget(int& spawnGroup, int& kit) const = 0;
    virtual void setSpawnTarget(int spawnGroup, int kit) = 0;
    virtual bool isJustSpawned() = 0;
    virtual void enableBotScriptDebugger(bool on) = 0;
    virtual BotScriptDebugger* getDebugger() = 0;
    virtual BAPContext* getScriptContext() { return mScriptContext; }
    virtual void event_projectile(FireObject* fire, unsigned int shooter) = 0;
    virtual void event_shotHit(int shotId, zarn::world::IObject* hit, const zarn::Vec3& position) = 0;
    virtual void event_shotMissed(int shotId, const zarn::Vec3& position) = 0;
    virtual void event_soundEmitter(unsigned int handle) = 0;
    virtual bool isInTransitionPhase() const = 0;
    virtual bool setIsInTransitionPhase(bool on) = 0;
    virtual void addToMoveInclination(float amount) = 0;
    virtual void addToFireInclination(float amount) = 0;
    virtual float getMoveInclination() = 0;
    virtual float getFireInclination() = 0;
    virtual bool isObstructed(unsigned int& count) const = 0;
    virtual HandleList& getObjectsPotentiallyBelowBot() = 0;
    virtual void requestSoldierPose(SoldierPose pose) = 0;
    virtual void event_airborn() = 0;
    virtual bool isAirBorn() const = 0;
    virtual void resetPlayerControlObject() = 0;
    virtual void playerRequestPlayerControlObject(zarn::world::IPlayer* player) = 0;
    virtual unsigned int getPlayerRequestedPlayerControlObject() const = 0;
    virtual float getPlayerRequestedPlayerControlObjectTime() const = 0;
    virtual void setChangeTarget(unsigned int handle) = 0;
    virtual unsigned int getChangeTarget() const = 0;
    virtual void scoutInterrupt() = 0;
    virtual bool getIsScouting() const = 0;
    virtual void event_SpottedEnemyObject(unsigned int handle, const zarn::Vec3& position, unsigned int index,
                                          Information* information) = 0;
    virtual bool isAttacking(unsigned int handle, float& time) const = 0;
    virtual void event_shotTimeOut(int shotId) = 0;
    virtual zarn::Vec3& event_firing(bool& tracked, int shotId, const zarn::Vec3& position) = 0;
    // The game time at which the bot last changed its vehicle (the bot main object keeps it).
    virtual float getLastChangeTime() const { return 0.0f; }
    // The vehicle the bot last got out of (the handle of its record as the bot's side knows it,
    // 0xFFFFFFFF before the first) and the game time it got out; the bot main object keeps them.
    virtual unsigned int getLastLeftVehicle() const { return 0xFFFFFFFFu; }
    virtual float getLastLeftVehicleTime() const { return 0.0f; }
    // The health its side's record gave the bot's current place when the bot took it (1 for a
    // place taken unharmed, or when no health could be read); the bot main object keeps it.
    virtual float getHealthWhenTaken() const { return 1.0f; }
    // Releases at once the simulated inputs of each group flagged: the driving axes, the look
    // axes, and the fire button with the other actions. Only a main bot has inputs to release.
    virtual void resetAllControls(bool /*movement*/, bool /*aim*/, bool /*actions*/) {}
    // The game time of the bot's last precise aim; only a main bot keeps it.
    virtual void setHadPrecisionTimeStamp(float /*time*/) {}
    // The landing zone the bot makes for while it follows a beach-landing waypoint; only a main
    // bot has one.
    virtual AILandingZone* getLandingZone() const { return nullptr; }
    // The threat at or below which an enemy counts as harmless to the bot; 0 but for a main bot.
    virtual int getHarmlessThrsh() const { return 0; }
    // What looking around reads and resets of the bot: its inverse attention, the inertia of each
    // of its eight sensing quadrants (0 north, 1 east, 2 south, 3 west, 4 north-east, 5 south-east,
    // 6 south-west, 7 north-west), and its attackers (by handle, the latest fire of each). A bot
    // without these answers 0 and none.
    virtual float getInvAttention() const { return 0.0f; }
    virtual void setInvAttention(float) {}
    virtual float getSensingQuadInertia(unsigned int) const { return 0.0f; }
    virtual void resetSensingQuadInertia(unsigned int) {}
    virtual const std::map<unsigned int, FireObject*>* getAttackerMap() const { return nullptr; }

    // The absolute transformation of the camera its player looks through; the identity without one.
    virtual zarn::Mat4 getCameraTransformation() { return zarn::Mat4::getIdentity(); }
    // The outcome of the bot's last tracked shot, which its aim corrects by (none for this interface).
    virtual FireCorrectionData* getFireCorrectionData() const { return nullptr; }
    // The AI game time of the bot's last shot (-1 for one that never fired).
    virtual float getTimeOfLastFire() const { return -1.0f; }

    // The bot's simulated input, which its AI player hands to the game.
    zarn::io::PlayerInput* getPlayerInput() const { return mPlayerInput; }
    // The interpreter of the vehicle type the bot controls, which runs its plan and the children
    // of the plan's statements.
    PlanInterpreter* getPlanInterpreter() const { return mPlanInterpreter; }
    void setPlanInterpreter(PlanInterpreter* interpreter) { mPlanInterpreter = interpreter; }

protected:
    zarn::io::PlayerInput* mPlayerInput = nullptr;
    BAPContext* mScriptContext = nullptr;
    PlanInterpreter* mPlanInterpreter = nullptr;
};

}  // namespace vosk::qv::ai
