/*
 * Carries out AI commands by checking the names and numbers given and then passing the call to the
 * settings, the behaviour manager or the AI main object, which are reached through global instance
 * pointers. A check that fails ends the command early, mostly with a warning. Two kinds of data
 * live here and are handed out as raw pointers: the table of interpreter entries, filled by the
 * constructor, and the named modifier sets, of which one at a time is active. The number of
 * behaviours has to be set before a set can be made, because it fixes the set's length. Reset
 * withdraws the known outside pointers to a set before freeing it.
 */
#include "AI/Module/AIConsole.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <sstream>

#include "AI/Module/AILODManager.h"
#include "AI/Module/AIMain.h"
#include "AI/Module/BotBehaviourManager.h"
#include "AI/IAIPathfinding.h"
#include "AI/IAIPathfindingSetup.h"
#include "AI/IAISettings.h"
#include "AI/IAISettingsModifier.h"
#include "AI/IBotManager.h"
#include "AIBot/BotOrder.h"
#include "AIBot/Main/WaypointList.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIBot/Main/BotMain.h"
#include "AIBot/Main/BotMoral.h"
#include "AIBotBehaviour/BotBehaviour.h"
#include "AIPlanInterpreter/Main/Entries/EntryCarMoveTo.h"
#include "AIPlanInterpreter/Main/Entries/EntryCarMoveToDirection.h"
#include "AIPlanInterpreter/Main/Entries/EntryCarMoveToObject.h"
#include "AIPlanInterpreter/Main/Entries/EntryCarResetControls.h"
#include "AIPlanInterpreter/Main/Entries/EntryInfanteryMoveTo.h"
#include "AIPlanInterpreter/Main/Entries/EntryInfanteryMoveToDirection.h"
#include "AIPlanInterpreter/Main/Entries/EntryInfanteryMoveToObject.h"
#include "AIPlanInterpreter/Main/Entries/EntryInfanteryResetControls.h"
#include "AIPlanInterpreter/Main/Entries/EntrySoldierPose.h"
#include "AIPlanInterpreter/Main/Entries/EntryTankMoveTo.h"
#include "AIPlanInterpreter/Main/Entries/EntryTankMoveToDirection.h"
#include "AIPlanInterpreter/Main/Entries/EntryTankMoveToObject.h"
#include "AIPlanInterpreter/Main/Entries/EntryTankResetControls.h"
#include "AIPlanInterpreter/Main/Entries/EntryBoatMoveTo.h"
#include "AIPlanInterpreter/Main/Entries/EntryBoatMoveToDirection.h"
#include "AIPlanInterpreter/Main/Entries/EntryBoatMoveToObject.h"
#include "AIPlanInterpreter/Main/Entries/EntryBoatResetControls.h"
#include "AIPlanInterpreter/Main/Entries/EntryMoveToLight.h"
#include "AIPlanInterpreter/Main/Entries/EntryMoveToLightSoldier.h"
#include "AIPlanInterpreter/Main/Entries/EntryMoveToMedium.h"
#include "AIPlanInterpreter/Main/Entries/EntryMoveToMediumBoat.h"
#include "AIPlanInterpreter/Main/Entries/EntryMoveToMediumSoldier.h"
#include "AIPlanInterpreter/Main/Entries/EntryMoveToObjectMedium.h"
#include "AIPlanInterpreter/Main/Entries/EntryMoveToObjectMediumBoat.h"
#include "AIPlanInterpreter/Main/Entries/EntryMoveToObjectMediumSoldier.h"
#include "AIPlanInterpreter/Main/Entries/EntryPlaneAimAt.h"
#include "AIPlanInterpreter/Main/Entries/EntryPlaneMoveTo.h"
#include "AIPlanInterpreter/Main/Entries/EntryPlaneMoveToDirection.h"
#include "AIPlanInterpreter/Main/Entries/EntryPlaneMoveToObject.h"
#include "AIPlanInterpreter/Main/Entries/EntryPlaneResetControls.h"
#include "AIPlanInterpreter/Main/Entries/EntryPlaneRoll.h"
#include "AIPlanInterpreter/Main/Entries/EntryTankTurnTo.h"
#include "AIPlanInterpreter/Main/Entries/EntryTrigger.h"
#include "AIPlanInterpreter/Main/Entries/EntryTriggerContinously.h"
#include "AIPlanInterpreter/Main/Entries/EntryInfoWrapper.h"
#include "AIPlanInterpreter/Main/Entries/EntrySense.h"
#include "AIPlanInterpreter/Main/Entries/EntryKeyTurretAimAt.h"
#include "AIPlanInterpreter/Main/Entries/EntryMouseTurretAimAt.h"
#include "AIPlanInterpreter/Main/Entries/EntryMouseTurretLookAt.h"
#include "AI/Module/StrategyManager.h"
#include "AI/Module/SAI.h"
#include "AIStrategicMap/Map/SAIMap.h"
#include "Engine/Core/Debug.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/ICameraObject.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "QVScoreSystem/IScoreManager.h"
#include "RERiruVodOrez/Base/Game.h"
#include "RERiruVodOrez/IGame.h"
#include "RERiruVodOrez/IGameServerHost.h"
#include "RERiruVodOrez/Players/QVPlayer.h"
#include "REZudizUruruz/IGameServer.h"

