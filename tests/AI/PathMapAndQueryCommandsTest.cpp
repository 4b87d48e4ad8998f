// The "AI" object's path-finding map commands and its bot, commander and placement queries on the
// console: what each row answers and prints before "AI.init" (no service, no bots), on a flat
// 256-step world with one search map, a used and a dummy vehicle, after "AI.clearMaps", and on
// stand-in bots and commanders; what no command reads back is read on the service.
#include <gtest/gtest.h>

#include <filesystem>
#include <list>
#include <string>
#include <vector>

#include "AI/IAIPathfinding.h"
#include "AI/Module/AIConsole.h"
#include "AI/Module/AIMain.h"
#include "AI/Module/AIPathfinding.h"
#include "AIBot/Main/BotMain.h"
#include "support/AICommandTable.h"
#include "AIPathFinding/LocalSearchFixture.h"
#include "AIPathFinding/PathMapFolder.h"
#include "BotWorld.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/WorldObject/WorldStandIns.h"
#include "engine/console/OldConsole.h"

using namespace vosk;
using korrin_test::AICommandCase;

namespace {

// A path-finding service that keeps the positions it is asked about and answers true.
class PositionRecorder final : public qv::ai::IAIPathfinding {
public:
    // Nothing in the test checks the reset; the override is there because the interface needs it
    // for the recorder to be instantiable.
    bool reset() override { return true; }
    // Refuses every request, and the -1 it leaves in the handle is the value the real service also
    // uses for a handle that holds no engine.
    bool requireAStar(int& handle) override {
        handle = -1;
        return false;
    }
    // There is no pool behind the recorder, so a release just leaves the caller's handle at -1,
    // whatever it held before.
    void releaseAStar(int& handle) override { handle = -1; }
    // Each coordinate is written as a plain integer with single spaces, so position 12, 0, 3 is
    // kept as "12 0 3". Comparing text also shows which coordinate went wrong when the check
    // fails.
    bool checkStrategicPositionForAll(const qv::ai::MapPos& pos) const override {
        asked.push_back(std::to_string(pos.getX()) + " " + std::to_string(pos.getY()) + " " +
                        std::to_string(pos.getZ()));
        // The constant true makes the command answer 1 whatever the position, so the text recorded
        // above is what tells a correct parse from a wrong one.
        return true;
    }
    // Mutable because the query that fills it is const in the interface. The order of entries is
    // the order of the questions, which the test compares as a whole.
    mutable std::vector<std::string> asked;
};

// Flat ground as the world's terrain while it lives.
struct FlatWorldGround {
    // By the time this body runs, the member initialisers have finished, so the old terrain is
    // already saved in the field below and can be overwritten here.
    FlatWorldGround() { zarn::geom::terrainBase = &ground; }
    // The old terrain goes back before the members are destroyed, so the global pointer is not
    // left on a ground that is gone.
    ~FlatWorldGround() { zarn::geom::terrainBase = previous; }
    // Copying is ruled out because a copy would also restore the terrain when it dies, and would
    // do so while the first object is still meant to be in force.
    FlatWorldGround(const FlatWorldGround&) = delete;
    FlatWorldGround& operator=(const FlatWorldGround&) = delete;
    korrin_test::FlatGround ground;
    // Read from the global before the constructor body replaces it. Moving this into the body
    // after the assignment would save the address of our own ground and leave it dangling later.
    zarn::geom::ITerrain* previous = zarn::geom::terrainBase;
};

// A main console whose scripts are only recorded: each run's script and eight arguments, and the
// result text it was handed.
class ScriptRecorder final : public zarn::io::OldConsole {
public:
    // Stands in for running a script file: nothing is opened or executed, the result text is left
    // as it came in, and true tells the caller that the script ran.
    bool run(const std::string& fileName, const std::string& a1, const std::string& a2, const std::string& a3,
             const std::string& a4, const std::string& a5, const std::string& a6, const std::string& a7,
             const std::string& a8, std::string& result) override {
        // An entry holds ten strings: the file name, the eight arguments in order, then the
        // incoming result. Unused arguments stay as empty strings, so the length of an entry does
        // not vary.
        runs.push_back({fileName, a1, a2, a3, a4, a5, a6, a7, a8, result});
        return true;
    }
    std::vector<std::vector<std::string>> runs;
};

// Null as long as no set-up instance exists or when it is of another class, so the two helpers
// below test it before use. It reads the set-up slot, not the query slot that the test swaps for
// its recorder.
qv::ai::AIPathfinding* service() { return dynamic_cast<qv::ai::AIPathfinding*>(qv::ai::IAIPathfindingSetup::instance); }

// The level costs of vehicle 1's search type on levels 0 to 2.
std::string levelCosts() {
    // Vehicle 1 is the tank: the dummy scout was declared first and took number 0. The helper
    // therefore makes sense only after the declaring rows have run and before the maps are
    // cleared.
    const qv::ai::Vehicle* vehicle = service() != nullptr ? service()->getVehicle(1) : nullptr;
    // A readable text instead of a null dereference: the comparison then fails with a message and
    // the rest of the test still runs.
    if (vehicle == nullptr) return "<no vehicle>";
    std::string costs;
    // Three levels because the map "land" is declared with levels 0 to 2. The slash goes before
    // every cost but the first, which gives text such as "2/1/0".
    for (unsigned level = 0; level <= 2; ++level)
        costs += (level > 0 ? "/" : "") + std::to_string(vehicle->getLevelCost(level));
    return costs;
}

// Lists the points of search map 0, a space before each one, so two points read " 100,250 300,40"
// and a map without points gives an empty string.
std::string spawnPoints() {
    // Map 0 is "land", the one map declared at that stage of the test. A missing service and a
    // missing map give the same placeholder text.
    const qv::ai::AIPathfinding::LocalMapInfo* map = service() != nullptr ? service()->getSearchMap(0) : nullptr;
    if (map == nullptr) return "<no map>";
    std::string points;
    // The coordinates are floats and are cut to whole numbers for printing, so a fraction in a
    // spawn point would not show up in this text.
    for (const zarn::Vec2& p : map->spawnPoints)
        points += " " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y));
    return points;
}

}  // namespace

