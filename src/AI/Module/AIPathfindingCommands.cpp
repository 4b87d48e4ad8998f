// The script commands of the path-finding set-up ("AI"): the console's front end declares search
// maps, search types and vehicles, their smoothing and level costs, and sizes the A* pool; the
// map settings, the generation pass switches, the AI mesh switch and the debug level go to the
// service's set-up interface while it exists. The list arguments are read in the AI's list text
// forms ("3/2/1/0", "100/250,300/40").
#include <list>
#include <string>
#include <vector>

#include "AI/AIUint.h"
#include "AI/IAIPathfinding.h"
#include "AI/IAIPathfindingSetup.h"
#include "AI/Module/AIConsole.h"
#include "AI/Module/AIConsoleTypes.h"
#include "AI/Module/AIModule.h"
#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleUnsignedTypes.h"

namespace vosk::qv::ai {

// The list is a function-local static, so it is built on the first call. The binding objects below
// are namespace-scope statics that hand it to their constructors during static initialization; a
// plain global list defined in another source file might not be built yet at that point.
AICommandList& aiPathfindingCommands() {
    static AICommandList list;
    return list;
}

namespace {

using zarn::ConsoleMethod;
using zarn::ConsoleProperty;
using Word = const std::string&;

// Dereferences without a null test. A row whose body calls this must therefore carry options whose
// active predicate is hasFrontEnd, as kFrontEnd does; addSearchType and addSearchMap name the
// predicate themselves because they also set minArgs.
AIConsole& frontEnd() { return *AIConsole::m_instance; }
bool hasFrontEnd() { return AIConsole::m_instance != nullptr; }
// The same contract as frontEnd(), for the set-up interface: rows that reach it use kSetup, whose
// predicate tests this very pointer.
IAIPathfindingSetup& pathfindingSetup() { return *IAIPathfindingSetup::instance; }
bool hasPathfindingSetup() { return IAIPathfindingSetup::instance != nullptr; }
// The arguments the call left out.
int argumentsGiven() { return zarn::ConsoleBindingBase::callArgCount(); }

zarn::SetConsoleClassDefaults sPathfindingDefaults("aI", zarn::c_fullAccess);
// The options are compile-time constants but hold the address of the predicate, not its answer.
// The instance pointers can change while the program runs, so the question has to be asked at run
// time and cannot be settled here.
constexpr zarn::ConsoleBindingOptions kFrontEnd{.active = &hasFrontEnd, .objectName = "aI"};
bool hasPathQueries() { return IAIPathfinding::instance != nullptr; }
// Path queries go to IAIPathfinding and not to the set-up interface. The two have separate
// instance pointers, so testing one says nothing about the other.
constexpr zarn::ConsoleBindingOptions kPathQueryRows{.active = &hasPathQueries, .objectName = "aI"};
constexpr zarn::ConsoleBindingOptions kSetup{.active = &hasPathfindingSetup, .objectName = "aI"};

// Makes one bool property from a getter and a setter name. The names are pasted after
// pathfindingSetup(), so they must be members of IAIPathfindingSetup, and the row needs kSetup
// because that call dereferences the instance. The closing semicolon comes from the place of use.
#define AI_PASS_SWITCH(variable, command, getter, setter)                             \
    ConsoleProperty<bool> variable(                                                   \
        aiPathfindingCommands(), command, [] { return pathfindingSetup().getter(); }, \
        [](bool on) { pathfindingSetup().setter(on); }, kSetup)
// Makes two rows, a setter taking a map number and a float, and a getter taking the map number.
// The first row ends in its own semicolon and the second leaves it to the place of use, so an
// invocation reads as one statement but declares two objects.
#define AI_MAP_SETTING(setVariable, getVariable, setCommand, getCommand, setter, getter)       \
    ConsoleMethod<void(AIUint, float)> setVariable(                                            \
        aiPathfindingCommands(), setCommand,                                                   \
        [](AIUint map, float value) { pathfindingSetup().setter(map.value, value); }, kSetup); \
    ConsoleMethod<float(AIUint)> getVariable(                                                  \
        aiPathfindingCommands(), getCommand, [](AIUint map) { return pathfindingSetup().getter(map.value); }, kSetup)

ConsoleProperty<int> sNumAStarResources(
    aiPathfindingCommands(), "numAStarResources", [] { return frontEnd().getNAStarResources(); },
    [](int count) { frontEnd().setNAStarResources(unsigned(count)); }, kFrontEnd);
ConsoleMethod<int()> sGetNSearchMaps(
    aiPathfindingCommands(), "getNSearchMaps", [] { return frontEnd().getNSearchMaps(); }, kFrontEnd);
ConsoleMethod<int()> sGetNSearchTypes(
    aiPathfindingCommands(), "getNSearchTypes", [] { return frontEnd().getNSearchTypes(); }, kFrontEnd);
ConsoleMethod<int()> sGetNVehicles(
    aiPathfindingCommands(), "getNVehicles", [] { return frontEnd().getNVehicles(); }, kFrontEnd);
// Calls the query instance directly, without a helper that tests it, so it depends on
// kPathQueryRows; with kSetup the pointer could be null here.
ConsoleMethod<bool(const MapPos&)> sCheckStrategicPositionForAll(
    aiPathfindingCommands(), "checkStrategicPositionForAll",
    [](const MapPos& pos) { return IAIPathfinding::instance->checkStrategicPositionForAll(pos); }, kPathQueryRows);
AI_PASS_SWITCH(sAIMeshRendering, "aiMeshRendering", getAIMeshRendering, setAIMeshRendering);
AI_PASS_SWITCH(sMapLandscapeRendering, "mapLandscapeRendering", getLandscapeRendering, setLandscapeRendering);
AI_PASS_SWITCH(sMapFloodingRendering, "mapFloodingRendering", getFloodingRendering, setFloodingRendering);
AI_PASS_SWITCH(sMapObjectsRendering, "mapObjectsRendering", getObjectsRendering, setObjectsRendering);
AI_PASS_SWITCH(sMapTriRemovalRendering, "mapTriRemovalRendering", getTriRemovalRendering, setTriRemovalRendering);
AI_PASS_SWITCH(sMapObjectLocalRendering, "mapObjectLocalRendering", getObjectLocalRendering, setObjectLocalRendering);
AI_MAP_SETTING(sSetSearchMapMaxSlope, sGetSearchMapMaxSlope, "setSearchMapMaxSlope", "getSearchMapMaxSlope",
               setSearchMapMaxSlope, getSearchMapMaxSlope);
AI_MAP_SETTING(sSetWaterDepth, sGetWaterDepth, "setWaterDepth", "getWaterDepth", setWaterDepth, getWaterDepth);
AI_MAP_SETTING(sSetBrush, sGetBrush, "setBrush", "getBrush", setBrush, getBrush);
ConsoleMethod<void()> sCompileAIMeshes(
    aiPathfindingCommands(), "compileAIMeshes", [] { pathfindingSetup().compileAIMeshes(); }, kSetup);
// AIUint is the console's form of the number. The getter wraps the service's value in it and the
// setter unwraps it, so the service itself deals in the plain value.
ConsoleProperty<AIUint> sPathfindingDebugLevel(
    aiPathfindingCommands(), "pathfindingDebugLevel", [] { return AIUint{pathfindingSetup().getDebugLevel()}; },
    [](AIUint level) { pathfindingSetup().setDebugLevel(level.value); }, kSetup);
// The id is read as an int and converted to unsigned for the front end, as in the two rows below.
// A negative id is not stopped here: -1 arrives as 4294967295, and refusing it is up to the front
// end.
ConsoleMethod<std::string(int)> sGetVehicleName(
    aiPathfindingCommands(), "getVehicleName", [](int id) { return frontEnd().getVehicleName(unsigned(id)); },
    kFrontEnd);
ConsoleMethod<std::string(int)> sGetVehicleLocalMapName(
    aiPathfindingCommands(), "getVehicleLocalMapName",
    [](int id) { return frontEnd().getVehicleLocalMapName(unsigned(id)); }, kFrontEnd);
ConsoleMethod<std::string(int)> sGetVehicleStrategicMapName(
    aiPathfindingCommands(), "getVehicleStrategicMapName",
    [](int id) { return frontEnd().getVehicleStrategicMapName(unsigned(id)); }, kFrontEnd);
// A missing map or level is 4294967295: a name alone declares a vehicle without maps.
ConsoleMethod<bool(Word, int, int)> sAddSearchType(aiPathfindingCommands(), "addSearchType",
                                                   [](Word name, int map, int level) {
                                                       // The count decides, not the values, since a given 0
                                                       // must stay distinct from an argument left out. The
                                                       // name counts as the first argument: with a name and
                                                       // map 3, given is 2, so map 3 is passed on and the
                                                       // level becomes 4294967295.
                                                       const int given = argumentsGiven();
                                                       return frontEnd().addSearchType(
                                                           name, given >= 2 ? unsigned(map) : 0xFFFFFFFFu,
                                                           given >= 3 ? unsigned(level) : 0xFFFFFFFFu);
                                                   },
                                                   {.minArgs = 1, .active = &hasFrontEnd, .objectName = "aI"});
// The lowest level is 0 and the highest 2 unless given.
ConsoleMethod<void(Word, bool, float, float, float, float, float, bool, int, int)> sAddSearchMap(
    aiPathfindingCommands(), "addSearchMap",
    [](Word name, bool waterMap, float waterDepth, float maxSlope, float brush, float clip0, float clip1,
       bool obstacles, int minLevel, int maxLevel) {
        // The two levels are the ninth and tenth arguments, and minArgs makes the eight before
        // them compulsory. Eight arguments give levels 0 to 2; a ninth of 1 gives 1 to 2. Adding a
        // parameter before them means shifting both counts and minArgs together.
        const int given = argumentsGiven();
        frontEnd().addSearchMap(name, waterMap, waterDepth, maxSlope, brush, clip0, clip1, obstacles,
                                given >= 9 ? unsigned(minLevel) : 0u, given >= 10 ? unsigned(maxLevel) : 2u);
    },
    {.minArgs = 8, .active = &hasFrontEnd, .objectName = "aI"});
ConsoleMethod<void()> sClearMaps(
    aiPathfindingCommands(), "clearMaps", [] { frontEnd().clearMaps(); }, kFrontEnd);
// For commands without arguments. The body drops whatever the front end's method returns, so the
// row has a void signature.
#define AI_MAP_FILES(variable, command, call) \
    ConsoleMethod<void()> variable(           \
        aiPathfindingCommands(), command, [] { frontEnd().call(); }, kFrontEnd)
// The same for one vehicle. The id is read as zarn::UnsignedInt, unlike the int of the name
// queries above, and converted explicitly for the front end.
#define AI_VEHICLE_MAP_FILES(variable, command, call) \
    ConsoleMethod<void(zarn::UnsignedInt)> variable(  \
        aiPathfindingCommands(), command, [](zarn::UnsignedInt id) { frontEnd().call(unsigned(id)); }, kFrontEnd)
// Order matters between these commands: AIPathfinding loads the saved local maps before it
// generates strategic ones, so search maps have to be created before search types. Its
// createAllMaps and createMaps run both steps in that order.
AI_MAP_FILES(sCreateAllMaps, "createAllMaps", createAllMaps);
AI_MAP_FILES(sCreateAllSearchMaps, "createAllSearchMaps", createAllSearchMaps);
AI_MAP_FILES(sCreateAllSearchTypes, "createAllSearchTypes", createAllSearchTypes);
AI_VEHICLE_MAP_FILES(sCreateMaps, "createMaps", createMaps);
AI_VEHICLE_MAP_FILES(sCreateSearchMaps, "createSearchMaps", createSearchMaps);
AI_VEHICLE_MAP_FILES(sCreateSearchTypes, "createSearchTypes", createSearchTypes);
AI_MAP_FILES(sValidateMaps, "validateMaps", validateMaps);
AI_MAP_FILES(sLoadMaps, "loadMaps", loadMaps);
AI_MAP_FILES(sLoadSearchMaps, "loadSearchMaps", loadSearchMaps);
AI_MAP_FILES(sLoadSearchTypes, "loadSearchTypes", loadSearchTypes);

ConsoleMethod<void(zarn::UnsignedInt, zarn::UnsignedInt)> sSetSmoothing(
    aiPathfindingCommands(), "setSmoothing",
    [](zarn::UnsignedInt id, zarn::UnsignedInt value) { frontEnd().setSmoothing(unsigned(id), unsigned(value)); },
    kFrontEnd);
// The result is wrapped in zarn::UnsignedInt again so that the value is written in the same
// console type in which setSmoothing reads it.
ConsoleMethod<zarn::UnsignedInt(zarn::UnsignedInt)> sGetSmoothing(
    aiPathfindingCommands(), "getSmoothing",
    [](zarn::UnsignedInt id) { return zarn::UnsignedInt(frontEnd().getSmoothing(unsigned(id))); }, kFrontEnd);
ConsoleMethod<void(zarn::UnsignedInt, zarn::UnsignedInt)> sSetSmoothingLevel(
    aiPathfindingCommands(), "setSmoothingLevel",
    [](zarn::UnsignedInt id, zarn::UnsignedInt level) { frontEnd().setSmoothingLevel(unsigned(id), unsigned(level)); },
    kFrontEnd);
ConsoleMethod<zarn::UnsignedInt(zarn::UnsignedInt)> sGetSmoothingLevel(
    aiPathfindingCommands(), "getSmoothingLevel",
    [](zarn::UnsignedInt id) { return zarn::UnsignedInt(frontEnd().getSmoothingLevel(unsigned(id))); }, kFrontEnd);
// The costs arrive as one list argument, not as separate ones: "3/2/1/0" is a vector of the four
// values 3, 2, 1 and 0. Its length is not checked here.
ConsoleMethod<void(zarn::UnsignedInt, const std::vector<unsigned>&)> sSetLocalLevelCost(
    aiPathfindingCommands(), "setLocalLevelCost",
    [](zarn::UnsignedInt id, const std::vector<unsigned>& costs) { frontEnd().setLocalLevelCost(unsigned(id), costs); },
    kFrontEnd);
// In this list the comma parts the points and the slash parts the coordinates: "100/250,300/40" is
// the two points (100, 250) and (300, 40). The map number is an int converted to unsigned.
ConsoleMethod<void(int, const std::list<zarn::Vec2>&)> sSetMapSpawnPoints(
    aiPathfindingCommands(), "setMapSpawnPoints",
    [](int map, const std::list<zarn::Vec2>& points) { frontEnd().setMapSpawnPoints(unsigned(map), points); },
    kFrontEnd);

#undef AI_MAP_FILES
#undef AI_VEHICLE_MAP_FILES
#undef AI_PASS_SWITCH
#undef AI_MAP_SETTING

}  // namespace

}  // namespace vosk::qv::ai
