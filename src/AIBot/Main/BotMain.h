#pragma once
// The bot: one per computer-controlled player. It owns the player's simulated input record, its
// memory, waypoint list, plan and path records, shares a moral administrator with other bots, and
// keeps the per-bot state that behaviours, plans, the plan interpreter and the strategic AI read
// and write. It acts only by writing the driven inputs of its input record.
//
// Every member gets its value at construction: a personality, moral modifiers or basic weights
// that are null count as 1.0 in the combined behaviour factors.
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "AIBot/Bot.h"
#include "AIPathFinding/IPathBuffer.h"
#include "AIPathFinding/MapPos.h"
#include "AIUtils/MemoryPool.h"
#include "Engine/Math/Frustum.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class AILandingZone;
class AIObject;
class BotMoralAdmin;
class IAIObject;
class UrgencyGenerator;
struct FireCorrectionData;

class BotMain : public Bot {
public:
    // One of the bot's cached routes, as the path-finding service fills it.
    struct Path final : IPathBuffer {
        enum PathState { PSStrategic = 0, PSLocal = 1, PSComplete = 2, PSNone = 3 };
        enum Flags : uint32_t { PFBlocked = 1, PFPassedStrategic = 2, PFObstaclesChanged = 4 };

        int32_t mStepRequest = 0;
        int32_t mAimingPos = 0;
        PathState mState = PSNone;
        MapPos mGoal;
        MapPos mEncodedStart;
        MapPos mEncodedGoal;
        zarn::Pos2 mGoalXZ{0.0f, 0.0f};
        double mTimeBudget = 0.0;
        MapPos mLastStrategicPos;
        float mGoalRadius = 0.0f;
        float mLegRadius = 0.0f;
        MapPos mLegGoal;
        std::deque<MapPos> mStrategic;
        std::deque<MapPos> mLocal;
        uint32_t mFlags = 0;

        // Appends a found route's point to the list of the search under way.
        void push_back(const MapPos& point) override {
            if (mState == PSStrategic)
                mStrategic.push_back(point);
            else if (mState == PSLocal)
                mLocal.push_back(point);
        }
        // No route: both lists empty, no state, no request or flags.
        void clear() {
            mStrategic.clear();
            mLocal.clear();
            mState = PSNone;
            mAimingPos = 0;
            mStepRequest = 0;
            mFlags = 0;
        }
    };

    // An object near the bot that may stand in its way: when it was added, its contact sphere in
    // the world and the circles that cover it on the ground plane (their centres in the world).
    struct PotentialObstacle {
        float mTime = 0.0f;
        float mRadius = 0.0f;
        zarn::Pos3 mCentre{0.0f, 0.0f, 0.0f};
        float mSubSphereRadius = 0.0f;
        std::vector<zarn::Pos2> mSubSphereCentres;
        AI_POOLED_CLASS;
    };

    // The two stuck counters.
    struct ObstructionDetection {
        uint32_t pathStuckCount = 0;
        uint32_t obstructionCount = 0;
    };

    BotMain(AIPlayer* player, unsigned int botId, float* basicBehaviourMods, float moralMod, float marksmanship,
            int harmlessThrsh, float presentMoral, BotOrder* order, BotMoralAdmin* moralAdmin, BotMemory* memory,
            PlanInterpreter* planInterpreter, int side, UrgencyGenerator* selector,
            UrgencyGenerator** behaviourUrgencyGenerators);
    ~BotMain() override;
    BotMain(const BotMain&) = delete;
    BotMain& operator=(const BotMain&) = delete;