// What the rows answer before the path-finding service exists.
const AICommandCase kPathRowsBeforeInit[] = {
    {"AI.numAStarResources", "0", "\nSTREAM_WARNING: Error while getNAStarResources: No active pathfinding"},
    {"AI.numAStarResources 3", "", "\nSTREAM_WARNING: Error while setNStarResources: No active pathfinding"},
    {"AI.getNSearchMaps", "0", "\nSTREAM_WARNING: Error while getNSearchMaps: No active pathfinding"},
    {"AI.getNSearchTypes", "0", "\nSTREAM_WARNING: Error while getNSearchTypes: No active pathfinding"},
    {"AI.getNVehicles", "0", "\nSTREAM_WARNING: Error while getNVehicles: No active pathfinding"},
    {"AI.checkStrategicPositionForAll 1/0/1", "Unknown object or method!", ""},
    {"AI.aiMeshRendering", "Unknown object or method!", ""},
    {"AI.mapLandscapeRendering 0", "Unknown object or method!", ""},
    {"AI.mapFloodingRendering", "Unknown object or method!", ""},
    {"AI.mapObjectsRendering", "Unknown object or method!", ""},
    {"AI.mapTriRemovalRendering", "Unknown object or method!", ""},
    {"AI.mapObjectLocalRendering", "Unknown object or method!", ""},
    {"AI.setSearchMapMaxSlope 0 45", "Unknown object or method!", ""},
    {"AI.getSearchMapMaxSlope 0", "Unknown object or method!", ""},
    {"AI.setWaterDepth 0 1", "Unknown object or method!", ""},
    {"AI.getWaterDepth 0", "Unknown object or method!", ""},
    {"AI.setBrush 0 1", "Unknown object or method!", ""},
    {"AI.getBrush 0", "Unknown object or method!", ""},
    {"AI.compileAIMeshes", "Unknown object or method!", ""},
    {"AI.pathfindingDebugLevel", "Unknown object or method!", ""},
    {"AI.getVehicleName 0", "", "\nSTREAM_WARNING: Error while getVehicleName: No active pathfinding"},
    {"AI.getVehicleLocalMapName 0", "", "\nSTREAM_WARNING: Error while getVehicleLocalMapName: No active pathfinding"},
    {"AI.getVehicleStrategicMapName 0", "",
     "\nSTREAM_WARNING: Error while getVehicleStrategicMapName: No active pathfinding"},
    {"AI.addSearchType tank 0 0", "0", "\nSTREAM_WARNING: Error while addSearchType: No active pathfinding"},
    {"AI.addSearchMap land 0 1 45 2 0 0 0", "", "\nSTREAM_WARNING: Error: No active AI Main"},
    {"AI.clearMaps", "", "\nSTREAM_WARNING: Error while adding search maps: No active pathfinding"},
    {"AI.createAllMaps", "", "\nSTREAM_WARNING: Error while create maps: No active pathfinding"},
    {"AI.createAllSearchMaps", "", "\nSTREAM_WARNING: Error while create search maps: No active pathfinding"},
    {"AI.createAllSearchTypes", "", "\nSTREAM_WARNING: Error while create search types: No active pathfinding"},
    {"AI.createMaps 0", "", "\nSTREAM_WARNING: Error while create maps: No active pathfinding"},
    {"AI.createSearchMaps 0", "", "\nSTREAM_WARNING: Error while create maps: No active pathfinding"},
    {"AI.createSearchTypes 0", "", "\nSTREAM_WARNING: Error while create maps: No active pathfinding"},
    {"AI.validateMaps", "", "\nSTREAM_WARNING: Error while create search types: No active pathfinding"},
    {"AI.loadMaps", "", "\nSTREAM_WARNING: Error while loading maps: No active pathfinding"},
    {"AI.loadSearchMaps", "", "\nSTREAM_WARNING: Error while loading search maps: No active pathfinding"},
    {"AI.loadSearchTypes", "", "\nSTREAM_WARNING: Error while loading search types: No active pathfinding"},
    {"AI.setSmoothing 0 7", "", "\nSTREAM_WARNING: Error while setSmoothing: No active pathfinding"},
    {"AI.getSmoothing 0", "0", "\nSTREAM_WARNING: Error while getSmoothing: No active pathfinding"},
    {"AI.setSmoothingLevel 0 1", "", "\nSTREAM_WARNING: Error while setSmoothing: No active pathfinding"},
    {"AI.getSmoothingLevel 0", "0", "\nSTREAM_WARNING: Error while getSmoothing: No active pathfinding"},
    {"AI.setLocalLevelCost 0 3/2/1", "", "\nSTREAM_WARNING: Error while setSpawnpoints: No active pathfinding"},
    {"AI.setMapSpawnPoints 0 1/2", "", "\nSTREAM_WARNING: Error while setSpawnpoints: No active pathfinding"},
    // No bot manager and no commander: no query finds a bot or a side's strategic AI.
    {"AI.getAllBots", "", ""},
    {"AI.getBotPosition 0", "0/0/0", ""},
    {"AI.getBotGoalPosition 0", "0/0/0", ""},
    {"AI.getBotSide 0", "0", "\nSTREAM_DEBUG: Getting bot side"},
    {"AI.getBotVitals 0", "0", "\nSTREAM_DEBUG: Getting bot vitals\nSTREAM_DEBUG: apa"},
    {"AI.getBotVehicle 0", "NoBot", ""},
    {"AI.getBotKit 0", "KTScout", ""},
    {"AI.getBotBehaviourList 0", "NoBot", ""},
    {"AI.getBehaviourInfo 1 0", "NoBot", ""},
    {"AI.getActiveBehaviour 0", "0", ""},
    {"AI.getStrategyHeat 0 1", "0/0", "\nSTREAM_WARNING: Error: No SAI available for side 1"},
    {"AI.listSAIStrategies 2", "0", "\nSTREAM_WARNING: Error: No SAI available for side 2"},
    {"AI.getActiveStrategy 1", "0", "\nSTREAM_WARNING: Error: No SAI available for side 1"},
    // The placements are kept from start-up on, for sides 1 and 2.
    {"AI.addPlacement A 1.5/2/-3 0/0/1 Assault 1 Medic", "1", "\nSTREAM_DEBUG:  A 1.5/2/-3 0/0/1 Assault Medic 1 1"},
    {"AI.addPlacement B 1/1/1 0/0/1 Assault 3 Medic", "0",
     "\nSTREAM_WARNING: addPlacement: bot placements are kept for sides 1 and 2 only, not for side 3"},
    {"AI.spawnBot 2", "0", ""},
    {"AI.spawnBot 0", "0",
     "\nSTREAM_WARNING: spawnBot: bot placements are kept for sides 1 and 2 only, not for side 0"},
};

