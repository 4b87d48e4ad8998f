// The console's front end of the path-finding set-up: the checks of the script's numbers against
// the service's tables, with their warnings, before a call is passed on.
#include <string>

#include "AI/IAIPathfinding.h"
#include "AI/IAIPathfindingSetup.h"
#include "AI/Module/AIConsole.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

namespace {

// Marks a search type that has no search map. It lies above any real index, since the number of
// maps comes back as an int, so it can't hide a valid one. A -1 turned unsigned has this same
// value.
constexpr unsigned kDummySearchMap = 0xFFFFFFFFu;

// The instance pointer is read afresh on each call and not kept, so an interface that is set or
// cleared between two commands is seen by the next one.
IAIPathfinding* pathQueries() { return IAIPathfinding::instance; }
IAIPathfindingSetup* pathSetup() { return IAIPathfindingSetup::instance; }

// Both interfaces, or the warning.
bool pathfindingInterfaces(const char* operation) {
    // Callers take their limits from the query interface and make their changes through the set-up
    // one, so one without the other is refused. After true, both may be used without another null
    // test.
    if (pathQueries() != nullptr && pathSetup() != nullptr) return true;
    zarn::streamWarning() << "Error while " << operation << ": No active pathfinding";
    return false;
}

// Needs a query interface that is not null. Callers ensure this by testing pathfindingInterfaces
// first in the same || condition or in an earlier return.
bool searchMapNamed(unsigned mapIndex) {
    const unsigned count = unsigned(pathQueries()->getNSearchMaps());
    // With 4 maps, 0 to 3 pass and 4 is refused with "Must be [0,3]".
    if (mapIndex < count) return true;
    zarn::streamWarning() << "Invalid searchmap id: " << mapIndex << ". Must be [0," << count - 1u << "]";
    return false;
}

// A declared vehicle with a search type, or the warning.
bool usedVehicleNamed(unsigned vehicleId) {
    // The range test comes before the cast to int below: an id above 2147483647 would turn
    // negative there, and the service would be asked about a vehicle that doesn't exist.
    if (vehicleId >= unsigned(pathQueries()->getNVehicles())) {
        zarn::streamWarning() << "Invalid vehicle number: " << vehicleId;
        return false;
    }
    if (!pathQueries()->isVehicleUsed(int(vehicleId))) {
        zarn::streamWarning() << "Vehicle is not used";
        return false;
    }
    return true;
}

// The name of a vehicle's map, or the text that says why there is none.
template <class Name>
std::string vehicleMapName(unsigned vehicleId, const char* operation, Name name) {
    // Only a missing interface gives a warning and an empty text. A bad id or an unused vehicle is
    // answered in the returned text itself, so a caller can't take every non-empty result for a
    // map name.
    if (pathQueries() == nullptr) {
        zarn::streamWarning() << "Error while " << operation << ": No active pathfinding";
        return std::string();
    }
    if (vehicleId >= unsigned(pathQueries()->getNVehicles())) return "Invalid vehicle id";
    if (!pathQueries()->isVehicleUsed(int(vehicleId))) return "Vehicle is not used";
    // The callback runs only after all the checks, which is why the lambdas passed in use
    // pathQueries() without a test of their own.
    return name(int(vehicleId));
}

// The count is passed as a callable so that the interface is touched only once it is known to
// exist. A result of 0 can mean no interface or a true zero; only the warning tells them apart.
template <class Count>
int pathfindingCount(const char* operation, Count count) {
    if (pathQueries() != nullptr) return count();
    zarn::streamWarning() << "Error while " << operation << ": No active pathfinding";
    return 0;
}

// The set-up interface, or the warning naming the operation.
IAIPathfindingSetup* setupFor(const char* operation) {
    // Tests the set-up interface alone, so creating, validating and loading maps does not depend
    // on the query interface. The null is still returned after the warning, and callers skip their
    // work on it.
    if (pathSetup() == nullptr) zarn::streamWarning() << "Error while " << operation << ": No active pathfinding";
    return pathSetup();
}

// The set-up interface when the vehicle is declared and used, else null after the warning.
IAIPathfindingSetup* setupForVehicle(unsigned vehicleId) {
    IAIPathfindingSetup* setup = setupFor("create maps");
    if (setup == nullptr) return nullptr;
    // The count and the used flag come from the set-up interface here, as the query interface has
    // not been tested on this path. The range again goes first, before the id is cast to int.
    if (vehicleId >= unsigned(setup->getNVehicles())) {
        zarn::streamWarning() << "Invalid vehicleId";
        return nullptr;
    }
    if (!setup->isVehicleUsed(int(vehicleId))) {
        zarn::streamWarning() << "Vehicle is not used";
        return nullptr;
    }
    return setup;
}

// A report is made before its channel line begins: the generation writes lines of its own.
void debugReport(const std::string& report) { zarn::streamDebug() << report; }

void loadReport(bool loaded, const char* what) {
    // A false result writes nothing here; it is not passed back to the script either, as the load
    // commands return void.
    if (loaded) zarn::streamDebug() << "Successfully loaded " << what;
}

}  // namespace