    // ---- the bot's interface ----
    void setLodLevel(BotLodLevel level) override { m_lodLevel = level; }
    BotLodLevel getLodLevel() const override { return m_lodLevel; }
    bool planExecution(const double& budget) override;
    int decisionMaking(const double& budget) override;
    void cheatExecution() override;
    void moralUpdate(float delta) override;
    void sense(const double& budget) override;
    void updateMemory(const double& budget) override;
    bool updatePathfinding(const double& budget, bool& notFinished, bool* noResource) override;
    void reset() override;
    bool updateBotVehicle(bool* noVehicle) override;
    bool updateBot() override;
    float getObedience() override { return m_obedience; }
    float* getCurrentOrders() override { return m_currentOrders; }
    WaypointList* getWaypoints() override { return m_waypoints; }
    void setWaypoints(WaypointList* waypoints) override;
    bool recieveOrder(BotOrder* order) override;
    bool recieveOrder(BotOrder* order, std::list<unsigned int>& objects) override;
    HandleList& getOrderList(unsigned char behaviour) override {
        return behaviour == m_orderedBehaviour ? m_orderedObjects : m_noOrderedObjects;
    }
    bool hasPlan() override { return !m_planInvalid; }
    bool hasDefaultPlan() const override { return m_hasDefaultPlan; }
    void invalidatePlan() override { m_planInvalid = true; }
    BotScript* getPlan() override { return m_plan; }
    void setPlan(BotScript* plan) override { m_plan = plan; }
    bool getPlanLock() const override { return m_planLock; }
    void setPlanLock(bool locked) override { m_planLock = locked; }
    bool isTakingOrders() override { return m_takingOrders; }
    bool isOrderedBehaviour(unsigned char behaviour) override { return behaviour == m_orderedBehaviour; }
    bool isOrderedObject(unsigned int handle, BotBehaviour* behaviour) override;
    void setFiringTarget(unsigned int handle) override;
    unsigned int getFiringTarget() const override { return m_firingTarget; }
    float getFiringTargetTime() const override { return m_firingTargetTime; }
    std::list<SpottedObject*>& getSpottedEnemyObjects() override { return m_spottedEnemyObjects; }
    SpottedObject* getSpottedObjectFromHandle(unsigned int handle) override;
    std::list<SpottedObject*>& getSpottedNeutralUnits() override { return m_spottedNeutralUnits; }
    IncomingFire& getIncommingFire() override { return m_incommingFire; }
    float getIncommingFireTotalStrength() override { return m_incommingFireTotalStrength; }
    float getIncommingFireTotalStrengthAgainstSelf() override { return m_incommingFireTotalStrengthAgainstSelf; }
    float getAttackerStrength() const override { return m_attackerStrength; }
    const std::list<SoundEmittingObject*>& getSoundEmittingEnemyObjects() const override {
        return m_soundEmittingEnemyObjects;
    }
    HandleList& getNearbyStrangeSounds() override { return m_nearbyStrangeSounds; }
    int getPlayerId() override;
    int getInputId() override;
    AIPlayer* getPlayer() override { return m_player; }
    zarn::Mat4 getCameraTransformation() override;
    void updatePlayerAction(bool outOfTime) override;
    bool isDead() override;
    bool setSide(int side) override;
    void setName(const std::string& name) override;
    bool isDeactivated() const override { return m_deactivated; }
    void setAsDeactivated(bool deactivated) override { m_deactivated = deactivated; }
    unsigned int getCurrentEquipment() const override { return m_currentEquipment; }
    void setCurrentEquipment(unsigned int handle) override { m_currentEquipment = handle; }
    int getSide() const override { return m_side; }
    int getBotType() const override { return 0; }
    unsigned int getBotId() const override { return m_botId; }
    // The bot manager keeps a bot's id equal to its place in its list.
    void setBotId(unsigned int id) { m_botId = id; }
    BotMemory* getMemory() override { return m_memory; }
    std::string getName() const override;
    bool initPathfinding(const zarn::Pos3& goal, PathCache cache, float radius) override;
    bool updatePath() override;
    bool getNewIntermediatePathPos(bool& endReached, MapPos& position) override;
    float getMaxPathPosRemovalDistance() const override;
    int getStrategicPathLength() const override { return int(mActiveCachePath->mStrategic.size()); }
    int getStrategicPathPosition() const override { return mActiveCachePath->mStrategic.empty() ? -1 : 0; }
    const MapPos& getStrategicPathCoord(int index) const override;
    int getLocalPathLength() const override { return int(mActiveCachePath->mLocal.size()); }
    int getLocalPathPosition() const override {
        return mActiveCachePath->mLocal.empty() ? -1 : mActiveCachePath->mAimingPos;
    }
    const MapPos& getLocalPathCoord(int index) const override;
    const zarn::Pos2& getCurrDesiredGoalPos() const override { return mActiveCachePath->mGoalXZ; }
    bool reachedEndOfPath() const override { return internalReachedEndOfPath(); }
    PathCache getCurrentPathCacheUsed() const override { return mActiveCache; }
    bool addPotentialObstacle(unsigned int handle) override;
    void getPotentialObstacles(std::list<unsigned int>& handles) const override;
    // The spawn group and kit are the AI player's.
    int getSpawnPoint() const override;
    int getSpawnKit() const override;
    void getSpawnTarget(int& spawnGroup, int& kit) const override;
    void setSpawnTarget(int spawnGroup, int kit) override;
    // True while the bot's player is dead, and once more at the first call after it lives again.
    bool isJustSpawned() override;
    void enableBotScriptDebugger(bool on) override;
    BotScriptDebugger* getDebugger() override { return m_debugger; }
    void event_projectile(FireObject* fire, unsigned int shooter) override;
    void event_shotHit(int shotId, zarn::world::IObject* hit, const zarn::Vec3& position) override;
    void event_shotMissed(int shotId, const zarn::Vec3& position) override;
    void event_soundEmitter(unsigned int handle) override;
    bool isInTransitionPhase() const override { return m_inTransitionPhase; }
    bool setIsInTransitionPhase(bool on) override { return m_inTransitionPhase = on; }
    void addToMoveInclination(float amount) override { m_moveInclinationSum += amount; }
    void addToFireInclination(float amount) override { m_fireInclinationSum += amount; }
    float getMoveInclination() override { return m_moveInclination; }
    float getFireInclination() override { return m_fireInclination; }
    bool isObstructed(unsigned int& count) const override;
    HandleList& getObjectsPotentiallyBelowBot() override;
    void requestSoldierPose(SoldierPose pose) override;
    // Airborne while the equipment is an aircraft.
    void event_airborn() override;
    bool isAirBorn() const override { return m_airBorn; }
    void resetPlayerControlObject() override;
    void playerRequestPlayerControlObject(zarn::world::IPlayer* player) override;
    unsigned int getPlayerRequestedPlayerControlObject() const override { return m_playerRequestedPlayerControlObject; }
    float getPlayerRequestedPlayerControlObjectTime() const override {
        return m_playerRequestedPlayerControlObjectTime;
    }
    void setChangeTarget(unsigned int handle) override { m_changeTarget = handle; }
    unsigned int getChangeTarget() const override { return m_changeTarget; }
    void scoutInterrupt() override { m_isScouting = true; }
    bool getIsScouting() const override { return m_isScouting; }
    void event_SpottedEnemyObject(unsigned int handle, const zarn::Vec3& position, unsigned int index,
                                  Information* information) override;
    bool isAttacking(unsigned int handle, float& time) const override;
    void event_shotTimeOut(int shotId) override;
    zarn::Vec3& event_firing(bool& tracked, int shotId, const zarn::Vec3& position) override;