// The rows on a flat world of 256 steps with one search map.
const AICommandCase kPathRowsDeclared[] = {
    // A new service.
    {"AI.numAStarResources", "0", ""},
    {"AI.getNSearchMaps", "0", ""},
    {"AI.getNSearchTypes", "0", ""},
    {"AI.getNVehicles", "0", ""},
    {"AI.aiMeshRendering", "0", ""},
    {"AI.mapLandscapeRendering", "1", ""},
    {"AI.mapFloodingRendering", "1", ""},
    {"AI.mapObjectsRendering", "1", ""},
    {"AI.mapTriRemovalRendering", "1", ""},
    {"AI.mapObjectLocalRendering", "0", ""},
    {"AI.pathfindingDebugLevel", "0", ""},
    {"AI.numAStarResources 3", "", ""},
    {"AI.numAStarResources", "3", ""},
    {"AI.numAStarResources -1", "",
     "\nSTREAM_WARNING: setNAStarResources: 4294967295 A* resources refused, at most 256"},
    {"AI.numAStarResources", "3", ""},
    {"AI.pathfindingDebugLevel 2", "", ""},
    {"AI.pathfindingDebugLevel", "2", ""},
    {"AI.aiMeshRendering 1", "", ""},
    {"AI.aiMeshRendering", "1", ""},
    {"AI.mapObjectLocalRendering 1", "", ""},
    {"AI.mapObjectLocalRendering", "1", ""},
    {"AI.mapObjectLocalRendering 0", "", ""},
    // No vehicle is used: every position passes.
    {"AI.checkStrategicPositionForAll 12/0/3", "1", ""},
    {"AI.addSearchMap land 0 1 45 2 0 0 0", "", "\nSTREAM_DEBUG: Added searchmap: 0"},
    {"AI.getSearchMapMaxSlope 0", "0.785398", ""},
    {"AI.setSearchMapMaxSlope 0 45", "", ""},
    {"AI.getSearchMapMaxSlope 0", "45", ""},
    {"AI.setSearchMapMaxSlope 0 -1", "", "\nSTREAM_WARNING: Invalid slope"},
    {"AI.getSearchMapMaxSlope 0", "-1", ""},
    {"AI.setSearchMapMaxSlope 0 0.7", "", ""},
    {"AI.getWaterDepth 0", "1", ""},
    {"AI.setWaterDepth 0 2.5", "", ""},
    {"AI.getWaterDepth 0", "2.5", ""},
    {"AI.getBrush 0", "2", ""},
    {"AI.setBrush 0 0.5", "", ""},
    {"AI.getBrush 0", "0.5", ""},
    {"AI.setSearchMapMaxSlope 1 1", "", "\nSTREAM_WARNING: Invalid mapNumber"},
    {"AI.getSearchMapMaxSlope 1", "0", "\nSTREAM_WARNING: Invalid mapNumber"},
    {"AI.setWaterDepth 1 1", "", "\nSTREAM_WARNING: Invalid mapNumber"},
    {"AI.getWaterDepth 1", "0", "\nSTREAM_WARNING: Invalid mapNumber"},
    {"AI.setBrush 1 1", "", "\nSTREAM_WARNING: Invalid mapNumber"},
    {"AI.getBrush 1", "0", "\nSTREAM_WARNING: Invalid mapNumber"},
    // A dummy vehicle, a used one and one sharing its search type.
    {"AI.addSearchType scout", "0", "\nSTREAM_DEBUG: Dummy vehicle <scout> created"},
    {"AI.addSearchType tank 0 0", "1", ""},
    {"AI.addSearchType jeep 0 0", "0", ""},
    {"AI.getNSearchTypes", "1", ""},
    {"AI.getNVehicles", "3", ""},
    {"AI.getVehicleName 0", "scout (Not used)", ""},
    {"AI.getVehicleName 2", "jeep", ""},
    {"AI.getVehicleName 3", "Invalid vehicle id", ""},
    {"AI.getVehicleName -1", "Invalid vehicle id", ""},
    {"AI.getVehicleLocalMapName 0", "Vehicle is not used", ""},
    {"AI.getVehicleLocalMapName 1", "land", ""},
    {"AI.getVehicleLocalMapName 3", "Invalid vehicle id", ""},
    {"AI.getVehicleStrategicMapName 0", "Vehicle is not used", ""},
    {"AI.getVehicleStrategicMapName 2", "tank", ""},
    {"AI.getVehicleStrategicMapName 3", "Invalid vehicle id", ""},
    {"AI.addSearchType tank 0", "0", "\nSTREAM_WARNING: Invalid maplevel given4294967295. Max is:2 for land"},
    {"AI.addSearchType boat 5 0", "0", "\nSTREAM_WARNING: Invalid searchmap id: 5. Must be [0,0]"},
    {"AI.addSearchType boat -2 0", "0", "\nSTREAM_WARNING: Invalid searchmap id: 4294967294. Must be [0,0]"},
    {"AI.addSearchType boat -1 0", "0", "\nSTREAM_DEBUG: Dummy vehicle <boat> created"},
    {"AI.getNVehicles", "4", ""},
    // Smoothing of used vehicles only.
    {"AI.getSmoothing 1", "5", ""},
    {"AI.setSmoothing 1 4294967295", "", ""},
    {"AI.getSmoothing 1", "4294967295", ""},
    {"AI.getSmoothing 2", "5", ""},
    {"AI.getSmoothingLevel 1", "0", ""},
    {"AI.setSmoothingLevel 1 3", "", "\nSTREAM_WARNING: SmoothingLevel out of bounds, [0,2]"},
    {"AI.getSmoothingLevel 1", "0", ""},
    {"AI.setSmoothingLevel 1 2", "", ""},
    {"AI.getSmoothingLevel 1", "2", ""},
    {"AI.getSmoothing 0", "0", "\nSTREAM_WARNING: Vehicle is not used"},
    {"AI.setSmoothing 0 1", "", "\nSTREAM_WARNING: Vehicle is not used"},
    {"AI.getSmoothingLevel 4", "0", "\nSTREAM_WARNING: Invalid vehicle number: 4"},
    {"AI.setSmoothingLevel 9 0", "", "\nSTREAM_WARNING: Invalid vehicle number: 9"},
    {"AI.setLocalLevelCost 0 1", "", "\nSTREAM_WARNING: Vehicle is not used"},
    {"AI.setLocalLevelCost 4 1", "", "\nSTREAM_WARNING: Invalid vehicle number: 4"},
    {"AI.setMapSpawnPoints 1 1/1", "", "\nSTREAM_WARNING: Invalid searchmap id: 1. Must be [0,0]"},
    // The maps of one vehicle, the checks of the vehicle number first.
    {"AI.createMaps 0", "", "\nSTREAM_WARNING: Vehicle is not used"},
    {"AI.createSearchMaps 4", "", "\nSTREAM_WARNING: Invalid vehicleId"},
    {"AI.createSearchTypes 0", "", "\nSTREAM_WARNING: Vehicle is not used"},
};

