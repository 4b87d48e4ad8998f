#pragma once
// What the strategic AI of a side can own, defend, attack and send bots to: for each side its
// centre and extent, heat, certainty and force readings, status and attack flag, its battle
// statistics and four registries of bot ids (available attackers and defenders, assigned and
// present bots); for the object itself the vehicle groups it admits, the vehicle types it expels,
// its category and groupings. The strategic areas are the concrete kind. An area keeps its marks
// as bits (1 << type), which the scripts name with the words of the stream operators below.
//
// Every per-side value is kept at side - 1. A side other than 1 and 2 reaches a spare slot of its
// own, so that no number a caller passes reads or writes outside the object.
#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "AI/IAISettings.h"
#include "AI/IBotManager.h"
#include "AIBot/Bot.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIStrategic/EnemyStatistics.h"
#include "AIStrategicMap/StatusMap.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/EnumText.h"
#include "Engine/Math/Random.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class AIStrategicObject {
public:
    // 0, 21 and 25 mark nothing; Unknown is what an unknown word reads as.
    enum StrategicObjectType : int {
        Flank = 1,
        Centre = 2,
        Base = 3,
        Close = 4,
        Remote = 5,
        AirSpawner = 6,
        LandSpawner = 7,
        NavalSpawner = 8,
        SoldierSpawner = 9,
        StrongPoint = 10,
        ChokePoint = 11,
        Bridge = 12,
        AirField = 13,
        SupplyPoint = 14,
        Route = 15,
        ControlPoint = 16,
        North = 17,
        West = 18,
        South = 19,
        East = 20,
        Front = 22,
        Safe = 23,
        Enemy = 24,
        Neutral = 26,
        Unknown = 27
    };

    // The marks by name; the same words are read and written.
    static constexpr EnumText kTypeTexts[] = {{"Flank", Flank},
                                              {"Centre", Centre},
                                              {"Base", Base},
                                              {"Close", Close},
                                              {"Remote", Remote},
                                              {"AirSpawner", AirSpawner},
                                              {"LandSpawner", LandSpawner},
                                              {"NavalSpawner", NavalSpawner},
                                              {"SoldierSpawner", SoldierSpawner},
                                              {"StrongPoint", StrongPoint},
                                              {"ChokePoint", ChokePoint},
                                              {"Bridge", Bridge},
                                              {"AirField", AirField},
                                              {"SupplyPoint", SupplyPoint},
                                              {"Route", Route},
                                              {"ControlPoint", ControlPoint},
                                              {"North", North},
                                              {"West", West},
                                              {"South", South},
                                              {"East", East},
                                              {"Front", Front},
                                              {"Safe", Safe},
                                              {"Enemy", Enemy},
                                              {"Neutral", Neutral}};

    using BotSet = std::set<int>;
    using BotIterator = BotSet::iterator;

    explicit AIStrategicObject(float basicTemperature) : m_basicTemperature(basicTemperature) {
        for (size_t s = 0; s < kSlots; ++s) {
            m_battleStatistics[s] = std::make_unique<EnemyStatistics>();
            m_strategicStatistics[s] = std::make_unique<EnemyStatistics>();
            m_temperature[s] = m_staticTemperature[s] = basicTemperature;
        }
        m_status.fill(StatusMap::Neutral);
        m_startStatus.fill(StatusMap::Neutral);
        m_attack.fill(true);
    }
    virtual ~AIStrategicObject() = default;
    AIStrategicObject(const AIStrategicObject&) = delete;
    AIStrategicObject& operator=(const AIStrategicObject&) = delete;

    // The kind: 0 for a strategic area, 3 for anything else.
    virtual int getType() const { return 3; }
    virtual zarn::Pos2 getPosition(int side) const { return m_position[slot(side)]; }
    virtual void setPosition(int side, const zarn::Pos2& position) { m_position[slot(side)] = position; }

    // The neighbours an object names, and the objects that name it as theirs.
    virtual bool isNeighbour(const AIStrategicObject* object) const = 0;
    virtual bool hasNeighbourWithStatus(StatusMap::Status status, int side) const = 0;
    virtual bool isNeighbouringObject(const AIStrategicObject* object) const = 0;
    virtual bool hasNeighbouringObjectWithStatus(StatusMap::Status status, int side) const = 0;

    // The marks: only Unknown, and none to test, unless the kind keeps its own.
    virtual int getObjectTypeFlags() const { return 1 << Unknown; }
    virtual bool hasObjectTypeFlag(StrategicObjectType /*type*/) const { return false; }
    virtual bool hasObjectTypeFlags(int /*mask*/) const { return false; }

    // How strongly the object draws a position for the side; the closest object draws most.
    virtual float gravity(const zarn::Vec3& /*position*/, int /*side*/) { return 0.0f; }
    virtual float gravity(const zarn::Vec2& /*position*/, int /*side*/) { return 0.0f; }
    virtual float getXExtent(int side) const { return 2.0f * m_radius[slot(side)]; }
    virtual float getYExtent(int side) const { return 2.0f * m_radius[slot(side)]; }

    // The side's readings.
    float getRadius(int side) const { return m_radius[slot(side)]; }
    float getTemperature(int side) const { return m_temperature[slot(side)]; }
    float getStaticTemperature(int side) const { return m_staticTemperature[slot(side)]; }
    float getSecurity(int side) const { return m_security[slot(side)]; }
    float getControl(int side) const { return m_control[slot(side)]; }
    float getFriendlyForce(int side) const { return m_friendlyForce[slot(side)]; }
    float getHostileForce(int side) const { return m_hostileForce[slot(side)]; }
    StatusMap::Status getStatus(int side) const { return m_status[slot(side)]; }
    StatusMap::Status getStartStatus(int side) const { return m_startStatus[slot(side)]; }
    int getPriority(int side) const { return m_priority[slot(side)]; }
    void setPriority(int value, int side) { m_priority[slot(side)] = value; }
    bool isAttack(int side) const { return m_attack[slot(side)]; }
    void setAttack(bool attack, int side) { m_attack[slot(side)] = attack; }
    int getWantedStrength(int side) const { return m_wantedStrength[slot(side)]; }
    int getAssignedStrength(int side) const { return m_assignedStrength[slot(side)]; }
    EnemyStatistics* getBattleStatistics(int side) const { return m_battleStatistics[slot(side)].get(); }
    EnemyStatistics* getStrategicStatistics(int side) const { return m_strategicStatistics[slot(side)].get(); }

    float getBasicTemperature() const { return m_basicTemperature; }
    void setBasicTemperature(float temperature) { m_basicTemperature = temperature; }
    int getCategory() const { return m_category; }
    void setCategory(int category) { m_category = category; }
    int getId() const { return m_id; }
    void setId(int id) { m_id = id; }

    // The status of the side now and the one it returns to: both become `status`.
    void setStatus(int side, StatusMap::Status status) { m_status[slot(side)] = m_startStatus[slot(side)] = status; }
    void resetStatus() {
        for (size_t s = 0; s < kSlots; ++s) m_status[s] = m_startStatus[s];
    }
    // Side 1 or 2 owns the object and the other holds it hostile; any other side makes both start
    // statuses Neutral and leaves the current ones until the next resetStatus.
    void setSide(int side) {
        if (side == 1 || side == 2) {
            setStatus(side, StatusMap::Owned);
            setStatus(3 - side, StatusMap::Hostile);
            return;
        }
        m_startStatus[0] = m_startStatus[1] = StatusMap::Neutral;
    }
    // The side whose start status is Owned (side 1 first); 0 for none.
    int getSide() const {
        if (m_startStatus[0] == StatusMap::Owned) return 1;
        if (m_startStatus[1] == StatusMap::Owned) return 2;
        return 0;
    }

    // The bot registries. Registering an id twice keeps one entry, reports it and answers true.
    bool registerAvailableAttacker(int botId, int side) {
        return registerBot(m_availableAttackers[slot(side)], botId, " is an already registred attacker");
    }
    bool registerAvailableDefender(int botId, int side) {
        return registerBot(m_availableDefenders[slot(side)], botId, " is an already registred defender");
    }
    // True when the id was there.
    bool unregisterAvailableAttacker(int botId, int side) { return m_availableAttackers[slot(side)].erase(botId) != 0; }
    bool unregisterAvailableDefender(int botId, int side) { return m_availableDefenders[slot(side)].erase(botId) != 0; }
    // The entry at the iterator goes and the iterator moves to the next; false, nothing done, at
    // the set's end.
    bool unregisterAvailableAttacker(BotIterator& it, int side) {
        return eraseAt(m_availableAttackers[slot(side)], it);
    }
    bool unregisterAvailableDefender(BotIterator& it, int side) {
        return eraseAt(m_availableDefenders[slot(side)], it);
    }
    // Empties the set; how many ids it held.
    int unregisterAllAvailableAttackers(int side) { return clearSet(m_availableAttackers[slot(side)]); }
    int unregisterAllAvailableDefenders(int side) { return clearSet(m_availableDefenders[slot(side)]); }
    BotSet& getAvailableAttackers(int side) { return m_availableAttackers[slot(side)]; }
    BotSet& getAvailableDefenders(int side) { return m_availableDefenders[slot(side)]; }
    BotSet& getAvailableBots(bool attack, int side) {
        return attack ? getAvailableAttackers(side) : getAvailableDefenders(side);
    }
    int getNumberOfAvailableBots(bool attack, int side) const {
        return int((attack ? m_availableAttackers : m_availableDefenders)[slot(side)].size());
    }
    int getNumberOfAvailableAttackers(int side) const { return int(m_availableAttackers[slot(side)].size()); }
    int getNumberOfAvailableDefenders(int side) const { return int(m_availableDefenders[slot(side)].size()); }
    int getNumberOfAssignedUnits(int side) const { return int(m_assignedUnits[slot(side)].size()); }
    int getNumberOfPresentUnits(int side) const { return int(m_presentUnits[slot(side)].size()); }
    BotSet& getAssignedUnits(int side) { return m_assignedUnits[slot(side)]; }
    BotSet& getPresentUnits(int side) { return m_presentUnits[slot(side)]; }
    bool isPresentUnit(int botId, int side) const { return m_presentUnits[slot(side)].count(botId) != 0; }
    // The entry of the id and whether it is new.
    std::pair<BotIterator, bool> setAsPresentUnit(int botId, int side) {
        return m_presentUnits[slot(side)].insert(botId);
    }
    // The entry after the removed id; the set's end when the id was not there.
    BotIterator removeAsPresentUnit(int botId, int side) {
        BotSet& present = m_presentUnits[slot(side)];
        const BotIterator found = present.find(botId);
        return found == present.end() ? present.end() : present.erase(found);
    }
    // The entry at the iterator goes and the iterator moves on; nothing at the set's end.
    void removeAsPresentUnit(BotIterator& it, int side) { eraseAt(m_presentUnits[slot(side)], it); }

    // Checks, changing nothing, the available bot at `bookedBot` that an area is about to take:
    // true when the bot's current equipment resolves to a record with the unit plug-in.
    bool bookBot(bool attack, int side, BotIterator& bookedBot) {
        BotSet& bots = attack ? m_availableAttackers[slot(side)] : m_availableDefenders[slot(side)];
        if (bookedBot == bots.end()) {
            reportAIAssertion(kPath, __LINE__, "bookedBot != end", "No bot to book.");
            return false;
        }
        const int id = *bookedBot;
        const BotIterator found = bots.find(id);
        if (found == bots.end()) {
            std::string text = std::to_string(id) + " already removed.";
            if (attack) text += " " + (bots.empty() ? std::string() : std::to_string(*bots.begin()));
            reportAIAssertion(kPath, __LINE__,
                              attack ? "otherIter != m_availableAttackers[side - 1].end()"
                                     : "otherIter != m_availableDefenders[side - 1].end()",
                              text.c_str());
        } else if (found != bookedBot) {
            reportAIAssertion(kPath, __LINE__, "otherIter == bookedBot",
                              attack ? "Inconsitent attacker list." : "Inconsitent defender list.");
        }
        Bot* bot = IBotManager::instance != nullptr ? IBotManager::instance->getBotFromId(unsigned(id)) : nullptr;
        return bot != nullptr && UnitPredicate::isUnit(informationOf(bot->getCurrentEquipment()));
    }
    // The side's commander lets go of every bot assigned here (how many), or of one (its answer;
    // false when the bot is not assigned here). Without a commander nothing is released.
    inline int releaseAssignedResources(int side);
    inline bool releaseAssignedUnit(int botId, int side);

    // Vehicle groups: every group is allowed until the first one is added, which allows only it;
    // each further group widens the set again.
    void addAllowedVehicleGroup(int group) {
        if (m_allowedVehicleGroups == -1) m_allowedVehicleGroups = 0;
        m_allowedVehicleGroups = int32_t(uint32_t(m_allowedVehicleGroups) | bit(group));
    }
    void addAllowedVehicleGroup(const std::string& groupName) {
        if (IAISettings::instance != nullptr) addAllowedVehicleGroup(IAISettings::instance->getVehicleGroup(groupName));
    }
    void addAllowedUnit(int vehicleType) {
        if (IAISettings::instance != nullptr)
            addAllowedVehicleGroup(IAISettings::instance->getVehicleGroup(vehicleType));
    }
    bool isAllowedVehicleGroup(int group) const { return (uint32_t(m_allowedVehicleGroups) & bit(group)) != 0; }
    // Without the settings a type's group is unknown: only an object that allows every group takes it.
    bool isAllowedUnit(int vehicleType) const {
        if (IAISettings::instance == nullptr) return m_allowedVehicleGroups == -1;
        return isAllowedVehicleGroup(IAISettings::instance->getVehicleGroup(vehicleType));
    }
    bool allowsSomeVehicleGroups(int mask) const { return (m_allowedVehicleGroups & mask) != 0; }
    int getAllowedVehicleGroups() const { return m_allowedVehicleGroups; }
    // Expelled vehicle types are kept by type, not by group.
    void addExpelledUnit(int vehicleType) {
        m_expelledVehicleTypes = int32_t(uint32_t(m_expelledVehicleTypes) | bit(vehicleType));
    }
    bool isExpelledUnit(int vehicleType) const { return (uint32_t(m_expelledVehicleTypes) & bit(vehicleType)) != 0; }
    int getExpelledVehicleTypes() const { return m_expelledVehicleTypes; }

    // Groupings: whether the id was new, whether it was there.
    bool addGrouping(int id) { return m_groupings.insert(id).second; }
    bool removeGrouping(int id) { return m_groupings.erase(id) != 0; }
    bool isMemberOfGrouping(int id) const { return m_groupings.count(id) != 0; }
    bool hasGrouping() const { return !m_groupings.empty(); }

    // 1.0 while the side wants no strength here, else assigned / wanted truncated to an integer.
    float getAssignedPartOfWantedStrength(int side) const {
        const int wanted = m_wantedStrength[slot(side)];
        return wanted == 0 ? 1.0f : float(m_assignedStrength[slot(side)] / wanted);
    }
    // A random point of the side's extent: x from half the width below the centre up to
    // (spread - 1/2) x the width above it, and the same for y; two draws of the shared generator.
    void randomizePos(int side, float spread, zarn::Vec2& out) const {
        const zarn::Pos2 centre = m_position[slot(side)];
        const float u1 = zarn::Rand.getUniform();
        const float w = getXExtent(side);
        out.x = centre.x + u1 * w * spread - w / 2.0f;
        const float u2 = zarn::Rand.getUniform();
        const float h = getYExtent(side);
        out.y = centre.y + u2 * h * spread - h / 2.0f;
    }