void AIConsole::createMaps(unsigned vehicleId) {
    // The id is checked first, then the maps are generated while the argument is evaluated, and
    // only then is the report written.
    if (IAIPathfindingSetup* setup = setupForVehicle(vehicleId)) debugReport(setup->createMaps(int(vehicleId)));
}

void AIConsole::createSearchMaps(unsigned vehicleId) {
    if (IAIPathfindingSetup* setup = setupForVehicle(vehicleId)) debugReport(setup->createSearchMaps(int(vehicleId)));
}

void AIConsole::createSearchTypes(unsigned vehicleId) {
    if (IAIPathfindingSetup* setup = setupForVehicle(vehicleId)) debugReport(setup->createSearchTypes(int(vehicleId)));
}

void AIConsole::createAllMaps() {
    // No vehicle is named, so the interface is the only thing to check.
    if (IAIPathfindingSetup* setup = setupFor("create maps")) debugReport(setup->createAllMaps());
}

void AIConsole::createAllSearchMaps() {
    if (IAIPathfindingSetup* setup = setupFor("create search maps")) debugReport(setup->createAllSearchMaps());
}

void AIConsole::createAllSearchTypes() {
    if (IAIPathfindingSetup* setup = setupFor("create search types")) debugReport(setup->createAllSearchTypes());
}

void AIConsole::validateMaps() const {
    if (IAIPathfindingSetup* setup = setupFor("create search types")) debugReport(setup->validateMaps());
}

void AIConsole::loadMaps() {
    if (IAIPathfindingSetup* setup = setupFor("loading maps")) loadReport(setup->loadMaps(), "maps");
}

void AIConsole::loadSearchMaps() {
    if (IAIPathfindingSetup* setup = setupFor("loading search maps"))
        loadReport(setup->loadSearchMaps(), "search maps");
}

void AIConsole::loadSearchTypes() {
    if (IAIPathfindingSetup* setup = setupFor("loading search types"))
        loadReport(setup->loadSearchTypes(), "search types");
}

void AIConsole::addSearchMap(const std::string& name, bool waterMap, float waterDepth, float maxSlope, float brush,
                             float clipHeight0, float clipHeight1, bool obstacles, unsigned minLevel,
                             unsigned maxLevel) {
    // An active AI main is required although the call below doesn't use it. It is tested first, so
    // when both are missing only this warning appears.
    if (getActiveAIMain() == nullptr) {
        zarn::streamWarning() << "Error: No active AI Main";
        return;
    }
    if (pathSetup() == nullptr) {
        zarn::streamWarning() << "Error while adding search maps: No active pathfinding";
        return;
    }
    // The depth, slope, heights and levels go on as the script gave them; no range or order, such
    // as minLevel against maxLevel, is checked here.
    pathSetup()->addSearchMap(name, waterMap, waterDepth, maxSlope, brush, clipHeight0, clipHeight1, obstacles,
                              minLevel, maxLevel);
}

void AIConsole::clearMaps() {
    if (pathSetup() == nullptr) {
        zarn::streamWarning() << "Error while adding search maps: No active pathfinding";
        return;
    }
    pathSetup()->clearMaps();
}

void AIConsole::setNAStarResources(unsigned count) {
    if (pathSetup() == nullptr) {
        zarn::streamWarning() << "Error while setNStarResources: No active pathfinding";
        return;
    }
    pathSetup()->setNAStarResources(count);
}

int AIConsole::getNAStarResources() {
    // The cast makes the lambda's result match the int that the shared helper returns.
    return pathfindingCount("getNAStarResources", [] { return int(pathQueries()->getNAStarResources()); });
}
int AIConsole::getNSearchMaps() {
    return pathfindingCount("getNSearchMaps", [] { return pathQueries()->getNSearchMaps(); });
}
int AIConsole::getNSearchTypes() {
    return pathfindingCount("getNSearchTypes", [] { return pathQueries()->getNSearchTypes(); });
}
int AIConsole::getNVehicles() {
    return pathfindingCount("getNVehicles", [] { return pathQueries()->getNVehicles(); });
}