// The rows once the maps are cleared.
const AICommandCase kPathRowsCleared[] = {
    {"AI.clearMaps", "", ""},
    {"AI.getNSearchMaps", "0", ""},
    {"AI.getNSearchTypes", "0", ""},
    {"AI.getNVehicles", "0", ""},
    {"AI.getVehicleName 0", "Invalid vehicle id", ""},
    {"AI.getVehicleLocalMapName 1", "Invalid vehicle id", ""},
    {"AI.getVehicleStrategicMapName 2", "Invalid vehicle id", ""},
    {"AI.getSmoothing 1", "0", "\nSTREAM_WARNING: Invalid vehicle number: 1"},
    {"AI.getSmoothingLevel 1", "0", "\nSTREAM_WARNING: Invalid vehicle number: 1"},
    {"AI.setSmoothing 1 3", "", "\nSTREAM_WARNING: Invalid vehicle number: 1"},
    {"AI.setSmoothingLevel 1 1", "", "\nSTREAM_WARNING: Invalid vehicle number: 1"},
    {"AI.setLocalLevelCost 1 1", "", "\nSTREAM_WARNING: Invalid vehicle number: 1"},
    {"AI.createMaps 1", "", "\nSTREAM_WARNING: Invalid vehicleId"},
    {"AI.createSearchMaps 1", "", "\nSTREAM_WARNING: Invalid vehicleId"},
    {"AI.createSearchTypes 1", "", "\nSTREAM_WARNING: Invalid vehicleId"},
    {"AI.getSearchMapMaxSlope 0", "0", "\nSTREAM_WARNING: Invalid mapNumber"},
    {"AI.setWaterDepth 0 1", "", "\nSTREAM_WARNING: Invalid mapNumber"},
    {"AI.getBrush 0", "0", "\nSTREAM_WARNING: Invalid mapNumber"},
    {"AI.setMapSpawnPoints 0 1/1", "", "\nSTREAM_WARNING: Invalid searchmap id: 0. Must be [0,4294967295]"},
    {"AI.addSearchType tank 0 0", "0", "\nSTREAM_WARNING: Invalid searchmap id: 0. Must be [0,4294967295]"},
    {"AI.checkStrategicPositionForAll 12/0/3", "1", ""},
    {"AI.checkStrategicPositionForAll 12/0/256", "0", ""},
    // Numbered from 0 again.
    {"AI.addSearchMap again 1 1 45 2 0 0 0 1", "", "\nSTREAM_DEBUG: Added searchmap: 0"},
    {"AI.addSearchType low 0 0", "0", "\nSTREAM_WARNING: Invalid maplevel given0. Min is:1 for again"},
    {"AI.addSearchType boat 0 1", "1", ""},
    {"AI.getVehicleName 0", "boat", ""},
    {"AI.getSmoothingLevel 0", "1", ""},
    {"AI.getSmoothing 0", "5", ""},
    // One level only: the search map reports it and is added all the same.
    {"AI.addSearchMap even 0 1 45 2 0 0 0 2", "", "\nSTREAM_DEBUG: Added searchmap: 1"},
};