protected:
    static constexpr size_t kSlots = 3;  // sides 1 and 2, and the spare one
    static size_t slot(int side) { return side == 1 ? 0 : side == 2 ? 1 : 2; }
    template <class T>
    using PerSide = std::array<T, kSlots>;

    std::array<std::unique_ptr<EnemyStatistics>, kSlots> m_battleStatistics;
    std::array<std::unique_ptr<EnemyStatistics>, kSlots> m_strategicStatistics;
    PerSide<BotSet> m_availableAttackers;
    PerSide<BotSet> m_availableDefenders;
    PerSide<BotSet> m_assignedUnits;
    PerSide<BotSet> m_presentUnits;
    PerSide<StatusMap::Status> m_status{};
    PerSide<StatusMap::Status> m_startStatus{};
    PerSide<zarn::Pos2> m_position{};
    float m_basicTemperature;
    PerSide<float> m_radius{};
    PerSide<float> m_temperature{};
    PerSide<float> m_staticTemperature{};
    PerSide<float> m_security{};
    PerSide<float> m_control{};
    PerSide<float> m_friendlyForce{};
    PerSide<float> m_hostileForce{};
    PerSide<int> m_priority{};
    PerSide<int> m_wantedStrength{};
    PerSide<int> m_assignedStrength{};
    PerSide<bool> m_attack{};
    int m_id = -1;
    int32_t m_allowedVehicleGroups = -1;
    int32_t m_expelledVehicleTypes = 0;
    int m_category = -1;
    std::set<int> m_groupings;