std::string AIConsole::getVehicleName(unsigned vehicleId) {
    if (pathQueries() == nullptr) {
        zarn::streamWarning() << "Error while getVehicleName: No active pathfinding";
        return std::string();
    }
    if (vehicleId >= unsigned(pathQueries()->getNVehicles())) return "Invalid vehicle id";
    // The name is fetched before the used flag is tested, because an unused vehicle still shows
    // its name here, as in "Tank (Not used)", whereas the map name commands answer with the reason
    // alone.
    const std::string name = pathQueries()->getVehicleName(int(vehicleId));
    return pathQueries()->isVehicleUsed(int(vehicleId)) ? name : name + " (Not used)";
}

std::string AIConsole::getVehicleLocalMapName(unsigned vehicleId) {
    return vehicleMapName(vehicleId, "getVehicleLocalMapName",
                          [](int v) { return pathQueries()->getVehicleLocalMapName(v); });
}

std::string AIConsole::getVehicleStrategicMapName(unsigned vehicleId) {
    return vehicleMapName(vehicleId, "getVehicleStrategicMapName",
                          [](int v) { return pathQueries()->getVehicleStrategicMapName(v); });
}

bool AIConsole::addSearchType(const std::string& name, unsigned mapIndex, unsigned level) {
    if (!pathfindingInterfaces("addSearchType")) return false;
    // The dummy index must be let through before the range check, which would refuse it. With 4
    // maps, 3 and 4294967295 pass and 4 does not.
    if (mapIndex != kDummySearchMap && !searchMapNamed(mapIndex)) return false;
    // The service has the last word: false may come from it as well as from the checks above. The
    // level is not checked here.
    return pathSetup()->addSearchType(name, mapIndex, level);
}

void AIConsole::setMapSpawnPoints(unsigned mapIndex, const std::list<zarn::Vec2>& points) {
    // The order matters: searchMapNamed uses the query interface, and || stops before it when
    // there is none.
    if (!pathfindingInterfaces("setSpawnpoints") || !searchMapNamed(mapIndex)) return;
    pathSetup()->setMapSpawnPoints(mapIndex, points);
}

void AIConsole::setSmoothing(unsigned vehicleId, unsigned value) {
    if (!pathfindingInterfaces("setSmoothing") || !usedVehicleNamed(vehicleId)) return;
    pathSetup()->setSmoothing(int(vehicleId), value);
}

unsigned AIConsole::getSmoothing(unsigned vehicleId) {
    // 0 is also the answer after a refusal, so only the warning shows that it isn't a setting.
    if (!pathfindingInterfaces("getSmoothing") || !usedVehicleNamed(vehicleId)) return 0;
    return pathQueries()->getSmoothing(int(vehicleId));
}

void AIConsole::setSmoothingLevel(unsigned vehicleId, unsigned level) {
    if (!pathfindingInterfaces("setSmoothing") || !usedVehicleNamed(vehicleId)) return;
    const int lowest = pathQueries()->getVehicleMinLevel(int(vehicleId));
    const int highest = pathQueries()->getVehicleMaxLevel(int(vehicleId));
    // Both ends are allowed: for a vehicle with levels 1 to 4, 1 and 4 pass, while 0 and 5 are
    // refused with "[1,4]". The unsigned casts rely on limits that are not negative.
    if (level < unsigned(lowest) || level > unsigned(highest)) {
        zarn::streamWarning() << "SmoothingLevel out of bounds, [" << lowest << "," << highest << "]";
        return;
    }
    pathSetup()->setSmoothingLevel(int(vehicleId), level);
}

unsigned AIConsole::getSmoothingLevel(unsigned vehicleId) {
    if (!pathfindingInterfaces("getSmoothing") || !usedVehicleNamed(vehicleId)) return 0;
    return pathQueries()->getSmoothingLevel(int(vehicleId));
}

void AIConsole::setLocalLevelCost(unsigned vehicleId, const std::vector<unsigned>& costs) {
    if (!pathfindingInterfaces("setSpawnpoints") || !usedVehicleNamed(vehicleId)) return;
    // The costs are passed on whatever their number; the list is not compared with the vehicle's
    // levels here.
    pathSetup()->setLocalLevelCost(int(vehicleId), costs);
}

}  // namespace vosk::qv::ai
