#pragma once
// The game's record of one player slot, human or bot: the engine player extended with team, kit,
// spawn choices, the controlled vehicle and its camera, the input queue, the score-board
// statistics and their running totals. The record is also its own networkable component: a ring
// of state snapshots from which the changed fields travel to the clients.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>

#include "AIKnowledge/IAIPlayerRecord.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/IBase.h"
#include "Engine/Io/IConsoleSaveable.h"
#include "Engine/Io/System.h"
#include "Engine/Math/Vector.h"
#include "Engine/WorldObject/IGamePlayer.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IPlayer.h"
#include "RERiruVodOrez/IGame.h"
#include "RERiruVodOrez/GameClassIds.h"
#include "Engine/WorldObject/IPlayerControlObject.h"
#include "engine/world-networkable/NetworkableBase.h"

namespace vosk::zarn::world {
class IPlayerObject;
class ICameraObject;
}  // namespace vosk::zarn::world
namespace vosk::zarn::rend {
class IRenderView;
}

namespace vosk::zarn::world {
IPlayerControlObject* findPlayerControlObject(IObject* object);
}

namespace vosk::qv {

class ActionBuffer;

// Everything the world and the game server read of a record is defined here. The virtual
// operations whose work is done in the records' library (korrin_players) are pure here and defined
// by QVPlayerRecord below, the class the game makes: this class's type information is then held by
// every library that uses it (no virtual operation of its own is defined out of line), and no
// engine library that reaches records through getQVPlayer holds, or lets the compiler inline, a
// call into the records' library.
class QVPlayer : public zarn::world::IPlayer,
                 public zarn::io::IConsoleSaveable,
                 public zarn::world::NetworkableBase,
                 public zarn::world::IGamePlayer,
                 public ai::IAIPlayerRecord {
public:
    using StatMap = std::map<uint32_t, uint16_t>;

    // One frame's replicated values.
    struct UPDATE {
        float time = 0.0f;
        int32_t deaths = 0, kills = 0, captures = 0, defences = 0, attacks = 0, TKs = 0, score = 0;
        int32_t team = 0;
        int32_t firstPlace = 0, secondPlace = 0, thirdPlace = 0;
        int32_t viewMode = 0;
        int32_t spawnGroup = 0;
        bool flagHolder = false, callForMedic = false, firingState = false, altFiringState = false;
        int32_t timeToSpawn = 0;
        uint16_t ping = 0;
        uint8_t timeOutSideWorld = 0;
        uint8_t kit = 0;
        bool useOutsideHudOffset = false;
    };
    static constexpr int kHistorySize = static_cast<int>(zarn::world::kSampleRingSize);
    static constexpr uint32_t kMaskBits = 22;
    static constexpr uint32_t kMinimumBitSize = 48;

    QVPlayer();
    QVPlayer(const QVPlayer&) = delete;
    QVPlayer& operator=(const QVPlayer&) = delete;

    // The class factory: null for an outer object or an interface the record does not answer.
    // The storage comes from the networkable components' pool when the record fits its blocks,
    // else from the heap; the last release returns it to the one it came from.
    static zarn::IBase* create(uint32_t iid, zarn::IBase* outer);

    // ---- IBase ----
    int32_t addRef() override { return ++m_refCount; }
    int32_t release() override = 0;
    zarn::IBase* queryInterface(uint32_t iid) const override {
        auto* self = const_cast<QVPlayer*>(this);
        if (iid == zarn::IID_IBase || iid == zarn::world::IID_IPlayer) return static_cast<zarn::world::IPlayer*>(self);
        if (iid == zarn::io::IID_INetworkable) return static_cast<zarn::io::INetworkable*>(self);
        return nullptr;
    }
    uint32_t getClassID() const override { return zarn::world::CID_QVPlayer; }

    // ---- IPlayer ----
    void setName(const std::string& name) override = 0;
    const std::string& getName() const override { return m_name; }
    void setFlags(const zarn::world::Flag32Bits& flags) override { m_flags = updateFlags(m_flags, flags); }
    bool testFlags(const zarn::world::Flag32Bits& flags) const override {
        return (m_flags & flags.set) == flags.set && (m_flags & flags.clear) == 0;
    }
    static uint32_t updateFlags(uint32_t current, const zarn::world::Flag32Bits& flags) {
        return (current | flags.set) & ~flags.clear;
    }
    void handleUpdate(float, unsigned int) override {}
    zarn::world::UpdateFreqencyType getUpdateFrequencyType() override { return m_updateFrequencyType; }
    void setUpdateFrequencyType(zarn::world::UpdateFreqencyType type) override { m_updateFrequencyType = type; }
    void handleInput(const zarn::io::PlayerInput& input, float dt) override = 0;
    zarn::world::ICameraObject* getCamera() override { return m_camera; }
    zarn::world::IObject* getVehicle() override { return m_vehicle; }
    bool setVehicle(zarn::world::IObject* vehicle, int inputId) override = 0;
    int getInputId() override { return m_inputId; }
    int getId() override { return m_id; }
    int getId() const { return m_id; }
    void setId(int id) override {
        if (m_id == -1) m_id = id;
    }
    void setIsRemote(bool remote) override { m_isRemote = remote; }
    bool getIsRemote() override { return m_isRemote; }
    void setIsAIPlayer(bool ai) override { m_isAIPlayer = ai; }
    bool getIsAIPlayer() override { return m_isAIPlayer; }
    virtual void setCamera(zarn::world::ICameraObject* camera) { m_camera = camera; }

    // ---- identity, team and spawning ----
    // The network id of the player's networkable part.
    uint16_t getNetworkId() const override { return NetworkableBase::getNetworkId(); }
    // A team of 0 or less is a fault that is reported and stored all the same; another team
    // than the present one resets the spawn group.
    void setTeam(int value) override {
        VOSK_ASSERT_MSG(value > 0, "RERiruVodOrez/QVPlayer", value);
        if (value != m_team) m_spawnGroup = 0;
        m_team = value;
    }
    zarn::world::IGamePlayer* getGamePlayer() override { return this; }
    // The side (1 and up once set).
    int getTeam() const override { return m_team; }
    void setKit(int kit) override { m_kit = kit; }
    int getKit() const override { return m_kit; }
    void setKitTimeStamp(float t) { m_kitTimeStamp = t; }
    float getKitTimeStamp() const { return static_cast<float>(m_kitTimeStamp); }
    int getSpawnGroup() const override { return m_spawnGroup; }
    void setSpawnGroup(int group) override { m_spawnGroup = group; }
    // The template the player spawns as.
    void setSpawnTemplateName(const std::string& name) { m_spawnTemplateName = name; }
    const std::string& getSpawnTemplateName() const { return m_spawnTemplateName; }
    // Whether the player's soldier lives.
    bool getIsAlive() const override { return m_isAlive; }
    void setIsAlive(bool alive) override { m_isAlive = alive; }
    // Connecting stamps the connection time from the exact clock.
    // Connecting starts the player's connected time.
    void setIsConnected(bool on) {
        m_isConnected = on;
        if (on) m_timeConnected = zarn::io::System::getExactTime();
    }
    bool getIsConnected() const { return m_isConnected; }
    // Seconds of the exact clock at connection; -1 before.
    double getTimeConnected() const override { return m_timeConnected; }

    // ---- vehicle and camera ----
    // The soldier.
    void setDefaultVehicle(zarn::world::IObject* object) { m_defaultVehicle = object; }
    zarn::world::IObject* getDefaultVehicle() const override { return m_defaultVehicle; }
    QVPlayer* asQVPlayer() override { return this; }
    // The object's player-control object, if any, is entered by this player first.
    // The player enters the camera's player-control object (the camera's own or its nearest
    // ancestor's) as it becomes the default camera.
    void setDefaultCamera(zarn::world::IObject* object) {
        if (object != nullptr)
            if (zarn::world::IPlayerControlObject* control = zarn::world::findPlayerControlObject(object))
                control->enter(this);
        m_defaultCamera = object;
    }
    zarn::world::IObject* getDefaultCamera() const override { return m_defaultCamera; }
    void setRenderView(zarn::rend::IRenderView* view) { m_renderView = view; }
    zarn::rend::IRenderView* getRenderView() const override { return m_renderView; }
    // Gives the player a view made for it alone (once per player): the player takes the reference
    // and releases it when it goes.
    void adoptRenderView(zarn::rend::IRenderView* view) {
        if (m_ownedRenderView == nullptr) m_ownedRenderView = view;
        m_renderView = view;
    }
    std::list<zarn::world::IObject*>& getObjectList() { return m_objectList; }
    // The hit points of the vehicle's armour; -1 without vehicle or armour.
    void setVehicleHp(float hp);
    float getVehicleHp() const;

    // ---- input and time ----
    // The queue of actions that the simulation takes the player's input from; null when it could
    // not be made.
    ActionBuffer* getActionBuffer() { return m_actionBuffer.get(); }
    // A bot's input, queued as the client's are.
    void queueInput(const zarn::io::PlayerInput& input) override = 0;
    // Leaving the game through the game server.
    void leaveGame() override = 0;
    // The cross-hair fade runs down by dt and stops at 0. Defined here: the game server's round
    // cycle calls it from below the game library.
    void update(float dt) { m_crossHairFadeValue = std::max(m_crossHairFadeValue - dt, 0.0f); }
    int getTickCount() const { return m_tickCount; }
    void addTick() { ++m_tickCount; }
    void subTick() { --m_tickCount; }
    void resetTickCounter() { m_tickCount = 0; }
    void setHasSimulatedFrame(bool on) { m_hasSimulatedFrame = on; }
    bool getHasSimulatedFrame() const { return m_hasSimulatedFrame; }

    // ---- statistics ----
    void setDeaths(int n) { m_deaths = n; }
    int getDeaths() const override { return m_deaths; }
    void addDeath() override { ++m_deaths, ++m_totDeaths; }
    void setKills(int n) { m_kills = n; }
    int getKills() const override { return m_kills; }
    void addKill() override { ++m_kills, ++m_totKills; }
    void setCaptures(int n) { m_captures = n; }
    int getCaptures() const { return m_captures; }
    void addCapture() override { ++m_captures, ++m_totCaptures; }
    void setTKs(int n) { m_TKs = n; }
    int getTKs() const { return m_TKs; }
    void addTK() override { ++m_TKs, ++m_totTKs; }
    void setAttacks(int n) { m_attacks = n; }
    int getAttacks() const { return m_attacks; }
    void addAttack() override { ++m_attacks, ++m_totAttacks; }
    void setDefences(int n) { m_defences = n; }
    int getDefences() const { return m_defences; }
    void addDefence() override { ++m_defences, ++m_totDefences; }
    void setScore(int n) { m_score = n; }
    int getScore() const override { return m_score; }
    void addScore(int amount) override { m_score += amount, m_totScore += amount; }
    void setFirstPlace(int n) { m_firstPlace = n; }
    int getFirstPlace() const { return m_firstPlace; }
    void addFirstPlace() { ++m_firstPlace; }
    void setSecondPlace(int n) { m_secondPlace = n; }
    int getSecondPlace() const { return m_secondPlace; }
    void addSecondPlace() { ++m_secondPlace; }
    void setThirdPlace(int n) { m_thirdPlace = n; }
    int getThirdPlace() const { return m_thirdPlace; }
    void addThirdPlace() { ++m_thirdPlace; }
    void setTotDeaths(int n) { m_totDeaths = n; }
    int getTotDeaths() const { return m_totDeaths; }
    void setTotKills(int n) { m_totKills = n; }
    int getTotKills() const { return m_totKills; }
    void setTotCaptures(int n) { m_totCaptures = n; }
    int getTotCaptures() const { return m_totCaptures; }
    void setTotTKs(int n) { m_totTKs = n; }
    int getTotTKs() const { return m_totTKs; }
    void setTotAttacks(int n) { m_totAttacks = n; }
    int getTotAttacks() const { return m_totAttacks; }
    void setTotDefences(int n) { m_totDefences = n; }
    int getTotDefences() const { return m_totDefences; }
    void setTotScore(int n) { m_totScore = n; }
    int getTotScore() const { return m_totScore; }
    // A count is 16 bits: 65535 and one more is 0.
    void addVehicleDestroyed(uint32_t id) override { ++m_vehicleDestroyed[id], ++m_totVehicleDestroyed[id]; }
    void addBulletsFired(uint32_t id) { ++m_bulletsFired[id], ++m_totBulletsFired[id]; }
    void addBulletsGivingDamage(uint32_t id) { ++m_bulletsGivingDamage[id], ++m_totBulletsGivingDamage[id]; }
    void setVehicleDestroyed(uint32_t id, uint16_t n) { m_vehicleDestroyed[id] = n; }
    void setBulletsFired(uint32_t id, uint16_t n) { m_bulletsFired[id] = n; }
    void setBulletsGivingDamage(uint32_t id, uint16_t n) { m_bulletsGivingDamage[id] = n; }
    void setTotVehicleDestroyed(uint32_t id, uint16_t n) { m_totVehicleDestroyed[id] = n; }
    void setTotBulletsFired(uint32_t id, uint16_t n) { m_totBulletsFired[id] = n; }
    void setTotBulletsGivingDamage(uint32_t id, uint16_t n) { m_totBulletsGivingDamage[id] = n; }
    StatMap& getVehicleDestroyed() { return m_vehicleDestroyed; }
    StatMap& getBulletsFired() { return m_bulletsFired; }
    int getBulletsFiredWith(uint32_t templateId) const override {
        const auto found = m_bulletsFired.find(templateId);
        return found != m_bulletsFired.end() ? found->second : 0;
    }
    StatMap& getBulletsGivingDamage() { return m_bulletsGivingDamage; }
    StatMap& getTotVehicleDestroyed() { return m_totVehicleDestroyed; }
    StatMap& getTotBulletsFired() { return m_totBulletsFired; }
    StatMap& getTotBulletsGivingDamage() { return m_totBulletsGivingDamage; }
    // At most 1023.
    void setPing(uint32_t ping) { m_ping = ping < 1023 ? ping : 1023; }
    uint32_t getPing() const { return m_ping; }
    void setTimeToSpawn(float t) { m_timeToSpawn = t; }
    float getTimeToSpawn() const { return m_timeToSpawn; }
    void setTimeAtEnterExit(float t) { m_timeAtEnterExit = t; }
    float getTimeAtEnterExit() const { return m_timeAtEnterExit; }
    void setTimeOutSideWorld(float t) { m_timeOutSideWorld = t; }
    float getTimeOutSideWorld() const { return m_timeOutSideWorld; }
    void setNameTagTimer(float t) { m_nameTagTimer = t; }
    float getNameTagTimer() const { return m_nameTagTimer; }
    void setNameTagScopeValue(float v) { m_nameTagScopeValue = v; }
    float getNameTagScopeValue() const { return m_nameTagScopeValue; }
    void setHit() { m_crossHairFadeValue = 1.0f; }
    float getCrossHairFadeValue() const { return m_crossHairFadeValue; }
    void setScoreBoardActive(bool on) { m_scoreBoardActive = on; }
    bool getScoreBoardActive() const { return m_scoreBoardActive; }
    void setFlagHolder(bool on) { m_flagHolder = on; }
    bool getFlagHolder() const { return m_flagHolder; }
    void setFiringState(bool on) { m_firingState = on; }
    bool getFiringState() const { return m_firingState; }
    void setAltFiringState(bool on) { m_altFiringState = on; }
    bool getAltFiringState() const { return m_altFiringState; }
    // A call is shown only for players of the local player's team; without a local player
    // nothing changes.
    void setCallForMedic(bool on);
    bool getCallForMedic() const { return m_callForMedic; }
    double getCallForMedicTime() const { return m_callForMedicTime; }
    void setCallForEngineer(bool on);
    bool getCallForEngineer() const { return m_callForEngineer; }
    double getCallForEngineerTime() const { return m_callForEngineerTime; }
    void setTKPlayerId(int id) { m_TKPlayerId = id; }
    int getTKPlayerId() const { return m_TKPlayerId; }
    void setTKPunishTaken(int n) { m_TKPunishTaken = n; }
    int getTKPunishTaken() const { return m_TKPunishTaken; }
    void addTKPunishTaken(int n) { m_TKPunishTaken += n; }
    void subTKPunishTaken() { m_TKPunishTaken = m_TKPunishTaken - 1 < 0 ? 0 : m_TKPunishTaken - 1; }
    void setTKPending(int n) { m_TKPending = n; }
    int getTKPending() const { return m_TKPending; }
    void addTKPending(int n) { m_TKPending += n; }
    void subTKPending() { m_TKPending = m_TKPending - 1 < 0 ? 0 : m_TKPending - 1; }

    // The seven current counters and the three current maps to 0, the time stamps to their
    // start values; totals, places and team-kill fields stay.
    void resetStats() {
        m_deaths = m_kills = m_captures = m_defences = m_attacks = m_TKs = m_score = 0;
        m_vehicleDestroyed.clear();
        m_bulletsFired.clear();
        m_bulletsGivingDamage.clear();
        m_kitTimeStamp = -99999.0;
        m_timeAtEnterExit = -99999.0f;
        m_timeOutSideWorld = 0.0f;
        m_nameTagTimer = 0.0f;
    }
    // "save/<folder>/<number>/<name>.con" in the save settings folder, as playerStats commands.
    virtual void saveStats(const std::string& folder, int number, const std::string& name) = 0;
    void debugStats();

    // ---- IConsoleSaveable ----
    bool makeScript(zarn::io::IStream* stream) override = 0;

    // ---- the networkable component ----
    bool init(void*) override = 0;
    void updateStateMask(unsigned int* mask) override = 0;
    bool getNetUpdate(zarn::io::BitStream& stream, zarn::io::BaseLineData*, unsigned int mask, int) override = 0;
    void setNetUpdate(zarn::io::BitStream& stream, float time, bool reset, zarn::io::BaseLineData*) override = 0;
    unsigned getMinimumBitSize() const override { return kMinimumBitSize; }
    // The bits of all player updates written (read) since the last call; the counter restarts.
    static uint32_t getBitsWrittenThisFrame();
    static uint32_t getBitsReadThisFrame();

    const UPDATE* getStateHistory() const { return m_stateHistory.get(); }
    int getHistoryCount() const { return static_cast<int>(mSampleCount); }
    int getNewestIndex() const { return static_cast<int>(mNewestIndex); }
    int getOldestIndex() const { return static_cast<int>(mOldestIndex); }

protected:
    // Records die through their last release; a test may keep one of its own kind elsewhere.
    ~QVPlayer() override { dropParts(); }

    int32_t m_refCount = 1;
    uint32_t m_flags = 0;
    std::string m_name;
    // The world's objects are held through their object interface: the record uses no more.
    zarn::world::IObject* m_vehicle = nullptr;
    zarn::world::ICameraObject* m_camera = nullptr;
    int32_t m_inputId = -1;
    int32_t m_id = -1;
    zarn::world::UpdateFreqencyType m_updateFrequencyType = 0;
    std::string m_spawnTemplateName;
    zarn::rend::IRenderView* m_renderView = nullptr;
    zarn::rend::IRenderView* m_ownedRenderView = nullptr;
    zarn::world::IObject* m_defaultVehicle = nullptr;
    zarn::world::IObject* m_defaultCamera = nullptr;
    bool m_isAIPlayer = false;
    bool m_isAlive = false;
    int32_t m_team = -1;
    int32_t m_kit = 0;
    double m_kitTimeStamp = -99999.0;
    float m_timeToSpawn = -1.0f;
    int32_t m_spawnGroup = 0;
    uint32_t m_ping = 0;
    float m_timeAtEnterExit = -99999.0f;
    bool m_scoreBoardActive = false;
    int32_t m_deaths = 0, m_kills = 0, m_captures = 0, m_defences = 0, m_attacks = 0, m_TKs = 0, m_score = 0;
    StatMap m_vehicleDestroyed, m_bulletsFired, m_bulletsGivingDamage;
    int32_t m_firstPlace = 0, m_secondPlace = 0, m_thirdPlace = 0;
    int32_t m_totDeaths = 0, m_totKills = 0, m_totCaptures = 0, m_totDefences = 0, m_totAttacks = 0, m_totTKs = 0,
            m_totScore = 0;
    StatMap m_totVehicleDestroyed, m_totBulletsFired, m_totBulletsGivingDamage;
    bool m_flagHolder = false;
    std::list<zarn::world::IObject*> m_objectList;
    struct ActionBufferDeleter {
        void operator()(ActionBuffer* buffer) const;
    };
    std::unique_ptr<ActionBuffer, ActionBufferDeleter> m_actionBuffer;
    bool m_firingState = false, m_altFiringState = false;
    bool m_isRemote = false;
    bool m_hasSimulatedFrame = false;
    bool m_callForMedic = false;
    double m_callForMedicTime = -1.0;
    bool m_callForEngineer = false;
    double m_callForEngineerTime = -1.0;
    bool m_isConnected = false;
    double m_timeConnected = -1.0;
    std::unique_ptr<UPDATE[]> m_stateHistory;
    int32_t m_tickCount = 0;
    float m_timeOutSideWorld = 0.0f;
    float m_nameTagTimer = 0.0f;
    float m_nameTagScopeValue = 0.0f;
    float m_crossHairFadeValue = 0.0f;
    int32_t m_TKPlayerId = -1;
    int32_t m_TKPunishTaken = 0;
    int32_t m_TKPending = 0;

    static inline uint32_t m_bitsWrittenThisFrame = 0;
    static inline uint32_t m_bitsReadThisFrame = 0;

    // The work of the virtual operations.
    static void destroy(QVPlayer* record);
    void rename(const std::string& name);
    void passInput(const zarn::io::PlayerInput& input, float dt);
    bool switchVehicle(zarn::world::IObject* vehicle, int inputId);
    bool writeScript(zarn::io::IStream* stream);
    void writeStats(const std::string& folder, int number, const std::string& name);
    bool makeHistory();
    void sampleState(unsigned int* mask);
    bool writeState(zarn::io::BitStream& stream, unsigned int mask);
    void readState(zarn::io::BitStream& stream, float time, bool reset);
    void dropParts();

    void clearObjectList();
    void buildObjectList(zarn::world::IObject* object, int inputId);
    // The snapshot of the record's present values, the team included.
    void takeSnapshot(UPDATE& s) const;
    void setCallFor(bool on, bool& flag, double& time);
};

// The record as the engine's player (null for none).
inline zarn::world::IPlayer* enginePlayer(QVPlayer* player) { return dynamic_cast<zarn::world::IPlayer*>(player); }

// The record the game makes (QVPlayer::create), and the base of the tests' own records.
class QVPlayerRecord : public QVPlayer {
public:
    int32_t release() override;
    void setName(const std::string& name) override;
    void handleInput(const zarn::io::PlayerInput& input, float dt) override;
    bool setVehicle(zarn::world::IObject* vehicle, int inputId) override;
    void queueInput(const zarn::io::PlayerInput& input) override;
    void leaveGame() override;
    void saveStats(const std::string& folder, int number, const std::string& name) override;
    bool makeScript(zarn::io::IStream* stream) override;
    bool init(void*) override;
    void updateStateMask(unsigned int* mask) override;
    bool getNetUpdate(zarn::io::BitStream& stream, zarn::io::BaseLineData*, unsigned int mask, int) override;
    // Its state's bits follow from the mask alone: one write is copied into every packet.
    bool getGhostWriteShared() const override { return true; }
    void setNetUpdate(zarn::io::BitStream& stream, float time, bool reset, zarn::io::BaseLineData*) override;

protected:
    ~QVPlayerRecord() override = default;
};

// The game's record of a player slot: the same object seen as the record, or null when the
// player is no game record. Records are known by their class id, so that the engine libraries
// that ask need nothing of the game layer's library.
inline QVPlayer* getQVPlayer(zarn::world::IPlayer* player) {
    return player != nullptr && player->getClassID() == zarn::world::CID_QVPlayer ? static_cast<QVPlayer*>(player)
                                                                                  : nullptr;
}

}  // namespace vosk::qv
