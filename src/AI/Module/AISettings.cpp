/*
 * Fills and serves the bot AI's settings: setters check and store the values, and getters answer
 * from the same members, mostly with null, -1 or a warning when something is missing. The vehicle
 * and behaviour counts must be set first, because they bound the ids that the add and set methods
 * accept and size the pools. Each pool is made by the first accepted call that fills it, so a
 * count changed later does not resize it. Behaviours and generators are held by vehicle type and
 * behaviour id, interpreters by vehicle type alone. The reset method frees the pools and marks the
 * counts unset, after which the same sequence can run again.
 */
#include "AI/Module/AISettings.h"

#include <algorithm>
#include <new>

#include "AI/Module/AILODManager.h"
#include "AI/Module/AIRadio.h"
#include "AI/IBotManager.h"
#include "AIBot/Bot.h"
#include "AIBot/Main/BotMain.h"
#include "AIBotBehaviour/BotBehaviour.h"
#include "AIBotBehaviourPattern/PlanGenerator.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "AIPlanInterpreter/Main/BAPInterpreter.h"
#include "Engine/Core/Debug.h"
#include "Engine/WorldObject/WorldPref.h"

namespace vosk::qv::ai {

namespace {

// Passed along with the line number as the source of each assertion report.
constexpr const char* kSettingsPath = "AI/AISettings";

// True when the condition holds; otherwise it is reported, with the message, as a non-fatal
// assertion of the settings, and the answer is false.
#define AI_SETTINGS_CHECK(cond, message) AI_SETTINGS_CHECK_AS(cond, #cond, message)
// The message is pasted in without parentheses so that a caller can pass a chain such as "text" <<
// id. It is evaluated only on failure, and the comma expression then yields false, which lets the
// check stand in an && chain. A caller that ignores the result carries on after the report.
#define AI_SETTINGS_CHECK_AS(cond, text, message) \
    ((cond) || ((zarn::Debug::constdebug(zarn::DTAssert, kSettingsPath, __LINE__, text) << message), false))

// Returns void, so a void method can report and leave in one statement with return warn(...).
void warn(const char* text) { zarn::streamWarning() << text; }

// The side's slot (side 1 or 2), or -1.
int sideSlot(int side) { return side == 1 || side == 2 ? side - 1 : -1; }

// Lookup for the getters, which do no checking of their own: an index outside the pool gives null,
// as does a pool not made yet. A column of -1, the mark for no default behaviour, is covered too.
template <class T>
T* poolEntry(const std::vector<std::vector<T*>>& pool, int row, int column) {
    if (row < 0 || size_t(row) >= pool.size()) return nullptr;
    const std::vector<T*>& entries = pool[size_t(row)];
    return column >= 0 && size_t(column) < entries.size() ? entries[size_t(column)] : nullptr;
}

// The pool's slot for the indexes, or null when the pool (made for earlier counts) is smaller.
template <class T>
T** poolSlot(std::vector<std::vector<T*>>& pool, int row, int column) {
    // The sizes tested are those of the pool itself, not the current counts. With a pool made for
    // 3 vehicle types and the count later raised to 5, type 4 passes checkPoolIndexes but gets
    // null here.
    if (size_t(row) >= pool.size() || size_t(column) >= pool[size_t(row)].size()) return nullptr;
    // The address points into the row's storage, so it holds only until the pool is assigned again
    // or cleared.
    return &pool[size_t(row)][size_t(column)];
}

// A count was set again after the pool was made for the earlier one.
void reportOutsidePool(int vehicleTypeId, int behaviourId) {
    // Needed apart from checkPoolIndexes, which compares with the current counts and so lets such
    // an index through.
    zarn::Debug::constdebug(zarn::DTAssert, kSettingsPath, __LINE__, "index inside the pool")
        << "Vehicle type " << vehicleTypeId << " or behaviour " << behaviourId << " is outside the pool";
}

// Deletes each entry of the pool, so an object must come from new and may sit in one slot only;
// the same pointer in two slots would be deleted twice. Empty slots are null, which delete
// accepts.
template <class T>
void deleteAll(std::vector<std::vector<T*>>& pool) {
    for (std::vector<T*>& row : pool)
        for (T* entry : row) delete entry;
    // Dropping the rows leaves no dangling pointers behind, so a second release finds nothing to
    // delete.
    pool.clear();
}

}  // namespace

AISettings::AISettings() = default;

AISettings::~AISettings() {
    releasePools();
    delete AIRadio::m_instance;
}

// ---- Counts -----------------------------------------------------------------------------------

void AISettings::setMaxNBots(int count) {
    // Tested before anything changes: a refused count leaves the earlier count and radio in place.
    // Negative values must not get in, since -1 marks a count that is not set.
    if (count < 0 || count > kMaxBots) {
        warn("Error: Number of bots must be 0 to 256");
        return;
    }
    // Only reports a second call; the new count is still taken.
    AI_SETTINGS_CHECK(m_maxBotCount == -1, "Bot count has already been set!");
    // Stored before the radio is made, because the radio's rows are sized by it.
    m_maxBotCount = count;
    // The radio's rows are sized by the count: the one made for an earlier count goes.
    delete AIRadio::m_instance;
    if (new (std::nothrow) AIRadio() == nullptr) zarn::streamError() << "AI::Allocation failed";
}

void AISettings::setNVehiclesTypes(int count) {
    if (count < 0) {
        warn("Error: Number of vehicles must not be negative");
        return;
    }
    // Every vehicle type has a row of each pool and an entry of the group list.
    if (count > kMaxVehicleTypes) {
        warn("Error: Number of vehicles must not be above 1024");
        return;
    }
    // A repeated call is reported but goes through. Pools already made keep their old size, which
    // is why poolSlot tests the real sizes.
    AI_SETTINGS_CHECK(m_vehicleCount == -1, "Vehicle count has already been set!");
    m_vehicleCount = count;
    // Types that already have an entry keep their group, and added ones start in group 0, the id
    // of the first group created. addVehicleToVehicleGroup checks its ids against this list, so
    // the count has to be set before types are put into groups.
    m_vehicleGroups.resize(size_t(count), 0);
}

void AISettings::setNSides(int sides) {
    // This count may be set again without a report: the side tables have a fixed two entries and
    // do not depend on it.
    if (sides < 0 || sides > kMaxSides) return warn("Error: Number of sides must be 0 to 2");
    m_nSides = sides;
}

void AISettings::setNBehaviours(int count) {
    if (count < 0 || count > kMaxBehaviours) {
        warn("Error: Number of behaviours must be 0 to 255");
        return;
    }
    // Every table sized by the count would be read past its end if it changed.
    if (m_behaviourCount != -1 && count != m_behaviourCount) {
        warn("Error: Number of behaviours is already set");
        return;
    }
    // Reached by a first call or by one repeating the same count. After 12, another 12 is reported
    // here and changes nothing, while 13 was already refused above.
    AI_SETTINGS_CHECK(m_behaviourCount == -1, "Behaviour count has already been set!");
    m_behaviourCount = count;
    // The range check keeps the count at 255 or less, so narrowing it to 8 bits loses nothing.
    BotMain::setNBehaviours(static_cast<unsigned char>(count & 0xff));
}

// ---- Pools ------------------------------------------------------------------------------------

bool AISettings::checkPoolIndexes(int vehicleTypeId, int behaviourId) const {
    // The chain stops at the first failure, so one bad call gives one report, and an unset count
    // is named before the index it would make look wrong. With 3 vehicle types and 5 behaviours,
    // type 2 with behaviour 5 reports the behaviour index.
    return AI_SETTINGS_CHECK(m_behaviourCount > 0, "Behaviour count has not been initialized or is set to zero!") &&
           AI_SETTINGS_CHECK(m_vehicleCount > 0, "Vehicle count has not been initialized or is set to zero!") &&
           AI_SETTINGS_CHECK(behaviourId >= 0 && behaviourId < m_behaviourCount,
                             "Bad behaviour index: " << behaviourId) &&
           checkVehicleIndex(vehicleTypeId);
}

// Also refuses each id while the count is unset: 0 < -1 is false. The interpreter methods rely on
// this, as they do not test the count separately.
bool AISettings::checkVehicleIndex(int vehicleTypeId) const {
    return AI_SETTINGS_CHECK(vehicleTypeId >= 0 && vehicleTypeId < m_vehicleCount,
                             "Bad vehicle type index: " << vehicleTypeId);
}

void AISettings::prepareBehaviourPool() {
    if (m_behaviourPoolMade) return;
    m_behaviourPoolMade = true;
    // An unset count is -1, and turned straight into size_t it would ask for a huge pool; std::max
    // makes it 0. Counts of 3 types and 5 behaviours give 3 rows of 5 null slots.
    m_behaviourPool.assign(size_t(std::max(m_vehicleCount, 0)),
                           std::vector<BotBehaviour*>(size_t(std::max(m_behaviourCount, 0)), nullptr));
    // Has one entry per pool row, so a vehicle type that fits the pool fits this list as well.
    m_defaultBehaviours.assign(size_t(std::max(m_vehicleCount, 0)), -1);
}

// Made separately from the behaviour pool, so the two can have different sizes if a count changes
// between their first uses.
void AISettings::preparePlanGeneratorPool() {
    if (m_planGeneratorPoolMade) return;
    m_planGeneratorPoolMade = true;
    m_planGeneratorPool.assign(size_t(std::max(m_vehicleCount, 0)),
                               std::vector<PlanGenerator*>(size_t(std::max(m_behaviourCount, 0)), nullptr));
}

void AISettings::prepareInterpreterPool() {
    if (m_interpreterPoolMade) return;
    m_interpreterPoolMade = true;
    for (int i = 0; i < m_vehicleCount; ++i) {
        auto* interpreter = new (std::nothrow) BAPInterpreter(kBAPStatementTypeCount);
        if (interpreter == nullptr) zarn::streamError() << "AI::Allocation failed";
        // A failed allocation is pushed as null too, which keeps the position in the list equal to
        // the vehicle type. Both users of the list handle the null entry.
        m_planInterpreterPool.push_back(interpreter);
    }
}

// Shared by the destructor and reset. Each flag has to fall together with its pool: if it stayed
// set, the prepare method would return early and later additions would meet an empty pool and be
// refused.
void AISettings::releasePools() {
    deleteAll(m_behaviourPool);
    m_defaultBehaviours.clear();
    m_behaviourPoolMade = false;
    deleteAll(m_planGeneratorPool);
    m_planGeneratorPoolMade = false;
    for (BAPInterpreter* interpreter : m_planInterpreterPool) delete interpreter;
    m_planInterpreterPool.clear();
    m_interpreterPoolMade = false;
}

// What is handed over is owned here from then on: a refused behaviour or generator goes at once.
void AISettings::addBehaviour(int vehicleTypeId, int behaviourId, BotBehaviour* behaviour) {
    // Stays null both when the indexes fail the checks and when the pool is too small, so one
    // branch below disposes of the refused behaviour.
    BotBehaviour** slot = nullptr;
    if (checkPoolIndexes(vehicleTypeId, behaviourId)) {
        prepareBehaviourPool();
        slot = poolSlot(m_behaviourPool, vehicleTypeId, behaviourId);
        if (slot == nullptr) reportOutsidePool(vehicleTypeId, behaviourId);
    }
    if (slot == nullptr) {
        delete behaviour;
        return;
    }
    // An occupied slot is reported but still overwritten. The old object is deleted only if it
    // differs from the new one; otherwise adding the same pointer again would leave a deleted
    // object in the slot.
    AI_SETTINGS_CHECK_AS(
        *slot == nullptr, "m_behaviourPool[vehicleTypeId][behaviourId] == 0",
        "Behaviour " << behaviourId << " for vehicle type " << vehicleTypeId << " has already been set");
    // The behaviour it replaces is still owned here: it goes.
    if (*slot != behaviour) delete *slot;
    *slot = behaviour;
}

void AISettings::setDefaultBehaviour(int vehicleTypeId, int behaviourId) {
    if (!checkPoolIndexes(vehicleTypeId, behaviourId)) return;
    prepareBehaviourPool();
    // Guards the direct indexing below, both of the pool and of the default list with its equal
    // number of rows.
    if (poolSlot(m_behaviourPool, vehicleTypeId, behaviourId) == nullptr)
        return reportOutsidePool(vehicleTypeId, behaviourId);
    // A missing behaviour is only reported and the default is stored anyway; getDefaultBehaviour
    // gives null until that behaviour is added.
    AI_SETTINGS_CHECK_AS(m_behaviourPool[size_t(vehicleTypeId)][size_t(behaviourId)] != nullptr,
                         "m_behaviourPool[vehicleTypeId][behaviourId] != 0", "");
    // Keeps the id and not the pointer, so replacing the behaviour later also changes what
    // getDefaultBehaviour returns and leaves no stale pointer.
    m_defaultBehaviours[size_t(vehicleTypeId)] = behaviourId;
}

// Takes ownership in the same way as addBehaviour, but into its own pool; a generator can be
// registered for an id that has no behaviour.
void AISettings::addGenerator(int vehicleTypeId, int behaviourId, PlanGenerator* generator) {
    PlanGenerator** slot = nullptr;
    if (checkPoolIndexes(vehicleTypeId, behaviourId)) {
        preparePlanGeneratorPool();
        slot = poolSlot(m_planGeneratorPool, vehicleTypeId, behaviourId);
        if (slot == nullptr) reportOutsidePool(vehicleTypeId, behaviourId);
    }
    if (slot == nullptr) {
        delete generator;
        return;
    }
    AI_SETTINGS_CHECK_AS(*slot == nullptr, "m_planGeneratorPool[vehicleTypeId][behaviourId] == 0",
                         "Plan generator for behaviour " << behaviourId << " for vehicle type " << vehicleTypeId
                                                         << " has already been set");
    // The same generator added twice must survive, since it is about to be stored again.
    if (*slot != generator) delete *slot;
    *slot = generator;
}

BotBehaviour* AISettings::getBehaviour(int vehicleType, int behaviourId) const {
    return poolEntry(m_behaviourPool, vehicleType, behaviourId);
}

BotBehaviour* AISettings::getDefaultBehaviour(int vehicleType) const {
    if (vehicleType < 0 || size_t(vehicleType) >= m_defaultBehaviours.size()) return nullptr;
    // A type without a default has -1 here, which poolEntry turns into null.
    return poolEntry(m_behaviourPool, vehicleType, m_defaultBehaviours[size_t(vehicleType)]);
}

PlanGenerator* AISettings::getPlanGenerator(int vehicleType, int behaviourId) const {
    // A generator added with addGenerator takes precedence over the one the behaviour supplies.
    if (PlanGenerator* registered = poolEntry(m_planGeneratorPool, vehicleType, behaviourId)) return registered;
    // The behaviour the vehicle type holds for the id brings its own plan generator.
    const BotBehaviour* behaviour = getBehaviour(vehicleType, behaviourId);
    return behaviour != nullptr ? behaviour->getPlanGenerator() : nullptr;
}

PlanInterpreter* AISettings::getPlanInterpreter(int vehicleType) const {
    // The list is filled by the first accepted interpreter call, not by this getter, so until then
    // the answer is null even for a valid type.
    if (vehicleType < 0 || size_t(vehicleType) >= m_planInterpreterPool.size()) return nullptr;
    return m_planInterpreterPool[size_t(vehicleType)];
}

// ---- Plan interpreters -------------------------------------------------------------------------

// The vehicle type's interpreter, the pool made first; null (reported) for a bad vehicle type.
#define AI_SETTINGS_INTERPRETER(vehicleTypeId)                                                                         \
    if (!checkVehicleIndex(vehicleTypeId)) return;                                                                     \
    prepareInterpreterPool();                                                                                          \
    BAPInterpreter* interpreter =                                                                                      \
        size_t(vehicleTypeId) < m_planInterpreterPool.size() ? m_planInterpreterPool[size_t(vehicleTypeId)] : nullptr; \
    if (interpreter == nullptr) return

void AISettings::addInterpreterEntry(int vehicleTypeId, BAPEntry* entry) {
    // The macro can return from this method and declares the local interpreter used below, so it
    // must come first and appear once per method.
    AI_SETTINGS_INTERPRETER(vehicleTypeId);
    interpreter->addEntry(entry);
}

void AISettings::addInterpreterEntry(int vehicleTypeId, BotLodLevel lod, BAPEntry* entry) {
    AI_SETTINGS_INTERPRETER(vehicleTypeId);
    interpreter->addEntry(lod, entry);
}

void AISettings::removeInterpreterEntry(int vehicleTypeId, BotLodLevel lod, BAPEntry* entry) {
    // Makes the pool if needed, so a removal may come before any entry was added.
    AI_SETTINGS_INTERPRETER(vehicleTypeId);
    interpreter->removeEntry(lod, entry);
}

void AISettings::activateDefaultInterpreter(int vehicleTypeId, BAPStatementType type, BotLodLevel lod) {
    AI_SETTINGS_INTERPRETER(vehicleTypeId);
    interpreter->activateEntry(type, lod);
}

#undef AI_SETTINGS_INTERPRETER

// ---- Vehicle types and groups ------------------------------------------------------------------

void AISettings::setVehicle(int vehicleType, std::string name) {
    if (m_vehicleCount == -1) return warn("Error: Number of vehicles must be set first");
    if (vehicleType < 0 || vehicleType >= m_vehicleCount) return warn("Error: Illegal vehicle id");
    // The name is copied into the table before it is moved into the list below; in the other order
    // the key would be a moved-from string. If two types share a name, the one set last is found
    // by it.
    m_namesToVehicles[name] = vehicleType;
    // The list ends at the id named last: names of higher ids leave it (the name table keeps them).
    m_vehicleNames.resize(size_t(vehicleType) + 1);
    // The resize fills gaps with empty names: naming type 3 first gives four entries, and
    // getVehicle warns for 0 to 2 until they are named.
    m_vehicleNames[size_t(vehicleType)] = std::move(name);
}

const std::string& AISettings::getVehicle(int vehicleType) const {
    if (m_vehicleCount == -1)
        warn("Error: Number of vehicles must be set first");
    else if (vehicleType < 0 || vehicleType >= m_vehicleCount)
        warn("Error: Illegal vehicle id");
    else if (size_t(vehicleType) >= m_vehicleNames.size() || m_vehicleNames[size_t(vehicleType)].empty())
        warn("Vehicle hasn't been set");
    else
        return m_vehicleNames[size_t(vehicleType)];
    // The method returns a reference, so the error result has to be a member; a local string would
    // be gone on return.
    return m_errorResult;
}

int AISettings::getVehicle(const std::string& name) const {
    // Uses find because operator[] would add an unknown name to the table with id 0, and is not
    // available in a const method.
    auto found = m_namesToVehicles.find(name);
    if (found != m_namesToVehicles.end()) return found->second;
    zarn::streamWarning() << "Vehicle " << name << " is unknown.";
    return -1;
}

void AISettings::createVehicleGroup(const std::string& groupName) {
    // The id is the list's size before the push below, so the first group gets 0 and the next 1;
    // swapping the two lines would shift the ids off their names.
    m_namesToVehicleGroups.emplace(groupName, int(m_vehicleGroupNames.size()));
    m_vehicleGroupNames.push_back(groupName);
}

void AISettings::addVehicleToVehicleGroup(int vehicleType, std::string groupName) {
    // Looked up before the vehicle id is checked, so an unknown group is reported even if the id
    // is bad as well.
    const int group = getVehicleGroup(groupName);
    if (vehicleType < 0 || size_t(vehicleType) >= m_vehicleGroups.size()) return warn("Error: Illegal vehicle id");
    // An unknown group (reported above) leaves the type in its group: every type stays in one the
    // areas script can name.
    if (group != -1) m_vehicleGroups[size_t(vehicleType)] = group;
}

// -1 for an id outside the table: the AI asks it of units with no vehicle type (-1); the console's
// command tells its user.
int AISettings::getVehicleGroup(int vehicleType) const {
    if (vehicleType < 0 || size_t(vehicleType) >= m_vehicleGroups.size()) return -1;
    return m_vehicleGroups[size_t(vehicleType)];
}

int AISettings::getVehicleGroup(const std::string& groupName) const {
    auto groupIter = m_namesToVehicleGroups.find(groupName);
    // Unlike the lookup by vehicle type, an unknown name here is reported as an assertion before
    // -1 is returned.
    if (!AI_SETTINGS_CHECK(groupIter != m_namesToVehicleGroups.end(), groupName << " is an unknown group.")) return -1;
    return groupIter->second;
}

const std::string& AISettings::getVehicleGroupName(int groupId) const {
    if (groupId < 0 || size_t(groupId) >= m_vehicleGroupNames.size()) {
        warn("Error: Illegal vehicle group index");
        return m_errorResult;
    }
    return m_vehicleGroupNames[size_t(groupId)];
}

// ---- Sides, weights, armour -------------------------------------------------------------------

bool AISettings::setStandardPersonality(float* weights, int side) {
    const int slot = sideSlot(side);
    if (slot < 0) {
        warn("Error: Side must be 1 or 2");
        return false;
    }
    // Keeps only the pointer and does not delete it, so the weights must stay alive until they are
    // replaced or reset clears the slot.
    m_standardPersonalities[slot] = weights;
    return true;
}

bool AISettings::setStandardMoralAdmin(BotMoralAdmin* admin, int side) {
    const int slot = sideSlot(side);
    if (slot < 0) {
        warn("Error: Side must be 1 or 2");
        return false;
    }
    // Held like the personality weights: the caller's object must outlive its use here.
    m_standardMoralAdmins[slot] = admin;
    return true;
}

float* AISettings::getStandardPersonality(int side) const {
    const int slot = sideSlot(side);
    return slot < 0 ? nullptr : m_standardPersonalities[slot];
}

BotMoralAdmin* AISettings::getStandardMoralAdmin(int side) const {
    const int slot = sideSlot(side);
    return slot < 0 ? nullptr : m_standardMoralAdmins[slot];
}

void AISettings::setBasicBotWeights(float* weights) { BotMain::setBasicWeights(weights); }

float AISettings::getArmourClassValue(int armourClass) const {
    // Class 3 gives 15, while 6 or -1 gives 0 instead of reading outside the table.
    return armourClass >= 0 && armourClass < kArmourClassCount ? m_armourClassValues[armourClass] : 0.0f;
}

// ---- World map size and view distance ----------------------------------------------------------

float AISettings::getWorldMapSizeX() const {
    // The result of the check is ignored: an unset size is reported and still returned as 0, so
    // callers must be ready for it.
    AI_SETTINGS_CHECK(m_worldMapSizeX > 0, "Invalied map X size (probably the size hasn't been set yet");
    // An exact comparison without tolerance, so the AI and the engine must be given the same
    // value. A mismatch only warns, and the AI's own size is returned.
    if (m_worldMapSizeX != zarn::WorldPref::mWorldMapSizeX)
        warn("The AI Map size and the Engine map size does not match (one of them could be unitialized)!");
    return m_worldMapSizeX;
}

float AISettings::getWorldMapSizeZ() const {
    AI_SETTINGS_CHECK(m_worldMapSizeZ > 0, "Invalied map Z size (probably the size hasn't been set yet");
    if (m_worldMapSizeZ != zarn::WorldPref::mWorldMapSizeZ)
        warn("The AI Map size and the Engine map size does not match (one of them could be unitialized)!");
    return m_worldMapSizeZ;
}

void AISettings::setViewDistance(float distance) {
    m_viewDistance = distance;
    if (IBotManager* bots = IBotManager::instance) {
        for (unsigned int i = 0; i < bots->getBotCount(); ++i) {
            Bot* bot = bots->getBot(i);
            // Empty ids and deactivated bots are passed over and keep the distance they had.
            if (bot == nullptr || bot->isDeactivated()) continue;
            if (AIPlayer* player = bot->getPlayer()) player->setViewDistance(distance);
        }
    }
    // The basic LOD distance follows the view distance but is not raised above the original one.
    // With a basic distance of 400 and an original of 600, a view distance of 300 sets 300, 500
    // sets 500, 900 sets 600, and 400 changes nothing.
    if (AILODManager* lod = AILODManager::getInstance()) {
        const float basic = lod->getBasicLODDistance();
        const float most = lod->getOriginalLODDistance();
        if (distance < basic)
            lod->setBasicLODDistance(distance);
        else if (distance > basic && basic < most)
            lod->setBasicLODDistance(std::min(distance, most));
    }
}

// ---- Reset ------------------------------------------------------------------------------------

bool AISettings::reset() {
    // The radio is reset in place, not deleted; setMaxNBots replaces it when the next count
    // arrives.
    if (AIRadio::m_instance != nullptr) AIRadio::m_instance->reset();
    // Pointers obtained earlier from getBehaviour or getPlanInterpreter are invalid after this.
    releasePools();
    m_namesToVehicles.clear();
    m_vehicleNames.clear();
    // Back to -1, the unset mark, so the next counts are taken without a report. For behaviours it
    // is essential: setNBehaviours refuses a count that differs from one already set.
    m_maxBotCount = -1;
    m_vehicleCount = -1;
    m_behaviourCount = -1;
    // The bots read as many order weights as there are behaviours: none until the count is set again.
    BotMain::setNBehaviours(0);
    // At 0 the size getters report the map size as unset until setWorldMapSize is called again.
    m_worldMapSizeX = 0.0f;
    m_worldMapSizeZ = 0.0f;
    m_viewDistance = 600.0f;
    m_statsViewDistance = 512.0f;
    m_botSkill = 0.75f;
    m_saiUpdateFrequency = 2.0f;
    m_informationGridDimension = 32;
    m_nSides = 0;
    // The pointers are dropped without deleting, because these objects are not owned here.
    m_standardMoralAdmins[0] = m_standardMoralAdmins[1] = nullptr;
    m_standardPersonalities[0] = m_standardPersonalities[1] = nullptr;
    m_errorResult.clear();
    return true;
}

}  // namespace vosk::qv::ai