private:
    static constexpr const char* kPath = "AIStrategicEntity/AIStrategicObject";
    // Bit n mod 32 of a group or type set.
    static uint32_t bit(int n) { return 1u << (uint32_t(n) & 31u); }
    static bool registerBot(BotSet& bots, int botId, const char* already) {
        const bool res = bots.insert(botId).second;
        if (!res) reportAIAssertion(kPath, __LINE__, "res", (std::to_string(botId) + already).c_str());
        return true;
    }
    static bool eraseAt(BotSet& bots, BotIterator& it) {
        if (it == bots.end()) return false;
        it = bots.erase(it);
        return true;
    }
    static int clearSet(BotSet& bots) {
        const int held = int(bots.size());
        bots.clear();
        return held;
    }
};

inline std::istream& operator>>(std::istream& in, AIStrategicObject::StrategicObjectType& type) {
    return readEnum(in, type, AIStrategicObject::kTypeTexts, AIStrategicObject::Unknown,
                    " is an unknown StrategicObjectType.");
}
inline std::ostream& operator<<(std::ostream& out, AIStrategicObject::StrategicObjectType type) {
    return writeEnum(out, type, AIStrategicObject::kTypeTexts, " is an unknown StrategicObjectType");
}

}  // namespace vosk::qv::ai
