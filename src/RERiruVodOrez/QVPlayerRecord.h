#pragma once
// The game's record of one player slot, human or bot: the engine player extended with team, kit,
// spawn choices, the controlled vehicle and its camera, the input queue, the score-board
// statistics and their running totals. The record is also its own networkable component: a ring
// of state snapshots from which the changed fields travel to the clients.
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>

#include "Engine/Io/IConsoleSaveable.h"
#include "Engine/WorldObject/IPlayer.h"
#include "RERiruVodOrez/QVPlayer.h"
#include "engine/world-networkable/NetworkableBase.h"

namespace vosk::zarn::world {
class IPlayerObject;
class ICameraObject;
}
namespace vosk::zarn::rend {
class IRenderView;
}

namespace vosk::qv {

class ActionBuffer;

class QVPlayerRecord final : public zarn::world::IPlayer,
                             public zarn::io::IConsoleSaveable,
                             public zarn::world::NetworkableBase,
                             public QVPlayer {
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
    static constexpr int kHistorySize = 16;
    static constexpr uint32_t kMaskBits = 22;
    static constexpr uint32_t kMinimumBitSize = 48;

    QVPlayerRecord();
    QVPlayerRecord(const QVPlayerRecord&) = delete;
    QVPlayerRecord& operator=(const QVPlayerRecord&) = delete;

    // The class factory: null for an outer object or an interface the record does not answer.
    static zarn::IBase* create(uint32_t iid, zarn::IBase* outer);
    // The record's storage comes from the heap unless it would fit a block of the networkable
    // components' pool, which it never does on a 64-bit build.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);

    // ---- IBase ----
    int32_t addRef() override { return ++m_refCount; }
    int32_t release() override;
    zarn::IBase* queryInterface(uint32_t iid) const override;
    uint32_t getClassID() const override;

    // ---- IPlayer ----
    void setName(const std::string& name) override;
    const std::string& getName() const override { return m_name; }
    void setFlags(const zarn::world::Flag32Bits& flags) override { m_flags = updateFlags(m_flags, flags); }
    bool testFlags(const zarn::world::Flag32Bits& flags) const override;
    static uint32_t updateFlags(uint32_t current, const zarn::world::Flag32Bits& flags) {
        return (current | flags.set) & ~flags.clear;
    }
    void handleUpdate(float, unsigned int) override {}
    zarn::world::UpdateFreqencyType getUpdateFrequencyType() override { return m_updateFrequencyType; }
    void setUpdateFrequencyType(zarn::world::UpdateFreqencyType type) override { m_updateFrequencyType = type; }
    void handleInput(const zarn::io::PlayerInput& input, float dt) override;
    zarn::world::ICameraObject* getCamera() override { return m_camera; }
    zarn::world::IObject* getVehicle() override;
    bool setVehicle(zarn::world::IObject* vehicle, int inputId) override;
    int getInputId() override { return m_inputId; }
    int getId() override { return m_id; }
    int getId() const override { return m_id; }
    void setId(int id) override {
        if (m_id == -1) m_id = id;
    }
    void setIsRemote(bool remote) override { m_isRemote = remote; }
    bool getIsRemote() override { return m_isRemote; }
    void setIsAIPlayer(bool ai) override { m_isAIPlayer = ai; }
    bool getIsAIPlayer() override { return m_isAIPlayer; }
    virtual void setCamera(zarn::world::ICameraObject* camera) { m_camera = camera; }

    // ---- the game's view of the record ----
    uint16_t getNetworkId() const override { return NetworkableBase::getNetworkId(); }
    void setTeam(int value) override;
    void setSpawnGroup(int group) override { mSpawnGroup = group; }
    zarn::world::IObject* getDefaultCamera() const override;
    zarn::world::IObject* getDefaultVehicle() const override;
    ActionBuffer* getActionBuffer() override { return m_actionBuffer.get(); }

    void setKit(int kit) { m_kit = kit; }
    int getKit() const { return m_kit; }
    void setKitTimeStamp(float t) { m_kitTimeStamp = t; }
    float getKitTimeStamp() const { return static_cast<float>(m_kitTimeStamp); }
    // Connecting stamps the connection time from the exact clock.
    void setIsConnected(bool on);

    // ---- vehicle and camera ----
    void setDefaultVehicle(zarn::world::IObject* object) { m_defaultVehicle = object; }
    // The object's player-control object, if any, is entered by this player first.
    void setDefaultCamera(zarn::world::IObject* object);
    void setRenderView(zarn::rend::IRenderView* view) { m_renderView = view; }
    zarn::rend::IRenderView* getRenderView() const { return m_renderView; }
    std::list<zarn::world::IObject*>& getObjectList() { return m_objectList; }
    // The hit points of the vehicle's armour; -1 without vehicle or armour.
    void setVehicleHp(float hp);
    float getVehicleHp() const;

    // ---- input and time ----
    // The cross-hair fade runs down by dt and stops at 0.
    void update(float dt);
    int getTickCount() const { return m_tickCount; }
    void addTick() { ++m_tickCount; }
    void subTick() { --m_tickCount; }
    void resetTickCounter() { m_tickCount = 0; }
    void setHasSimulatedFrame(bool on) override { m_hasSimulatedFrame = on; }
    bool getHasSimulatedFrame() const override { return m_hasSimulatedFrame; }

    // ---- statistics ----
    void setFirstPlace(int n) { m_firstPlace = n; }
    int getFirstPlace() const { return m_firstPlace; }
    void addFirstPlace() { ++m_firstPlace; }
    void setSecondPlace(int n) { m_secondPlace = n; }
    int getSecondPlace() const { return m_secondPlace; }
    void addSecondPlace() { ++m_secondPlace; }
    void setThirdPlace(int n) { m_thirdPlace = n; }
    int getThirdPlace() const { return m_thirdPlace; }
    void addThirdPlace() { ++m_thirdPlace; }
    // A count is 16 bits: 65535 and one more is 0.
    void addVehicleDestroyed(uint32_t id) { ++m_vehicleDestroyed[id], ++m_totVehicleDestroyed[id]; }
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
    StatMap& getBulletsGivingDamage() { return m_bulletsGivingDamage; }
    StatMap& getTotVehicleDestroyed() { return m_totVehicleDestroyed; }
    StatMap& getTotBulletsFired() { return m_totBulletsFired; }
    StatMap& getTotBulletsGivingDamage() { return m_totBulletsGivingDamage; }
    // At most 1023.
    void setPing(uint32_t ping) { m_ping = ping < 1023 ? ping : 1023; }
    uint32_t getPing() const { return m_ping; }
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
    void resetStats() override;
    // "save/<folder>/<number>/<name>.con" in the save settings folder, as playerStats commands.
    void saveStats(const std::string& folder, int number, const std::string& name);
    void debugStats();

    // ---- IConsoleSaveable ----
    bool makeScript(zarn::io::IStream* stream) override;

    // ---- the networkable component ----
    bool init(void* context) override;
    void updateStateMask(unsigned int* mask) override;
    bool getNetUpdate(zarn::io::BitStream& stream, zarn::io::BaseLineData* baseline, unsigned int mask,
                      int context) override;
    void setNetUpdate(zarn::io::BitStream& stream, float time, bool reset, zarn::io::BaseLineData* baseline) override;
    unsigned getMinimumBitSize() const override { return kMinimumBitSize; }
    // The bits of all player updates written (read) since the last call; the counter restarts.
    static uint32_t getBitsWrittenThisFrame();
    static uint32_t getBitsReadThisFrame();

    const UPDATE* getStateHistory() const { return m_stateHistory.get(); }
    int getHistoryCount() const { return mHistoryCount; }
    int getNewestIndex() const { return mNewestIndex; }
    int getOldestIndex() const { return mOldestIndex; }

private:
    ~QVPlayerRecord();
    void clearObjectList();
    void buildObjectList(zarn::world::IObject* object, int inputId);
    // The snapshot of the record's present values, the team included.
    void takeSnapshot(UPDATE& s) const;
    void setCallFor(bool on, bool& flag, double& time);

    // The networkable base's history bookkeeping.
    int mHistoryCount = 0;
    int mNewestIndex = 0;
    int mOldestIndex = 0;
    bool mFirstUpdate = true;
    uint32_t mUpdateStartPos = 0;

    int32_t m_refCount = 1;
    uint32_t m_flags = 0;
    std::string m_name;
    // The world's objects are held through their object interface: the record uses no more.
    zarn::world::IObject* m_vehicle = nullptr;
    zarn::world::ICameraObject* m_camera = nullptr;
    int32_t m_inputId = -1;
    int32_t m_id = -1;
    zarn::world::UpdateFreqencyType m_updateFrequencyType = 0;
    zarn::rend::IRenderView* m_renderView = nullptr;
    zarn::world::IObject* m_defaultVehicle = nullptr;
    zarn::world::IObject* m_defaultCamera = nullptr;
    bool m_isAIPlayer = false;
    int32_t m_kit = 0;
    double m_kitTimeStamp = -99999.0;
    uint32_t m_ping = 0;
    float m_timeAtEnterExit = -99999.0f;
    bool m_scoreBoardActive = false;
    StatMap m_vehicleDestroyed, m_bulletsFired, m_bulletsGivingDamage;
    int32_t m_firstPlace = 0, m_secondPlace = 0, m_thirdPlace = 0;
    StatMap m_totVehicleDestroyed, m_totBulletsFired, m_totBulletsGivingDamage;
    bool m_flagHolder = false;
    std::list<zarn::world::IObject*> m_objectList;
    std::unique_ptr<ActionBuffer> m_actionBuffer;
    bool m_firingState = false, m_altFiringState = false;
    bool m_isRemote = false;
    bool m_hasSimulatedFrame = false;
    bool m_callForMedic = false;
    double m_callForMedicTime = -1.0;
    bool m_callForEngineer = false;
    double m_callForEngineerTime = -1.0;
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
};

}  // namespace vosk::qv