// The rows on stand-in bots and commanders.
const AICommandCase kPathRowsOnBots[] = {
    {"AI.getAllBots", "0 Aldo\n1 Dora\n2 Erik\n3 Finn\n", ""},
    {"AI.getBotPosition 0", "10/1/20", ""},
    {"AI.getBotPosition 1", "30/2/40", ""},
    {"AI.getBotPosition 3", "0/0/0", ""},
    {"AI.getBotGoalPosition 0", "10/1/20", ""},
    {"AI.getBotGoalPosition 4", "0/0/0", ""},
    {"AI.getBotSide 1", "2", "\nSTREAM_DEBUG: Getting bot side"},
    {"AI.getBotSide 2", "1", "\nSTREAM_DEBUG: Getting bot side"},
    {"AI.getBotSide 4", "0", "\nSTREAM_DEBUG: Getting bot side"},
    {"AI.getBotVitals 0", "0", "\nSTREAM_DEBUG: Getting bot vitals"},
    {"AI.getBotVitals 3", "1", "\nSTREAM_DEBUG: Getting bot vitals"},
    {"AI.getBotVitals 4294967295", "0", "\nSTREAM_DEBUG: Getting bot vitals\nSTREAM_DEBUG: apa"},
    {"AI.getBotVehicle 0", "NoVehicle", ""},
    {"AI.getBotVehicle 1", "Jeep", ""},
    {"AI.getBotVehicle 3", "NoVehicle", ""},
    {"AI.getBotVehicle 4", "NoBot", ""},
    {"AI.getBotKit 0", "KTMedic", ""},
    {"AI.getBotKit 4", "KTScout", ""},
    {"AI.getBotBehaviourList 0", "0 Idle\n1 MoveTo\n2 Avoid\n3 Fire\n", ""},
    {"AI.getBotBehaviourList 3", "0 Idle\n1 MoveTo\n2 Avoid\n3 Fire\n", ""},
    {"AI.getBotBehaviourList 4", "NoBot", ""},
    {"AI.getBotBehaviourList -1", "NoBot", ""},
    // The behaviour first, the bot second.
    {"AI.getBehaviourInfo 2 0", "0 0.25\n", ""},
    {"AI.getBehaviourInfo 0 2", "0 1\n", ""},
    {"AI.getBehaviourInfo 2 4", "NoBot", ""},
    {"AI.getBehaviourInfo 4 0", "0 0\n", "\nSTREAM_WARNING: Illegal behaviour id"},
    {"AI.getBehaviourInfo 4294967295 0", "0 0\n", "\nSTREAM_WARNING: Illegal behaviour id"},
    {"AI.getActiveBehaviour 0", "-1", ""},
    {"AI.getActiveBehaviour 4", "0", ""},
    // Commanders for both sides; side 1's has a strategy, side 2's none.
    {"AI.createSAI", "", nullptr},
    {"aiStrategy.createStrategy Push", "", nullptr},
    {"AI.addSAIStrategy 1 Push", "", "\nSTREAM_DEBUG: Added strategy Push to side 1"},
    {"AI.listSAIStrategies 1", "0 Push\n", ""},
    {"AI.getActiveStrategy 1", "Push", ""},
    {"AI.getStrategyHeat 0 1", "0/0", ""},
    {"AI.getStrategyHeat 1 1", "0/0", "\nSTREAM_DEBUG: Didn't find strategy with id: 1"},
    {"AI.listSAIStrategies 2", "", ""},
    {"AI.getActiveStrategy 2", "0", "\nSTREAM_WARNING: Error: No active strategy for side 2"},
    {"AI.getStrategyHeat 0 3", "0/0", "\nSTREAM_WARNING: Error: No SAI available for side 3"},
    {"AI.listSAIStrategies 0", "0", "\nSTREAM_WARNING: Error: No SAI available for side 0"},
    {"AI.getActiveStrategy -1", "0", "\nSTREAM_WARNING: Error: No SAI available for side -1"},
};