    // ---- memory of spotted objects, incoming fire and hearing ----
    class VisionMemoryObject;
    using VisionMemory = std::multimap<float, VisionMemoryObject*>;
    using HearingQueue = std::list<std::pair<float, SoundEmittingObject*>>;
    // Hands a sighting of the object (handle, sighted point in its frame, body point index, its
    // information) to the bot of this bot's vehicle, then to the bots of the vehicle's other seats
    // in order; this bot is left out when `leaveOutSelf`. True when this bot was among them. A
    // vehicle without a primary information is reported ("primary") and hears of nothing.
    bool shareSighting(unsigned int handle, const zarn::Vec3& offset, unsigned int index, Information* information,
                       bool leaveOutSelf);
    // Whether the bot hears the emitter now (the handle is not used).
    bool soundPerceptionCalculation(unsigned int handle, Information* emitter);
    // Evaluates the remembered emitters again, front first, each at most once, within the budget.
    void updateHearingMemory(const double& budget);
    const HearingQueue& getHearingMemCheckQueue() const { return m_hearingMemCheckQueue; }
    const VisionMemory& getVisionMemory() const { return m_visionMemory; }

    // ---- what the other parts of the bot use ----
    // The combined factor of every behaviour: personality x moral mode x basic weight, with the
    // current orders' factor while the bot takes orders.
    void calculateMods();
    void addBehaviour(BotBehaviour* behaviour, int slot);
    void removeBehaviour(BotBehaviour* behaviour);
    BotBehaviour* getActiveBehaviour();
    void uninitAllBehaviours();
    // ---- path following (BotPathfinding.cpp) ----
    // Forgets every cached route and gives back a held A* search resource.
    void resetPathfinding();
    // Selects a cached route; a search under way for another route is abandoned.
    void setActiveCache(PathCache cache);
    // The active route is complete, down to its last point, and the bot is not blocked.
    bool internalReachedEndOfPath() const;
    // A route to the goal in the record, from the bot's start points: the record's route is kept
    // when it still serves the goal, else a new one is started. False when none can be started.
    bool initPathfinding(Path* path, const zarn::Pos3& goal, PathCache cache, float radius);
    bool initPathfinding(Path* path, std::vector<zarn::Pos3>& startPoints, const zarn::Pos3& goal, PathCache cache,
                         float radius);
    // Whether the record's route still serves the goal from where the bot stands.
    bool validateCachedPath(Path* path, const MapPos& encodedGoal, const zarn::Pos3& goal);
    // Retired: reported, and the one shared zero position.
    const zarn::Pos3& getFirstHeading(const zarn::Pos3& position, bool& found);
    const zarn::Pos3& getSecondHeading(const zarn::Pos3& position, const zarn::Pos2& first, const zarn::Pos2& second,
                                       bool& firstFound, bool& secondFound);
    // Clears the driven inputs of the groups asked for: movement (an aircraft keeps its throttle),
    // aim, and actions (a living soldier keeps its pose keys).
    void resetAllControls(bool movement, bool aim, bool actions) override;
    // Presses the pose keys towards the requested pose; lying down is taken at once, any other
    // change at least 10 s after the last pose command.
    void pollRequestedSoldierPose();
    // The inclinations: the sum of a period enters the smoothed value (0.8 old + 0.2 sum).
    void stepMoveInclination();
    void stepFireInclination();
    void clearMoveInclination() { m_moveInclination = m_moveInclinationSum = 0.0f; }
    void clearFireInclination() { m_fireInclination = m_fireInclinationSum = 0.0f; }
    void resetChangeTarget() { m_changeTarget = kNoHandle; }
    const zarn::Vec3& setSpawnCoord(const zarn::Vec3& position) { return m_spawnCoord = position; }
    const zarn::Vec3& getSpawnCoord() const { return m_spawnCoord; }
    bool getPosePending() const { return m_posePending; }
    bool getEquipmentUpdatePending() const { return m_equipmentUpdatePending; }
    bool validateDataStructures();