namespace vosk::qv::ai {

namespace {
// Names the place in assertion reports, next to the line number.
constexpr const char* kConsolePath = "AI/AIConsole";
}

// Registers the console as the one instance and builds the whole entry table at once, so name
// lookups work as soon as the object exists.
AIConsole::AIConsole() {
    if (m_instance != nullptr)
        zarn::Debug::constdebug(zarn::DTAssert, kConsolePath, __LINE__, "m_instance == 0")
            << "Singleton can't be initialied more than one time";
    m_instance = this;
    // The string is the key that scripts must spell exactly, capitals included, so changing one
    // breaks the scripts that use it. The lookup takes the first match, so a second row under the
    // same name would never be found.
    addBAPEntry<EntryTankMoveTo>("TankMoveTo");
    addBAPEntry<EntryTankMoveToObject>("TankMoveToObject");
    addBAPEntry<EntryTankMoveToDirection>("TankMoveToDirection");
    addBAPEntry<EntryTankResetControls>("TankResetControls");
    addBAPEntry<EntryTankTurnTo>("TankTurnTo");
    addBAPEntry<EntryCarMoveTo>("CarMoveTo");
    addBAPEntry<EntryCarMoveToDirection>("CarMoveToDirection");
    addBAPEntry<EntryCarMoveToObject>("CarMoveToObject");
    addBAPEntry<EntryCarResetControls>("CarResetControls");
    addBAPEntry<EntryPlaneMoveTo>("PlaneMoveTo");
    addBAPEntry<EntryPlaneMoveToDirection>("PlaneMoveToDirection");
    addBAPEntry<EntryPlaneMoveToObject>("PlaneMoveToObject");
    addBAPEntry<EntryPlaneAimAt>("PlaneAimAt");
    addBAPEntry<EntryPlaneResetControls>("PlaneResetControls");
    addBAPEntry<EntryPlaneRoll>("PlaneRoll");
    addBAPEntry<EntryBoatMoveTo>("BoatMoveTo");
    addBAPEntry<EntryBoatMoveToObject>("BoatMoveToObject");
    addBAPEntry<EntryBoatMoveToDirection>("BoatMoveToDirection");
    addBAPEntry<EntryBoatResetControls>("BoatResetControls");
    addBAPEntry<EntryInfanteryMoveTo>("InfanteryMoveTo");
    addBAPEntry<EntryInfanteryMoveToObject>("InfanteryMoveToObject");
    addBAPEntry<EntryInfanteryMoveToDirection>("InfanteryMoveToDirection");
    addBAPEntry<EntryInfanteryResetControls>("InfanteryResetControls");
    addBAPEntry<EntryTrigger>("Trigger");
    addBAPEntry<EntryTriggerContinously>("TriggerContinously");
    addBAPEntry<EntryKeyTurretAimAt>("KeyTurretAimAt");
    addBAPEntry<EntryMouseTurretAimAt>("MouseTurretAimAt");
    addBAPEntry<EntryMouseTurretLookAt>("MouseTurretLookAt");
    addBAPEntry<EntrySense>("Sense");
    addBAPEntry<EntrySoldierPose>("SoldierPose");
    addBAPEntry<EntryMoveToLight>("MoveToLight");
    addBAPEntry<EntryMoveToLightSoldier>("MoveToLightSoldier");
    addBAPEntry<EntryMoveToMedium>("MoveToMedium");
    addBAPEntry<EntryMoveToMediumBoat>("MoveToMediumBoat");
    addBAPEntry<EntryMoveToMediumSoldier>("MoveToMediumSoldier");
    addBAPEntry<EntryMoveToObjectMedium>("MoveToObjectMedium");
    addBAPEntry<EntryMoveToObjectMediumBoat>("MoveToObjectMediumBoat");
    addBAPEntry<EntryMoveToObjectMediumSoldier>("MoveToObjectMediumSoldier");
    addBAPEntry<EntryInfoWrapper>("InfoWrapper");
}

// Scans the table from the front; the console keeps ownership of the entry. The same name yields
// the same object on each call, so adding and removing an entry by name hand the settings the same
// pointer.
BAPEntry* AIConsole::getBAPEntryFromName(const std::string& name) const {
    for (const BAPEntryRow& row : m_bapEntries)
        if (row.first == name) return row.second.get();
    return nullptr;
}

// Resolves a vehicle name to its type number, -1 standing for unknown. Missing settings or a
// missing settings modifier end in the same warning as an unknown name. A true result also
// promises that the modifier exists, which is why the callers use it without a check of their own.
bool AIConsole::vehicleTarget(const std::string& vehicle, int& vehicleType) const {
    vehicleType = IAISettings::instance != nullptr ? IAISettings::instance->getVehicle(vehicle) : -1;
    if (vehicleType != -1 && IAISettingsModifier::instance != nullptr) return true;
    zarn::streamWarning() << "Error: Vehicle '" << vehicle << "' doesn't exist";
    return false;
}

// The entry is looked up before the vehicle, so when both names are wrong only the entry is
// reported. The two out parameters are to be used only after a true result: a failure can leave
// one of them filled in.
bool AIConsole::interpreterTarget(const std::string& vehicle, const std::string& entry, int& vehicleType,
                                  BAPEntry*& found) const {
    found = getBAPEntryFromName(entry);
    if (found == nullptr) {
        zarn::streamWarning() << "Error: BAPEntry '" << entry << "' doesn't exist";
        return false;
    }
    return vehicleTarget(vehicle, vehicleType);
}

// Without a level this form calls the modifier's overload that takes none, and it reports nothing
// on success, unlike the form with a level.
void AIConsole::addInterpreterEntry(const std::string& vehicle, const std::string& entry) {
    int vehicleType = -1;
    BAPEntry* found = nullptr;
    if (interpreterTarget(vehicle, entry, vehicleType, found))
        IAISettingsModifier::instance->addInterpreterEntry(vehicleType, found);
}

void AIConsole::addInterpreterEntry(const std::string& vehicle, const std::string& entry, BotLodLevel lod) {
    int vehicleType = -1;
    BAPEntry* found = nullptr;
    if (!interpreterTarget(vehicle, entry, vehicleType, found)) return;
    IAISettingsModifier::instance->addInterpreterEntry(vehicleType, lod, found);
    zarn::streamDebug() << "Successfully added interpreter";
}

// Goes through the same checks as adding, so a misspelt entry or vehicle is warned of here too.
void AIConsole::removeInterpreterEntry(const std::string& vehicle, const std::string& entry, BotLodLevel lod) {
    int vehicleType = -1;
    BAPEntry* found = nullptr;
    if (interpreterTarget(vehicle, entry, vehicleType, found))
        IAISettingsModifier::instance->removeInterpreterEntry(vehicleType, lod, found);
}

// Only the vehicle needs resolving, since a default interpreter involves no entry of the table.
void AIConsole::activateDefaultInterpreter(const std::string& vehicle, BAPStatementType type, BotLodLevel lod) {
    int vehicleType = -1;
    if (!vehicleTarget(vehicle, vehicleType)) return;
    IAISettingsModifier::instance->activateDefaultInterpreter(vehicleType, type, lod);
    zarn::streamDebug() << "Successfully activated interpreter";
}

// The AI main object goes first, while the modifier sets and moral administrators it may still
// refer to exist. Its pointer is then cleared so that the reset skips it and only frees the sets
// and administrators. The instance pointer is cleared only if it still names this console, so a
// newer console stays registered.
AIConsole::~AIConsole() {
    delete m_aiMain;
    m_aiMain = nullptr;
    reset();
    if (m_instance == this) m_instance = nullptr;
    if (game != nullptr) game->setIsAiLevel(false);
}

// The cast gives null both when there is no instance and when the instance is of another class, so
// callers need a single null test.
AIMain* AIConsole::getActiveAIMain() { return dynamic_cast<AIMain*>(IAIMain::instance); }

// The game is tested for null first because the two questions after it are put to the game itself.
AIConsole* AIConsole::getSinglePlayerInstance() {
    if (game == nullptr || !game->getIsAiLevel() || game->getGamePlayMode() == GPM_COOP) return nullptr;
    return m_instance;
}

Bot* AIConsole::getBotFromId(int id) {
    if (IBotManager::instance == nullptr) {
        zarn::streamWarning() << "No active botmanager";
        return nullptr;
    }
    // A negative id is refused before the conversion: -1 as an unsigned number would be 4294967295
    // and reach the manager as a huge id.
    return id >= 0 ? IBotManager::instance->getBotFromId(unsigned(id)) : nullptr;
}

// Builds the report from the live settings and gives an empty string without them. A count that is
// still unset is printed as -1, and the loops over it then run zero times.
std::string AIConsole::showAISettings() {
    std::ostringstream report;
    const IAISettings* settings = IAISettings::instance;
    if (settings == nullptr) return std::string();
    const int vehicles = settings->getNVehiclesTypes();
    const int behaviours = settings->getNBehaviours();
    report << "Number of vehicle types: " << vehicles << "\n";
    report << "Maximum number of bots: " << settings->getMaxNBots() << "\n";
    report << "Number of behaviours: " << behaviours << "\n";
    report << "World size (x,z): (" << settings->getWorldMapSizeX() << ", " << settings->getWorldMapSizeZ() << ")\n";
    // The manager only supplies names; without it the behaviour lines are still written, with an
    // empty name.
    const BotBehaviourManager* names = BotBehaviourManager::getInstance();
    for (int type = 0; type < vehicles; ++type) {
        report << "Vehicle '" << settings->getVehicle(type) << "'\n";
        // The block is opened only: the next type or the end follows.
        report << "{\n";
        for (int behaviour = 0; behaviour < behaviours; ++behaviour)
            report << "  " << (names != nullptr ? names->getBehaviourName(behaviour) : std::string()) << ", "
                   << (settings->getPlanGenerator(type, behaviour) != nullptr ? "HasGenerator=TRUE"
                                                                              : "HasGenerator=FALSE")
                   << "\n";
    }
    return report.str();
}

// The existing manager is looked for through its own static pointer. An empty answer means the
// allocation failed.
std::string AIConsole::createLODManager(float basicDistance, float speedFactor) {
    if (AILODManager::m_instance != nullptr) return "LODManager already created.";
    // The manager records itself; the console keeps no pointer to it.
    if (new (std::nothrow) AILODManager(basicDistance, speedFactor) == nullptr) {
        zarn::streamError() << "AI::Allocation failed";
        return std::string();
    }
    return "LODManager created.";
}

namespace {
// The strategic AI of both sides, or false after the warning of the first that is missing.
bool bothSides(SAI*& first, SAI*& second) {
    AIMain* main = AIConsole::getActiveAIMain();
    if (main == nullptr) {
        zarn::streamWarning() << "Error: No active AI Main";
        return false;
    }
    first = main->getSAI(1);
    second = main->getSAI(2);
    // Side 1 is named when both are missing. Both pointers are known to be good before a caller
    // changes anything, so a setting is never applied to one side because the other has no
    // strategic AI.
    if (first == nullptr || second == nullptr) {
        zarn::streamWarning() << "Error: No SAI available for side " << (first == nullptr ? 1 : 2);
        return false;
    }
    return true;
}
}  // namespace

void AIConsole::setFastThreshold(float value) {
    SAI* first = nullptr;
    SAI* second = nullptr;
    if (!bothSides(first, second)) return;
    // A side whose strategic AI has no map yet is passed over without a warning.
    for (SAI* sai : {first, second})
        if (SAIMap* map = sai->getMutableStrategicMap()) map->setFastThreshold(value);
}

// Side 1's value, once both sides have their commanders.
float AIConsole::getFastThreshold() {
    SAI* first = nullptr;
    SAI* second = nullptr;
    if (!bothSides(first, second)) return -1.0f;
    const SAIMap* map = first->getStrategicMap();
    // The result is also -1 when side 1 has no map, and in that case no warning is written.
    return map != nullptr ? map->getFastThreshold() : -1.0f;
}

namespace {
// The world object of the first player's camera, or null.
zarn::world::IObject* firstCameraObject() {
    if (zarn::world::playerManager == nullptr) return nullptr;
    std::list<zarn::world::IPlayer*>& players = zarn::world::playerManager->getPlayers();
    if (players.empty() || players.front() == nullptr) return nullptr;
    zarn::world::ICameraObject* camera = players.front()->getCamera();
    if (camera == nullptr) return nullptr;
    return static_cast<zarn::world::IObject*>(camera->queryInterface(zarn::world::IID_IObject));
}

// Compared with squared lengths, not lengths: a vector shorter than about 0.00035 counts as zero.
constexpr float kUnitEpsilon = 1.1920929e-7f;
constexpr float kDegreesPerRadian = 57.2957763671875f;

// Returns a vector of length 1 in the same direction. One that already has that length comes back
// unchanged, and one that is nearly zero becomes exactly zero, which avoids a division by a
// vanishing length.
zarn::Vec3 normalisedOrZero(zarn::Vec3 v) {
    const float q = v.x * v.x + v.y * v.y + v.z * v.z;
    if (std::fabs(q - 1.0f) < kUnitEpsilon) return v;
    if (std::fabs(q) < kUnitEpsilon) return zarn::Vec3(0.0f, 0.0f, 0.0f);
    const float length = std::sqrt(q);
    return zarn::Vec3(v.x / length, v.y / length, v.z / length);
}
// Rounding can push the dot product of two unit vectors slightly past 1, for example to 1.0000001,
// where acos and asin would return NaN. Their arguments therefore pass through here first.
float clampUnit(float value) { return std::clamp(value, -1.0f, 1.0f); }
}  // namespace

zarn::Vec3 AIConsole::getRendCameraPosition() {
    zarn::world::IObject* object = firstCameraObject();
    if (object == nullptr) return zarn::Vec3(0.0f, 0.0f, 0.0f);
    const zarn::Pos3& at = object->getAbsolutePosition();
    return zarn::Vec3(at.x, at.y, at.z);
}

zarn::Vec3 AIConsole::getRendCameraRotation() {
    zarn::world::IObject* object = firstCameraObject();
    if (object == nullptr) return zarn::Vec3(0.0f, 0.0f, 0.0f);
    // A camera mounted on a parent is turned relative to it.
    return cameraAngles(object->getParent() != nullptr ? object->getRelativeTransformation()
                                                       : object->getAbsoluteTransformation());
}

// Works the angles out from the directions of the axes, with yaw measured from +z towards +x. For
// the identity matrix the side vector is (-1, 0, 0), its product with right is -1, acos gives 180
// and the roll is 0; pitch and yaw are 0 as well.
zarn::Vec3 AIConsole::cameraAngles(const zarn::Mat4& m) {
    const zarn::Vec3 right(m(0, 0), m(0, 1), m(0, 2));
    const zarn::Vec3 up(m(1, 0), m(1, 1), m(1, 2));
    const zarn::Vec3 forward(m(2, 0), m(2, 1), m(2, 2));
    // The level direction to the camera's left: forward turned a quarter on the ground, with its
    // height dropped. The angle between it and the right axis is 180 degrees for a level camera,
    // and what is missing from 180 is the amount of roll.
    const zarn::Vec3 side = normalisedOrZero(zarn::Vec3(-forward.z, 0.0f, forward.x));
    float roll =
        180.0f - kDegreesPerRadian * std::acos(clampUnit(right.x * side.x + right.y * side.y + right.z * side.z));
    // acos cannot tell the two directions of roll apart, so the height of the right axis decides.
    // With right at (0.866, -0.5, 0) and forward along +z the angle is 150, the amount 30 and the
    // roll -30.
    if (right.y < 0.0f) roll = -roll;
    // The sign is turned round, so looking up is negative: a forward height of 0.5 gives a pitch
    // of -30.
    const float pitch = -(kDegreesPerRadian * std::asin(clampUnit(forward.y)));
    // From a forward height of 0.95, about 72 degrees up or down, forward has little ground length
    // left to take a heading from. The up axis then lies nearly flat and serves instead.
    const bool steep = !(std::fabs(forward.y) < 0.95f);
    const zarn::Vec3 heading =
        normalisedOrZero(steep ? zarn::Vec3(up.x, 0.0f, up.z) : zarn::Vec3(forward.x, 0.0f, forward.z));
    float yaw = kDegreesPerRadian * std::acos(clampUnit(heading.z));
    // When the camera looks steeply up, its up axis leans backwards, so the heading taken from it
    // is half a turn off. This has to come before the mirroring below: for a true yaw of 10 the up
    // axis gives 170, this step makes it 350, and the mirroring returns 10.
    if (steep && pitch < 0.0f) yaw += 180.0f;
    // acos covers only 0 to 180, so a heading towards -x is mirrored to the other half of the
    // circle. Forward along -x gives 90, then 270 here, and -90 after the fold that follows.
    if (heading.x < 0.0f) yaw = 360.0f - yaw;
    if (yaw > 180.0f) yaw -= 360.0f;
    if (yaw < -180.0f) yaw += 360.0f;
    return zarn::Vec3(yaw, pitch, roll);
}

// Whether the AI already runs is judged by the global instance, not by the pointer kept here. The
// new object is also initialised through that instance, which its construction is expected to have
// set.
void AIConsole::init(int n) {
    if (getActiveAIMain() != nullptr) {
        zarn::streamWarning() << "Error: AI already initialized";
        return;
    }
    m_aiMain = new (std::nothrow) AIMain();
    if (m_aiMain == nullptr) {
        zarn::streamError() << "AI::Allocation failed";
        return;
    }
    if (AIMain* main = getActiveAIMain()) {
        main->init(n);
        // A negative host quotient means there is nothing to pass on, and the AI main object keeps
        // its own value. Zero is a valid quotient and is passed on.
        if (IAIMain::hostSystemQuotient >= 0.0) main->setAISystemQuotient(IAIMain::hostSystemQuotient);
    }
    zarn::streamDebug() << "Successfully initialized AI";
}

namespace {
// The settings let go of a side's standard personality or moral administrator that is about to go.
void forgetStandard(const float* personality, const BotMoralAdmin* admin) {
    IAISettings* settings = IAISettings::instance;
    IAISettingsModifier* modifier = IAISettingsModifier::instance;
    if (settings == nullptr || modifier == nullptr) return;
    for (int side : {1, 2}) {
        if (personality != nullptr && settings->getStandardPersonality(side) == personality)
            modifier->setStandardPersonality(nullptr, side);
        if (admin != nullptr && settings->getStandardMoralAdmin(side) == admin)
            modifier->setStandardMoralAdmin(nullptr, side);
    }
}
}  // namespace

// The AI main object is reset first, while the sets and administrators still exist, and it stays
// allocated for further use. Then each set and each administrator is taken out of the places that
// point at it before it is deleted; the other order would leave those places with dangling
// pointers.
bool AIConsole::reset() {
    if (m_aiMain != nullptr) m_aiMain->reset();
    for (auto& [name, set] : m_behaviourModifiers) {
        // The bots' basic weights must not outlive the set they are.
        if (BotMain::getBasicWeights() == set.values) BotMain::setBasicWeights(nullptr);
        forgetStandard(set.values, nullptr);
        delete[] set.values;
    }
    for (auto& [name, admin] : m_moralAdmins) {
        forgetStandard(nullptr, admin);
        delete admin;
    }
    m_moralAdmins.clear();
    m_behaviourModifiers.clear();
    // Clearing the map invalidates an iterator to any of its elements, so the active one must
    // return to the end, which is the mark for no active set.
    m_activeBehaviourModifiers = m_behaviourModifiers.end();
    return true;
}

namespace {
BotBehaviourManager* behaviourManager() { return BotBehaviourManager::getInstance(); }
// Gives -1 for a missing manager, so callers treat that case like an unknown name.
int behaviourIdOf(const std::string& name) {
    return behaviourManager() != nullptr ? behaviourManager()->getBehaviourId(name) : -1;
}
}  // namespace

// The count is -1 until it has been set, and names are refused until then. Without a behaviour
// manager the call does nothing and gives no warning.
void AIConsole::setBehaviour(int id, const std::string& name) {
    if (IAISettings::instance == nullptr) {
        zarn::streamWarning() << "Error: No active AI Setting";
        return;
    }
    if (IAISettings::instance->getNBehaviours() == -1) {
        zarn::streamWarning() << "Error: Number of behaviours must be set first";
        return;
    }
    if (behaviourManager() != nullptr) behaviourManager()->setBehaviourName(id, name);
}

// An empty string stands for each refusal, and also for a missing behaviour manager, which is not
// warned of.
std::string AIConsole::getBehaviour(int id) {
    if (IAISettings::instance == nullptr) {
        zarn::streamWarning() << "Error: No active AI Main";
        return "";
    }
    if (IAISettings::instance->getNBehaviours() == -1) {
        zarn::streamWarning() << "Error: Number of behaviours must be set first";
        return "";
    }
    return behaviourManager() != nullptr ? behaviourManager()->getBehaviourName(id) : "";
}

namespace {
// The checks both vehicle operations make first: the maximum number of bots, then the vehicle
// type (the settings warn about an unknown name first). -1 after a refusal.
int vehicleForBehaviours(const std::string& vehicle) {
    // Missing settings count as an unset maximum and share its warning. Passing this test also
    // guarantees the modifier that both callers use afterwards without checking.
    if (IAISettings::instance == nullptr || IAISettingsModifier::instance == nullptr ||
        IAISettings::instance->getMaxNBots() == -1) {
        zarn::streamWarning() << "Error: MaxNBots must be set before adding behaviours";
        return -1;
    }
    const int type = IAISettings::instance->getVehicle(vehicle);
    if (type == -1) zarn::streamWarning() << "Error: Vehicle '" << vehicle << "' doesn't exist";
    return type;
}
}  // namespace

// The vehicle is checked before the behaviour, and the settings receive numbers only, never the
// names.
void AIConsole::setVehicleDefaultBehaviour(const std::string& vehicle, const std::string& behaviour) {
    const int type = vehicleForBehaviours(vehicle);
    if (type == -1) return;
    const int id = behaviourIdOf(behaviour);
    if (id == -1) {
        zarn::streamWarning() << "Error: Setting default behaviour " << behaviour << " for vehicle " << vehicle;
        return;
    }
    IAISettingsModifier::instance->setDefaultBehaviour(type, id);
}

// The inhibitors must name an existing modifier set even when no behaviour is made. The new
// behaviour is given the set's array itself, which belongs to the console and lasts until its
// reset.
void AIConsole::setVehicleBehaviour(const std::string& vehicle, const std::string& behaviour, const std::string& type,
                                    const std::string& pattern, int priority, int mask, const std::string& curve,
                                    const std::string& inhibitors) {
    const int vehicleType = vehicleForBehaviours(vehicle);
    if (vehicleType == -1) return;
    float* inhibitorValues = findBehaviourModifiers(inhibitors);
    if (inhibitorValues == nullptr) {
        zarn::streamWarning() << "Error: Inhibitors '" << inhibitors << "' doesn't exist";
        return;
    }
    BotBehaviour* made = nullptr;
    // The word NULL skips the creation, and the settings are then given a null behaviour for the
    // vehicle. With any other name a failed creation ends the command before the settings are
    // touched, and the manager's error text becomes the warning.
    if (behaviour != "NULL") {
        std::string error;
        if (behaviourManager() != nullptr)
            made = behaviourManager()->create(behaviour, type, pattern, priority, mask, curve, inhibitorValues, error);
        if (made == nullptr) {
            zarn::streamWarning() << error;
            return;
        }
    }
    // A behaviour made carries the id its name was looked up under.
    IAISettingsModifier::instance->addBehaviour(vehicleType,
                                                made != nullptr ? int(made->getId()) : behaviourIdOf(behaviour), made);
}

// Missing settings are treated as an unset count. The count is written even on failure, so it
// holds a usable number only after a true result.
bool AIConsole::behaviourCountSet(int& count) const {
    count = IAISettings::instance != nullptr ? IAISettings::instance->getNBehaviours() : -1;
    if (count != -1) return true;
    zarn::streamWarning() << "Error: Number of behaviours must be set first";
    return false;
}

// The array stays the console's property: callers may keep the pointer until the reset but must
// not delete it.
float* AIConsole::findBehaviourModifiers(const std::string& name) const {
    const auto found = m_behaviourModifiers.find(name);
    return found == m_behaviourModifiers.end() ? nullptr : found->second.values;
}

void AIConsole::createBehaviourModifiers(const std::string& name) {
    int count = 0;
    if (!behaviourCountSet(count)) return;
    // A name in use is refused, not replaced, because behaviours, settings and bots may hold the
    // array of the existing set.
    if (m_behaviourModifiers.count(name) != 0) {
        zarn::streamWarning() << "Error: behaviour modifier '" << name << "' already exists";
        return;
    }
    // The empty parentheses set every value to 0; without them the array would start with
    // undefined contents.
    float* values = new (std::nothrow) float[size_t(count)]();
    if (values == nullptr) {
        zarn::streamError() << "AI::Allocation failed";
        return;
    }
    // The length is stored with the values because the number of behaviours may change later while
    // the array keeps its size. The iterator kept as the active set stays valid when more sets are
    // added, since inserting into a std::map does not disturb its other elements.
    m_activeBehaviourModifiers = m_behaviourModifiers.emplace(name, BehaviourModifierSet{values, count}).first;
}

// With an unknown name the set that was active before stays active.
void AIConsole::setActiveBehaviourModifiers(const std::string& name) {
    int count = 0;
    if (!behaviourCountSet(count)) return;
    const auto found = m_behaviourModifiers.find(name);
    if (found == m_behaviourModifiers.end()) {
        zarn::streamWarning() << "Error: behaviour modifier '" << name << "' doesn't exists";
        return;
    }
    m_activeBehaviourModifiers = found;
}

std::string AIConsole::getActiveBehaviourModifiers() {
    int count = 0;
    if (!behaviourCountSet(count) || m_activeBehaviourModifiers == m_behaviourModifiers.end()) return "";
    return m_activeBehaviourModifiers->first;
}

int AIConsole::activeModifierId(const std::string& behaviourName) {
    int count = 0;
    if (!behaviourCountSet(count)) return -1;
    if (m_activeBehaviourModifiers == m_behaviourModifiers.end()) {
        zarn::streamWarning() << "Error: No active behaviour modifiers set";
        return -1;
    }
    const int id = behaviourIdOf(behaviourName);
    // An unknown name is not returned from here: its -1 lies below any length, passes the next
    // test and is returned at the end. An id past the set's length also gives -1, but silently.
    // For a set made with 10 behaviours, id 11 is refused that way after the count has grown to
    // 12.
    if (id == -1) zarn::streamWarning() << "Error: " << behaviourName << " is not the name of a behaviour";
    // A set is as long as the number of behaviours when it was made; an id past it is neither read
    // nor written.
    if (id >= m_activeBehaviourModifiers->second.length) return -1;
    return id;
}

// A refused name reads as 0, which a caller cannot tell from a stored value of 0.
float AIConsole::getBehaviourModifier(const std::string& behaviourName) {
    const int id = activeModifierId(behaviourName);
    return id == -1 ? 0.0f : m_activeBehaviourModifiers->second.values[id];
}

std::string AIConsole::listBehaviourModifiers() {
    int count = 0;
    if (!behaviourCountSet(count)) return std::string();
    if (m_activeBehaviourModifiers == m_behaviourModifiers.end()) {
        zarn::streamWarning() << "Error: No active behaviour modifiers set";
        return std::string();
    }
    std::string list;
    // The count is read anew each line, and the list stops at the set's length; each value is found
    // through the line's name.
    for (int id = 0; IAISettings::instance != nullptr && id < IAISettings::instance->getNBehaviours() &&
                     id < m_activeBehaviourModifiers->second.length;
         ++id) {
        const std::string name =
            behaviourManager() != nullptr ? behaviourManager()->getBehaviourName(id) : std::string();
        // Large enough for any float: the longest has a sign, 39 digits, the point and six
        // decimals, which with the line break and the closing zero makes 49 characters.
        char value[64];
        std::snprintf(value, sizeof value, "%f\n", double(getBehaviourModifier(name)));
        list += name + " = " + value;
    }
    return list;
}

void AIConsole::setBehaviourModifier(const std::string& behaviourName, float value) {
    const int id = activeModifierId(behaviourName);
    if (id == -1) return;
    // Writes into the shared array, so whoever holds this set's pointer sees the new value at
    // once.
    m_activeBehaviourModifiers->second.values[id] = value;
    // The bots hold the set itself, but weigh their decisions with the factors they combined from
    // it: they combine them again, so a changed value counts from their next decision on.
    if (IBotManager* bots = IBotManager::instance)
        for (unsigned int i = 0; i < bots->getBotCount(); ++i)
            if (auto* bot = dynamic_cast<BotMain*>(bots->getBot(i))) bot->calculateMods();
}

// Passes on the array and not a copy, so later changes to the set reach the weights too. It is
// also why the reset withdraws the weights before it frees the set. Without a settings modifier
// nothing happens and nothing is reported.
void AIConsole::setBasicBotWeights(const std::string& name) {
    float* values = findBehaviourModifiers(name);
    if (values == nullptr) {
        zarn::streamWarning() << "Error: Personality '" << name << "' doesn't exist";
        return;
    }
    if (IAISettingsModifier::instance != nullptr) IAISettingsModifier::instance->setBasicBotWeights(values);
}

void AIConsole::debug() {
    zarn::Debug::constdebug(zarn::DTAssert, kConsolePath, __LINE__, "false")
        << "Assert induced by the 'ai.debug' console command.";
}

}  // namespace vosk::qv::ai