// One long test because its stages build on each other: the placement queued before "AI.init" is
// spawned at the very end, and the maps declared early are generated, loaded and cleared later.
// Splitting it or moving a stage changes the numbers and counts that the rows expect.
TEST(AIPathAndQueryCommands, EveryRowBeforeInitOnAFlatWorldAfterClearingAndOnStandInBots) {
    // Made first and so destroyed last, after the console and everything else below. Its folder
    // path is needed again when a map file is deleted further down.
    korrin_test::PathMapFolder folder;
    // The assertion reports; the console, made after it, catches the channels.
    korrin_test::AssertCapture assertions;
    // Has to be in place before the maps are generated and to stay until the end, so it lives in
    // the scope of the whole test.
    FlatWorldGround ground;
    korrin_test::AICommandConsole ai;

    // ---- No service: the console's front end warns, the service's rows are not found ----------
    ai.expectCases(kPathRowsBeforeInit);
    // The placement is kept for the bots below.

    // ---- A flat world of 256 steps with one search map ----------------------------------------
    for (const char* line :
         {"aiSettings.setNVehiclesTypes 2", "aiSettings.setMaxNBots 4", "aiSettings.setNBehaviours 4",
          "aiSettings.setNSides 2", "aiSettings.setWorldMapSize 256 256", "AI.init 0"})
        ai.run(line);
    // These rows run in order, as the later ones use numbers given out by the earlier ones. Two
    // values need care: a slope given with the map is in degrees and reads back in radians (45
    // becomes 0.785398), while the slope command stores its number as it is (45 reads back as 45).
    // The scout counts as a vehicle but adds no search type, and the jeep reuses the tank's, hence
    // three vehicles and one type.
    ai.expectCases(kPathRowsDeclared);

    // What no command reads back: the level costs of the tank's search type (the jeep shares
    // them), the spawn points of the search map.
    EXPECT_EQ(levelCosts(), "2/1/0");
    // A list shorter than the number of levels changes just the levels it reaches: with one value,
    // level 0 goes from 2 to 9 and levels 1 and 2 keep 1 and 0.
    ai.run("AI.setLocalLevelCost 1 9");
    EXPECT_EQ(levelCosts(), "9/1/0");
    // Set through the jeep, vehicle 2, and read through the tank, vehicle 1, which proves that the
    // costs belong to the shared search type. The list has four values for three levels: 9, 8 and
    // 7 are stored and the 6 is dropped without a line on any channel.
    ai.run("AI.setLocalLevelCost 2 9/8/7/6");
    EXPECT_EQ(ai.channelText(), "");
    EXPECT_EQ(levelCosts(), "9/8/7");
    // Points are separated by commas and the two coordinates of a point by a slash, the opposite
    // of how the helper prints them.
    ai.run("AI.setMapSpawnPoints 0 100/250,300/40");
    EXPECT_EQ(spawnPoints(), " 100,250 300,40");
    // A second call replaces the list: afterwards there is one point, not three.
    ai.run("AI.setMapSpawnPoints 0 5/5");
    EXPECT_EQ(ai.channelText(), "");
    EXPECT_EQ(spawnPoints(), " 5,5");
    // Kept so that the real service can return to the slot after the recorder is gone; the command
    // rows that follow depend on it.
    qv::ai::IAIPathfinding* const paths = qv::ai::IAIPathfinding::instance;
    // The slot is emptied before the recorder exists. Nothing here assigns the recorder to it, so
    // its construction has to be what makes the command reach it.
    qv::ai::IAIPathfinding::instance = nullptr;
    {
        // The position is read as three numbers, each truncated toward zero.
        PositionRecorder recorder;
        // The first line covers fractions, the second leaves out two numbers, which are taken as
        // 0, and the third has a negative fraction.
        for (const char* line : {"AI.checkStrategicPositionForAll 12.9/0/3.7", "AI.checkStrategicPositionForAll 12",
                                 "AI.checkStrategicPositionForAll -1.5/2/0"})
            EXPECT_EQ(ai.run(line), "1") << line;
        // The negative case tells truncation from rounding down: -1.5 has to become -1, where a
        // floor would give -2.
        EXPECT_EQ(recorder.asked, (std::vector<std::string>{"12 0 3", "12 0 0", "-1 2 0"}));
    }
    // Done after the inner scope has closed, so the recorder's destructor has finished with the
    // slot and cannot undo this assignment.
    qv::ai::IAIPathfinding::instance = paths;

    // The maps made, saved, checked and loaded again: the generation and the loads write lines of
    // their own first, the command's report or success line comes last.
    ai.run("AI.pathfindingDebugLevel 0");
    // The vehicle comes before the colon and its search map after it. The text is shared with the
    // combined row, so a change of wording is made in one place.
    const std::string made = "Local search map for tank:land created";
    // Here the name after the colon is that of the search type, which is why the jeep's row reads
    // "jeep:tank". The closing line break is part of the message and counts in the comparison of
    // endings.
    const std::string typed = "Strategic search map created for tank:tank\n";
    // The rows run from generating to checking to loading, and the order matters: the loads read
    // the files that the generating rows have written.
    const struct {
        const char* line;
        std::string last;
    } generated[] = {
        {"AI.createSearchMaps 1", made},
        {"AI.createSearchTypes 2", "Strategic search map created for jeep:tank\n"},
        {"AI.createMaps 1", "Loading maps for tank\n" + made + "\n" + typed},
        {"AI.createAllSearchMaps", "Local search map land created \n"},
        {"AI.createAllSearchTypes", "Strategic search map created for tank.\n"},
        {"AI.createAllMaps", "Local search map land created \n\nStrategic search map created for tank.\n"},
        {"AI.validateMaps", ""},
        {"AI.loadSearchMaps", "Successfully loaded search maps"},
        {"AI.loadSearchTypes", "Successfully loaded search types"},
        {"AI.loadMaps", "Successfully loaded maps"},
    };
    // Just the end of the output is compared, as the lines before it come from generation and
    // loading and are not fixed here.
    for (const auto& row : generated) {
        EXPECT_EQ(ai.run(row.line), "") << row.line;
        // The channel prefix is part of the expected ending, so even the row with an empty text,
        // "AI.validateMaps", still requires a debug line, one with nothing after the prefix.
        const std::string last = "\nSTREAM_DEBUG: " + row.last;
        const std::string& printed = ai.channelText();
        // The lengths are compared first because the subtraction is unsigned: with output shorter
        // than the expected ending it would wrap to a huge offset and compare would throw instead
        // of failing the check.
        EXPECT_TRUE(printed.size() >= last.size() &&
                    printed.compare(printed.size() - last.size(), last.size(), last) == 0)
            << row.line << "\n"
            << printed;
        // The ending alone would miss a warning printed earlier in the same run, so the whole
        // output is searched.
        EXPECT_EQ(printed.find("STREAM_WARNING"), std::string::npos) << row.line << "\n" << printed;
    }
    EXPECT_EQ(ai.run("AI.checkStrategicPositionForAll 12/0/3"), "1");
    // Generating and loading several times must refill the declared map, not add another one.
    EXPECT_EQ(ai.run("AI.getNSearchMaps"), "1");
    // Off the grid the answer is 0 after the report, and no map is read.
    assertions.clear();
    // On a side of 256 steps the valid coordinates are 0 to 255, so 256 is the first one beyond
    // the far edge, and the -1 below is the first one before the near edge.
    EXPECT_EQ(ai.run("AI.checkStrategicPositionForAll 256/0/3"), "0");
    EXPECT_EQ(ai.run("AI.checkStrategicPositionForAll 3/0/-1"), "0");
    // One report for each refused position, in the order asked. The earlier valid position adds
    // nothing because the list was cleared after it.
    EXPECT_EQ(assertions.expressions(), "pos.isValid()|256 0 3;pos.isValid()|3 0 -1;");
    // The stub's notice goes to standard error and not to a console channel, so it has to be
    // captured separately, and the capture must begin before the command runs.
    testing::internal::CaptureStderr();
    EXPECT_EQ(ai.run("AI.compileAIMeshes"), "");
    EXPECT_EQ(ai.channelText(), "");
    // Reading the text also ends the capture; without this call the output of the rest of the test
    // would stay swallowed.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "STUB: findfirst/findnext stuff {AI/AIPathfinding:2342}.\n");
    EXPECT_EQ(ai.run("AI.getNSearchMaps"), "1");
    // A search map's file gone: the load stops with the service's lines and no success line.
    std::filesystem::remove(folder.kFolder + "landLevel1Map.raw");
    // The answer is empty both for a load that works and for one that fails, so the outcome has to
    // be read from the channel text: some output, but no success line.
    EXPECT_EQ(ai.run("AI.loadMaps"), "");
    EXPECT_NE(ai.channelText(), "");
    EXPECT_EQ(ai.channelText().find("Successfully"), std::string::npos) << ai.channelText();
    // The narrower command reads the same deleted file, so it has to stop as well and not rely on
    // maps loaded earlier.
    EXPECT_EQ(ai.run("AI.loadSearchMaps"), "");
    EXPECT_EQ(ai.channelText().find("Successfully"), std::string::npos) << ai.channelText();

    // ---- Cleared: every number names nothing until entries are added again ----------------------
    assertions.clear();
    // The rows start with "AI.clearMaps" and then declare new entries, so numbering is tested from
    // 0. The refused vehicle "low" asks for level 0 of a map that begins at level 1 and takes no
    // number, which leaves number 0 to "boat", whose smoothing level starts at 1, the level it was
    // declared on.
    ai.expectCases(kPathRowsCleared);
    // Exactly two rows report: the position with z 256, one past the last row of the grid, and the
    // map "even", whose lowest level 2 equals its highest, so the strict comparison 2 < 2 fails.
    EXPECT_EQ(assertions.expressions(),
              "pos.isValid()|12 0 256;minMapLevel < maxMapLevel|MinLevel must be strictly less than MaxLevel;");

    // ---- Stand-in bots and commanders -----------------------------------------------------------
    for (const char* line : {"aiSettings.setBehaviour 0 Idle", "aiSettings.setBehaviour 1 MoveTo",
                             "aiSettings.setBehaviour 2 Avoid", "aiSettings.setBehaviour 3 Fire"})
        ai.run(line);
    // Declared after the console and therefore destroyed before it; the players and the jeep below
    // are used through pointers until the end of the test.
    korrin_test::SoldierWorld world;
    // The numbers 255 down to 252 are the players' own and differ from the bot numbers 0 to 3 used
    // by the commands, so a command that mixed up the two would find nothing.
    korrin_test::BotPlayer aldo{255}, dora{254}, erik{253}, finn{252};
    // Three of the four players get a place in the world. Finn gets none, which is why bot 3
    // answers position 0/0/0 and "NoVehicle".
    world.standIn(aldo, 1, zarn::Pos3(10.0f, 1.0f, 20.0f));
    // Her own height is 1 while the jeep's is 2. The row for bot 1 expects 30/2/40, so the
    // position must come from the vehicle she controls.
    world.standIn(dora, 2, zarn::Pos3(30.0f, 1.0f, 40.0f));
    world.standIn(erik, 1, zarn::Pos3(50.0f, 1.0f, 60.0f));
    // The jeep keeps just a pointer to this template, so the template has to be declared in a
    // scope that lasts as long as the jeep is queried.
    standin::Template jeepKind("Jeep");
    korrin_test::Thing& jeep = world.thing(qv::ai::ITGround, 2, zarn::Pos3(30.0f, 2.0f, 40.0f));
    // The name printed by the vehicle query comes from this template, not from the object itself.
    jeep.mTemplate = &jeepKind;
    dora.control(&jeep);
    // Reads back as "KTMedic". A different kit from "KTScout" is chosen on purpose of the check,
    // since "KTScout" is also the answer for a bot that does not exist.
    aldo.setKit(3);
    const char* const names[] = {"Aldo", "Dora", "Erik", "Finn"};
    korrin_test::BotPlayer* const players[] = {&aldo, &dora, &erik, &finn};
    // The names follow the order in which the bots are added below, so the list of all bots can be
    // checked against its numbers.
    for (int i = 0; i < 4; ++i) players[i]->setName(names[i]);
    // Dereferenced directly, so "AI.init" must have run before this point.
    qv::ai::AIMain& main = *qv::ai::AIConsole::getActiveAIMain();
    // The order of these four calls fixes the bot numbers: Aldo 0, Dora 1, Erik 2, Finn 3. A
    // failure stops the test at once because the rows that follow address bots by these numbers.
    ASSERT_TRUE(main.addBot(&aldo, 1, nullptr, nullptr, nullptr));
    ASSERT_TRUE(main.addBot(&dora, 2, nullptr, nullptr, nullptr));
    ASSERT_TRUE(main.addBot(&erik, 1, nullptr, nullptr, nullptr));
    // The unspawned bot is numbered along with the others but answers 1 to the vitals query, where
    // the spawned bot 0 answers 0.
    ASSERT_TRUE(main.addUnspawnedBot(&finn, 2, nullptr, nullptr));
    // Bot 0 weighs its third behaviour a quarter.
    auto* aldosBot = dynamic_cast<qv::ai::BotMain*>(qv::ai::AIConsole::m_instance->getBotFromId(0));
    // The commands see bots through an interface; the weights are reached through the concrete
    // class, so the cast has to succeed before the next line writes.
    ASSERT_NE(aldosBot, nullptr);
    // Index 2 is "Avoid". With 0.25 set for bot 0 alone, asking for behaviour 2 of bot 0 gives
    // 0.25 and behaviour 0 of bot 2 gives 1, so swapped arguments would be noticed.
    aldosBot->getCurrentBehaviourMods()[2] = 0.25f;
    // The rows also create the commanders and the strategy "Push" on the way, and "Push" has to
    // exist before it is given to side 1, so their order cannot be changed freely.
    ai.expectCases(kPathRowsOnBots);
    // Without a current vehicle, then without a soldier, a player is in no vehicle.
    erik.control(nullptr);
    EXPECT_EQ(ai.run("AI.getBotVehicle 2"), "NoVehicle");
    // Erik is put in the same jeep as Dora, which is enough here because the query looks from the
    // player to the vehicle.
    erik.control(&jeep);
    EXPECT_EQ(ai.run("AI.getBotVehicle 2"), "Jeep");
    // The test does not take the jeep away by a call of its own, yet the answer changes: a player
    // without a soldier counts as being in no vehicle.
    erik.setDefaultVehicle(nullptr);
    EXPECT_EQ(ai.run("AI.getBotVehicle 2"), "NoVehicle");

    // The spawn script gets the placement of side 1 queued before "AI.init", with the bot count
    // before the spawn; the last bot made takes the name drawn for the side.
    zarn::io::Console* const mainConsole = zarn::io::mainConsole;
    // Takes the place of the main console so that the spawn script is noted and not executed; as a
    // result no new bot appears.
    ScriptRecorder scripts;
    // The recorder gets the access of the console it replaces, so the swap does not alter what the
    // spawn command is allowed to do.
    scripts.setAccess(mainConsole->getAccess());
    zarn::io::mainConsole = &scripts;
    // The first call uses up the one placement queued for side 1 and answers 1; the second finds
    // the queue empty and answers 0.
    EXPECT_EQ(ai.run("AI.spawnBot 1"), "1");
    EXPECT_EQ(ai.run("AI.spawnBot 1"), "0");
    // Put back before the recorder goes out of scope, as the global would otherwise point to a
    // destroyed object.
    zarn::io::mainConsole = mainConsole;
    // A single entry shows that the second call ran no script. The 4 is the number of bots, placed
    // between the side and "Medic"; the eighth argument and the result text are empty.
    EXPECT_EQ(scripts.runs, (std::vector<std::vector<std::string>>{
                                {"ai/spawnBot", "A", "1.5/2/-3", "0/0/1", "Assault", "1", "4", "Medic", "", ""}}));
    // Finn is still the last bot, since the script made none, so the new name lands on him
    // although he is on side 2. The drawn name itself is not fixed here, so the check is that the
    // old one is gone.
    EXPECT_NE(finn.getName(), "Finn");
}