    void setTakingOrders(bool on) { m_takingOrders = on; }
    void setUpdateCurrentEquipment() { m_updateCurrentEquipment = true; }
    bool getUpdateCurrentEquipment() const { return m_updateCurrentEquipment; }

    // ---- plain accessors ----
    static void setNBehaviours(unsigned char count);
    static unsigned char getNBehaviours();
    static void setBasicWeights(float* weights);
    static float* getBasicWeights();

    void setObedience(float value) { m_obedience = value; }
    float getAttention() const { return m_attention; }
    void setAttention(float value) { m_attention = value; }
    float getInvAttention() const override { return m_invAttention; }
    void setInvAttention(float value) override { m_invAttention = value; }
    float getMarksmanship() const { return m_marksmanship; }
    int getHarmlessThrsh() const override { return m_harmlessThrsh; }
    float* getBasicBehaviourMods() const { return m_basicBehaviourMods; }
    void setPersonality(float* mods) { m_basicBehaviourMods = mods; }
    float getMoralMod() const { return m_moralMod; }
    float getPresentMoral() const { return m_presentMoral; }
    void setMoral(float moral) { m_presentMoral = moral; }
    unsigned char getMode() const { return m_mode; }
    void setMode(unsigned char mode) { m_mode = mode; }
    float* getCurrentMoralMods() const { return m_currentMoralMods; }
    void setCurrentMoralMods(float* mods) { m_currentMoralMods = mods; }
    float* getCurrentBehaviourMods() const { return m_currentBehaviourMods; }
    float getLastScout() const { return m_lastScout; }
    UrgencyGenerator* getSelector() const { return m_selector; }
    UrgencyGenerator** getBehaviourUrgencyGenerators() const { return m_behaviourUrgencyGenerators; }
    bool getAvoidWithoutPath() const { return m_avoidWithoutPath; }
    bool setAvoidWithoutPath(bool on) { return m_avoidWithoutPath = on; }
    const zarn::Vec3& getLookDir() const { return m_lookDir; }
    const zarn::Vec3& setLookDir(const zarn::Vec3& direction) {
        m_lookDir = direction;
        return m_lookDir;
    }
    AILandingZone* getLandingZone() const override { return m_landingZone; }
    AILandingZone* setLandingZone(AILandingZone* zone) { return m_landingZone = zone; }
    std::list<zarn::Pos3>& getAiming() { return m_aiming; }
    std::map<unsigned int, FireObject*>& getAttackers() { return m_attackers; }
    const std::map<unsigned int, FireObject*>* getAttackerMap() const override { return &m_attackers; }
    FireCorrectionData* getFireCorrectionData() const override { return m_fireCorrectionData; }
    float getTimeOfLastFire() const override { return m_timeOfLastFire; }
    float getHadPrecisionTimeStamp() const { return m_hadPrecisionTimeStamp; }
    void setHadPrecisionTimeStamp(float time) override { m_hadPrecisionTimeStamp = time; }
    float getLastChangeTime() const override { return m_lastChangeTime; }
    unsigned int getLastLeftVehicle() const override { return m_lastLeftVehicle; }
    float getLastLeftVehicleTime() const override { return m_lastLeftVehicleTime; }
    float getHealthWhenTaken() const override { return m_healthWhenTaken; }
    BotMoralAdmin* getMoralAdmin() const { return m_moralAdmin; }
    void setMoralAdmin(BotMoralAdmin* admin) { m_moralAdmin = admin; }
    zarn::Frustum& getVisionFrustum() { return *m_visionFrustum; }
    const zarn::Frustum& getVisionFrustum() const { return *m_visionFrustum; }
    const std::vector<BotBehaviour*>& getBehaviours() const { return m_behaviours; }
    const std::vector<std::list<uint16_t>>& getPriorityLists() const { return m_priorityLists; }
    unsigned char getOrderedBehaviour() const { return m_orderedBehaviour; }
    const HandleList& getOrderedObjects() const { return m_orderedObjects; }
    bool getRedecide() const { return m_redecide; }
    bool getPlanInvalid() const { return m_planInvalid; }
    SoldierPose getRequestedPose() const { return m_requestedPose; }
    float getLastPoseCommandTime() const { return m_lastPoseCommandTime; }
    float getPlayerRequestedTime() const { return m_playerRequestedPlayerControlObjectTime; }
    const ObstructionDetection& getObstructionDetection() const { return *m_obstructionDetection; }
    Path& getPath(int index) { return *mPaths[index]; }
    const std::list<std::pair<zarn::Pos2, float>>& getAvoidObstacles() const { return mAvoidObstacles; }
    int getAStarHandle() const { return mAStarHandle; }
    // The bot's start points for a route: where it stands, led out of what overlaps it
    // (BotAvoidance.cpp). False when no way out could be built; the points found so far stay.
    bool resolveAvoidStartingPoint(std::vector<zarn::Pos3>& startPoints) const;
    void setAStarHandle(int handle) { mAStarHandle = handle; }
    // ---- vision: the sweep of the view cone and the watch of the eight horizontal sectors ----
    // Ages every sector's inertia by the game time since the last update and cuts it by the share
    // of the sector that the current band's view cone covers.
    void updateSensingQuads();
    // Seconds of game time for which the sector has gone unwatched; ids 0 to 7.
    float getSensingQuadInertia(unsigned int quadId) const override;
    void resetSensingQuadInertia(unsigned int quadId) override;
    // The sweep: its distance band (0 to 2), its state (0 collect, 1 sort, 2 test, 3 complete),
    // its candidates (squared distance, information handle) and the next one to test.
    int getDistanceBand() const { return m_distanceBand; }
    unsigned int getSweepState() const { return m_sweepState; }
    unsigned int getNextCandidate() const { return m_nextCandidate; }
    const std::vector<std::pair<float, unsigned int>>& getSensingCandidates() const { return m_sensingCandidates; }
    bool getObstructedView() const { return m_obstructedView != 0; }
    size_t getSensingCandidateCapacity() const { return m_sensingCandidates.capacity(); }
    size_t getFrustumObjectCapacity() const { return m_frustumObjects.capacity(); }
    float getMoveInclinationSum() const { return m_moveInclinationSum; }
    float getFireInclinationSum() const { return m_fireInclinationSum; }

private:
    static constexpr unsigned int kNoHandle = 0xFFFFFFFFu;
    // The memory check of one remembered record; false when the record was forgotten.
    bool checkRememberedObject(VisionMemory::iterator entry, const zarn::Pos3& eye, std::vector<IAIObject*>& ignore);
    // Forgets a remembered record: out of the vision memory and its index, the record freed.
    void forgetRemembered(VisionMemory::iterator entry);
    // Files the entry again under the current game time, after the records of that time.
    void refileRemembered(VisionMemory::iterator entry, float now);
    // Empties the vision memory and the lists of what it holds.
    void clearVisionMemory();
    // The incoming-fire totals and the attackers, refreshed from the fire reported to the bot.
    void updateIncomingFire();
    // The hearing memory's two containers have the same size; a breach is reported.
    void checkHearingInvariant() const;
    // Path following (BotPathfinding.cpp).
    bool updateStrategicPath(bool& notFinished, bool& noResource);
    bool updateLocalPath(bool& notFinished, bool& noResource);
    // 0 when the record has no route, 1 when the bot's sphere reaches its first local point, 2 when
    // it has passed that point towards the next.
    int checkAgainstPath(const Path& path, const zarn::Pos3& centre, float radius) const;
    void stepInPath();
    void stepInPath(Path& path);
    // Potential obstacles (BotObstacles.cpp): the set aged and the avoid circles rewritten; the
    // object the bot means to enter, as the primary object it is part of; the routes told that
    // their obstacles changed.
    void updatePotentialObstacles();
    unsigned int resolveChangeTarget() const;
    void markObstaclesChanged();
    void releaseHeldAStar();
    // The urgency factor of behaviour id i in a decision: the combined factor, and while the plan
    // holds, the memory's factor and the inhibition by the behaviour chosen last (a).
    float urgencyFactor(unsigned i, int a, float now);
    // Parks the bot on a plan that waits for the game to report its change of vehicle.
    void installWaitingPlan();
    // Sets a driven input.
    void drive(int control, float value);
    // Deletes the fire records the bot was told of, and forgets its attackers.
    void dropIncomingFire();

    // A record of the bot's side of the current equipment, or null.
    Information* equipmentInformation() const;
    // Leaving the equipment for another: when it was a vehicle or a seat of one, the vehicle's
    // record (as the bot's side knows it) and the game time are kept as the last one left.
    void noteLeftVehicle(const Information* old);
    // Vision: the candidates of an object in the band (it and the exposed occupiers of it and its
    // parts), one candidate's traces, and a sighting handed to every bot of the vehicle.
    void collectCandidates(AIObject* object, const zarn::Pos3& from);
    void addExposedOccupier(AIObject* object, const zarn::Pos3& from);
    void testCandidate(unsigned int handle, Information* equipment, const zarn::Pos3& eye,
                       std::vector<IAIObject*>& ignore);
    void reportSighting(unsigned int handle, const zarn::Vec3& offset, unsigned int index, Information* sighted,
                        Information* equipment);

    // The members in their order. N is the number of behaviour slots.
    BotScriptDebugger* m_debugger = nullptr;
    BotLodLevel m_lodLevel = BLLFull;
    bool m_planInvalid = true;
    bool m_hasDefaultPlan = false;
    unsigned int m_botId;
    float* m_basicBehaviourMods;
    float m_moralMod;
    float m_marksmanship;
    float m_obedience = 1.0f;
    int m_harmlessThrsh;
    int m_side;
    float m_attention = 0.01f;
    float m_invAttention = 0.0f;
    float m_presentMoral;
    unsigned char m_mode = 255;
    float* m_currentOrders = nullptr;
    float* m_currentMoralMods = nullptr;
    BotMemory* m_memory;
    bool m_takingOrders = false;
    float m_lastScout = 0.0f;
    bool m_updateCurrentEquipment = false;
    bool m_equipmentUpdatePending = false;
    bool m_redecide = false;
    bool m_inTransitionPhase = false;
    bool m_avoidWithoutPath = false;
    bool m_deactivated = false;
    float* m_currentBehaviourMods = nullptr;
    std::vector<std::list<uint16_t>> m_priorityLists;
    std::vector<BotBehaviour*> m_behaviours;
    BotScript* m_plan = nullptr;
    bool m_planLock = false;
    WaypointList* m_waypoints = nullptr;
    BotMoralAdmin* m_moralAdmin;
    HandleList m_orderedObjects;
    HandleList m_noOrderedObjects;
    unsigned char m_orderedBehaviour = 255;
    unsigned int m_currentEquipment = 0xFFFFFFFFu;
    UrgencyGenerator* m_selector;
    UrgencyGenerator** m_behaviourUrgencyGenerators;
    AIPlayer* m_player;
    zarn::Vec3 m_lookDir{0.0f, 0.0f, 0.0f};
    // Vision memory: the memory objects filed by the game time of their last filing (equal times
    // in filing order), a handle's place among them, and where the next check goes on.
    VisionMemory m_visionMemory;
    std::map<unsigned int, VisionMemory::iterator> m_visionMemoryIndex;
    VisionMemory::iterator m_memoryResume;
    std::list<SpottedObject*> m_spottedEnemyObjects;
    std::list<SpottedObject*> m_spottedNeutralUnits;
    std::list<SpottedObject*> m_spareListNodes;
    // Hearing memory: the remembered emitters in order of evaluation (front next) with the time
    // each was queued, owning the records, and which handles are remembered.
    HearingQueue m_hearingMemCheckQueue;
    std::map<unsigned int, HearingQueue::iterator> m_hearingMemHelperMap;
    std::list<SoundEmittingObject*> m_soundEmittingEnemyObjects;
    zarn::Frustum* m_visionFrustum = nullptr;
    zarn::Frustum* m_bandFrustum = nullptr;
    int m_obstructedView = 0;
    std::vector<std::pair<float, unsigned int>> m_sensingCandidates;
    int m_distanceBand = 0;
    unsigned int m_sweepState = 0;
    unsigned int m_nextCandidate = 0;
    float m_timeOfLastFire = 0.0f;
    IncomingFire m_incommingFire;
    float m_incommingFireTotalStrength = 0.0f;
    float m_incommingFireTotalStrengthAgainstSelf = 0.0f;
    float m_attackerStrength = 0.0f;
    std::map<unsigned int, FireObject*> m_attackers;
    FireCorrectionData* m_fireCorrectionData = nullptr;
    HandleList m_nearbyStrangeSounds;
    // Path following: the four records and the one in use.
    Path* mPaths[4] = {nullptr, nullptr, nullptr, nullptr};
    PathCache mActiveCache = PCPrimary;
    Path* mActiveCachePath = nullptr;
    PathCache mAvoidOveriddenCache = PCPrimary;
    mutable float mMaxPathPosRemovalDistance = -1.0f;
    std::list<std::pair<zarn::Pos2, float>> mAvoidObstacles;
    int mAStarHandle = -1;
    std::map<unsigned int, PotentialObstacle*> m_potentialObstacles;
    unsigned int m_changeTarget = 0xFFFFFFFFu;
    AILandingZone* m_landingZone = nullptr;
    float m_moveInclination = 0.0f;
    float m_fireInclination = 0.0f;
    float m_moveInclinationSum = 1.0f;
    float m_fireInclinationSum = 1.0f;
    std::list<zarn::Pos3> m_aiming;
    unsigned int m_firingTarget = 0xFFFFFFFFu;
    float m_firingTargetTime = 0.0f;
    float m_hadPrecisionTimeStamp = -3.4028235e38f;
    ObstructionDetection* m_obstructionDetection = nullptr;
    HandleList m_objectsBelowBot;
    SoldierPose m_requestedPose = SPStanding;
    float m_lastPoseCommandTime = -3.4028235e38f;
    bool m_posePending = false;
    bool m_airBorn = false;
    bool m_justSpawned = false;
    zarn::Vec3 m_spawnCoord{0.0f, 0.0f, 0.0f};
    unsigned int m_playerRequestedPlayerControlObject = 0xFFFFFFFFu;
    float m_playerRequestedPlayerControlObjectTime = -3.4028235e38f;
    bool m_isScouting = false;
    float m_quadrantInertia[8] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    float m_quadrantUpdateTime = -100.0f;
    std::vector<IAIObject*> m_frustumObjects;
    float m_lastChangeTime = 0.0f;
    unsigned int m_lastLeftVehicle = 0xFFFFFFFFu;
    float m_lastLeftVehicleTime = 0.0f;
    float m_healthWhenTaken = 1.0f;
    // The order array the bot made for itself (N values 1.0).
    float* m_defaultOrders = nullptr;
};

}  // namespace vosk::qv::ai
