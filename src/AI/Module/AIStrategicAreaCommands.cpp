// The level scripts' vocabulary of strategic areas ("AIStrategicArea"): the manager's own commands
// act while it exists, those that edit the active area while one is active, and the unit lists
// and the saving go through the AI console. The manager itself is made here, before main, and
// lasts the whole run; the AI's shutdown only empties it.
#include <cmath>
#include <string>

#include "AI/Module/AIConsole.h"
#include "AI/Module/AIModule.h"
#include "AI/Module/AIConsoleTypes.h"
#include "AIStrategicEntity/AIStrategicObjectManager.h"
#include "Engine/Core/Debug.h"
#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleStreamed.h"

namespace vosk::qv::ai {

namespace {

using zarn::ConsoleMethod;
using zarn::ConsoleProperty;
using zarn::Pos2;
using Type = AIStrategicObject::StrategicObjectType;
using Status = StatusMap::Status;

// The commands below never name this object: they reach the manager through getInstance(), so they
// act on whatever instance that returns, and on none once it returns null.
AIStrategicObjectManager sStrategicObjects;

// Dereferences without a check, so it may be called only where hasAreas() holds. The bindings see
// to that through their `active` condition; a new command that calls this needs such a condition
// too.
AIStrategicObjectManager& areas() { return *AIStrategicObjectManager::getInstance(); }
bool hasAreas() { return AIStrategicObjectManager::getInstance() != nullptr; }
// The order of the two tests matters: areas() is reached only after the manager is known to exist,
// so the question may be asked at any time, even with no manager.
bool hasActiveArea() { return hasAreas() && areas().getActiveArea() != nullptr; }
bool hasAreaConsole() { return AIConsole::m_instance != nullptr; }
// Needs both a manager and an active area, and checks neither. Commands that call it are bound
// with kArea, whose condition covers both.
AIStrategicArea& area() { return *areas().getActiveArea(); }

// The areas keep their per-side values for sides 1 and 2 only; any other side is refused with the
// text of the AI's other side refusals.
bool isAreaSide(int side) {
    // Side 0 or 3, for example, prints the warning and yields false. The callers then leave the
    // area untouched and answer with a neutral value: Unknown, false or zero.
    if (side == 1 || side == 2) return true;
    zarn::streamWarning() << "Error: Side is invalid: " << side;
    return false;
}

// Objects at namespace scope are constructed in the order of their definition within a file, so
// these class defaults are set up ahead of the bindings that follow. Keep it above them.
zarn::SetConsoleClassDefaults sAreaDefaults("AIStrategicArea", zarn::c_fullAccess);
// The options hold the address of the condition and not its result, so it can be asked again
// later, when the manager or the active area has come or gone.
constexpr zarn::ConsoleBindingOptions kService{.active = &hasAreas};
constexpr zarn::ConsoleBindingOptions kNamed{.active = &hasAreas, .scriptSafeText = true};
// The guard that makes area() usable. A command that edits the active area must carry this one;
// kService would let it through with no area active and a null pointer would be dereferenced.
constexpr zarn::ConsoleBindingOptions kArea{.active = &hasActiveArea};
// Asks only for the AI console, since its commands call through AIConsole::m_instance. It says
// nothing of an active area, so those commands may be reached without one.
constexpr zarn::ConsoleBindingOptions kConsoleArea{.active = &hasAreaConsole};

// Four of the five parameters are required, so a script may leave out the last, the category. The
// options are written out here because kNamed has no minimum count of arguments.
ConsoleMethod<bool(const std::string&, Pos2, Pos2, float, const std::string&)> sAreaCreate(
    aiStrategicAreaCommands(), "create",
    [](const std::string& name, Pos2 corner, Pos2 position, float temperature, const std::string& category) {
        return areas().create(name, corner, position, temperature, category);
    },
    {.minArgs = 4, .active = &hasAreas, .scriptSafeText = true});
ConsoleMethod<bool(const std::string&)> sAreaSetActive(
    aiStrategicAreaCommands(), "setActive", [](const std::string& name) { return areas().setActive(name); }, kService);
ConsoleMethod<std::string()> sAreaGetActive(
    aiStrategicAreaCommands(), "getActive", [] { return areas().getActive(); }, kArea);
ConsoleMethod<bool(const std::string&)> sAreaAddNeighbour(
    aiStrategicAreaCommands(), "addNeighbour", [](const std::string& name) { return areas().addNeighbour(name); },
    kArea);
// Unlike addNeighbour, this runs under the manager's guard alone. It can thus be called with no
// active area, and that case is left to the manager; the same goes for removeAllNeighbours and the
// object type flags.
ConsoleMethod<std::string()> sAreaGetNeighbours(
    aiStrategicAreaCommands(), "getNeighbours", [] { return areas().getNeighbours(); }, kService);
// The quoted string is the name by which scripts reach the property, so its spelling has to stay
// as it is or scripts that use it stop working. The value belongs to the manager, not to one area.
ConsoleProperty<bool> sAreaDrawVeahicleSearchRadi(
    aiStrategicAreaCommands(), "drawVeahicleSearchRadi", [] { return areas().getDrawVeahicleSearchRadi(); },
    [](bool draw) { areas().setDrawVeahicleSearchRadi(draw); }, kService);
ConsoleMethod<void()> sAreaRemoveAllNeighbours(
    aiStrategicAreaCommands(), "removeAllNeighbours", [] { areas().removeAllNeighbours(); }, kService);
ConsoleMethod<bool(Pos2)> sAreaSetPosition(
    aiStrategicAreaCommands(), "setPosition", [](Pos2 position) { return area().setPosition(position); }, kArea);
ConsoleMethod<Pos2()> sAreaGetPosition(
    aiStrategicAreaCommands(), "getPosition", [] { return areas().getPosition(); }, kArea);
ConsoleMethod<bool(Pos2)> sAreaSetTopLeftCorner(
    aiStrategicAreaCommands(), "setTopLeftCorner", [](Pos2 corner) { return area().setTopLeftCorner(corner); }, kArea);
ConsoleMethod<Pos2()> sAreaGetTopLeftCorner(
    aiStrategicAreaCommands(), "getTopLeftCorner", [] { return area().getTopLeftCorner(); }, kArea);
ConsoleMethod<std::string()> sAreaList(
    aiStrategicAreaCommands(), "list", [] { return areas().list(); }, kService);
ConsoleMethod<int(Type)> sAreaAddObjectTypeFlag(
    aiStrategicAreaCommands(), "addObjectTypeFlag", [](Type type) { return areas().addObjectTypeFlag(type); },
    kService);
// Takes the flags as one whole number, where addObjectTypeFlag and removeObjectTypeFlag take a
// single type.
ConsoleMethod<int(int)> sAreaSetObjectTypeFlags(
    aiStrategicAreaCommands(), "setObjectTypeFlags", [](int flags) { return areas().setObjectTypeFlags(flags); },
    kService);
ConsoleMethod<int()> sAreaGetObjectTypeFlags(
    aiStrategicAreaCommands(), "getObjectTypeFlags", [] { return areas().getObjectTypeFlags(); }, kService);
ConsoleMethod<int(Type)> sAreaRemoveObjectTypeFlag(
    aiStrategicAreaCommands(), "removeObjectTypeFlag", [](Type type) { return areas().removeObjectTypeFlag(type); },
    kService);
ConsoleMethod<Status(int, Status)> sAreaSetStatus(
    aiStrategicAreaCommands(), "setStatus",
    [](int side, Status status) {
        // A refused side returns before the area is touched. Otherwise the answer is the status
        // passed in, not one read back, so setStatus(1, x) gives x, while setStatus(3, x) warns
        // and gives Unknown.
        if (!isAreaSide(side)) return StatusMap::Unknown;
        area().setStatus(side, status);
        return status;
    },
    kArea);
ConsoleProperty<int> sAreaCategory(
    aiStrategicAreaCommands(), "category", [] { return area().getCategory(); }, [](int c) { area().setCategory(c); },
    kArea);
ConsoleProperty<float> sAreaVehicleSearchRadius(
    aiStrategicAreaCommands(), "vehicleSearchRadius", [] { return area().getVehicleSearchRadius(); },
    [](float radius) { area().setVehicleSearchRadius(radius); }, kArea);
ConsoleMethod<void(int, bool)> sAreaSetTakeable(
    aiStrategicAreaCommands(), "setTakeable",
    [](int side, bool takeable) {
        if (isAreaSide(side)) area().setTakeable(side, takeable);
    },
    kArea);
// False has two meanings here: the side cannot take the area, or the side was refused. Only the
// warning printed by isAreaSide() tells them apart.
ConsoleMethod<bool(int)> sAreaIsTakeable(
    aiStrategicAreaCommands(), "isTakeable", [](int side) { return isAreaSide(side) && area().isTakeable(side); },
    kArea);
ConsoleMethod<void()> sAreaRemoveAllObjectTypeFlags(
    aiStrategicAreaCommands(), "removeAllObjectTypeFlags", [] { areas().removeAllObjectTypeFlags(); }, kService);
ConsoleMethod<std::string()> sAreaGetObjectTypeFlagMapping(
    aiStrategicAreaCommands(), "getObjectTypeFlagMapping",
    [] { return AIStrategicObjectManager::getObjectTypeFlagMapping(); }, kService);
ConsoleMethod<float()> sAreaGetBasicTemperature(
    aiStrategicAreaCommands(), "getBasicTemperature", [] { return area().getBasicTemperature(); }, kArea);
ConsoleMethod<void(float)> sAreaSetBasicTemperature(
    aiStrategicAreaCommands(), "setBasicTemperature", [](float t) { area().setBasicTemperature(t); }, kArea);
ConsoleMethod<bool()> sAreaSaveAll(
    aiStrategicAreaCommands(), "saveAll", [] { return AIConsole::m_instance->saveAll(); }, kConsoleArea);
ConsoleMethod<bool(const std::string&, Pos2)> sAreaSetOrderPosition(
    aiStrategicAreaCommands(), "setOrderPosition",
    [](const std::string& vehicle, Pos2 position) { return areas().setOrderPosition(vehicle, position); }, kService);
ConsoleMethod<std::string()> sAreaListOrderPositions(
    aiStrategicAreaCommands(), "listOrderPositions", [] { return areas().listOrderPositions(); }, kService);
// The side is handed on as given, without isAreaSide(), so values other than 1 and 2 reach the
// area as well.
ConsoleMethod<void(int)> sAreaSetSide(
    aiStrategicAreaCommands(), "setSide", [](int side) { area().setSide(side); }, kArea);
ConsoleMethod<int()> sAreaGetSide(
    aiStrategicAreaCommands(), "getSide", [] { return area().getSide(); }, kArea);
ConsoleMethod<bool(bool)> sAreaEnableDebug(
    aiStrategicAreaCommands(), "enableDebug", [](bool on) { return areas().enableDebug(on); }, kService);
ConsoleMethod<void(const std::string&)> sAreaAddAllowedUnit(
    aiStrategicAreaCommands(), "addAllowedUnit",
    [](const std::string& name) { AIConsole::m_instance->addAllowedUnit(name); }, kConsoleArea);
ConsoleMethod<void(const std::string&)> sAreaAddExpelledUnit(
    aiStrategicAreaCommands(), "addExpelledUnit",
    [](const std::string& name) { AIConsole::m_instance->addExpelledUnit(name); }, kConsoleArea);
// A static function of AIConsole, called without m_instance; hence the guard asks for an active
// area and not for the console, unlike the other unit lists.
ConsoleMethod<void(const std::string&)> sAreaAddAllowedVehicleGroup(
    aiStrategicAreaCommands(), "addAllowedVehicleGroup",
    [](const std::string& group) { AIConsole::addAllowedVehicleGroup(group); }, kArea);
ConsoleMethod<void(const std::string&)> sAreaAddLandingZoneUnit(
    aiStrategicAreaCommands(), "addLandingZoneUnit",
    [](const std::string& name) { AIConsole::m_instance->addLandingZoneUnit(name); }, kConsoleArea);
ConsoleMethod<void(const std::string&)> sAreaAttachLandingZone(
    aiStrategicAreaCommands(), "attachLandingZone", [](const std::string& name) { area().attachLandingZone(name); },
    kArea);
ConsoleMethod<std::string()> sAreaListLandingZones(
    aiStrategicAreaCommands(), "listLandingZones", [] { return area().listLandingZones(); }, kArea);
// The side is tested before the area is read, so a refused side yields 0.0 plus a warning. A
// script cannot tell that zero from a real temperature of 0.
ConsoleMethod<float(int)> sAreaGetTemperature(
    aiStrategicAreaCommands(), "getTemperature",
    [](int side) { return isAreaSide(side) ? area().getTemperature(side) : 0.0f; }, kArea);
ConsoleMethod<Status(int)> sAreaGetStatus(
    aiStrategicAreaCommands(), "getStatus",
    [](int side) { return isAreaSide(side) ? area().getStatus(side) : StatusMap::Unknown; }, kArea);
// The four unit counts of a side.
template <int (AIStrategicObject::*Count)(int) const>
int countOf(int side) {
    // The counting method is a template argument, so each use becomes an ordinary function of type
    // int(int) whose address fits ConsoleMethod<int(int)>. Side 2 calls the method on the active
    // area; side 5 warns and counts 0.
    return isAreaSide(side) ? (area().*Count)(side) : 0;
}
ConsoleMethod<int(int)> sAreaGetNumberOfPresentUnits(aiStrategicAreaCommands(), "getNumberOfPresentUnits",
                                                     &countOf<&AIStrategicObject::getNumberOfPresentUnits>, kArea);
ConsoleMethod<int(int)> sAreaGetNumberOfAvailableAttackers(aiStrategicAreaCommands(), "getNumberOfAvailableAttackers",
                                                           &countOf<&AIStrategicObject::getNumberOfAvailableAttackers>,
                                                           kArea);
ConsoleMethod<int(int)> sAreaGetNumberOfAvailableDefenders(aiStrategicAreaCommands(), "getNumberOfAvailableDefenders",
                                                           &countOf<&AIStrategicObject::getNumberOfAvailableDefenders>,
                                                           kArea);
ConsoleMethod<int(int)> sAreaGetNumberOfAssignedUnits(aiStrategicAreaCommands(), "getNumberOfAssignedUnits",
                                                      &countOf<&AIStrategicObject::getNumberOfAssignedUnits>, kArea);
// Categories are kept by the manager, so names and numbers can be converted, and new categories
// made, before any area is active. The category property of an area deals in the same plain int.
ConsoleMethod<std::string(int)> sAreaGetCategoryName(
    aiStrategicAreaCommands(), "getCategoryName", [](int c) { return areas().getCategoryName(c); }, kService);
ConsoleMethod<int(const std::string&)> sAreaGetCategoryFromName(
    aiStrategicAreaCommands(), "getCategoryFromName",
    [](const std::string& name) { return areas().getCategoryFromName(name); }, kService);
ConsoleMethod<void(const std::string&)> sAreaCreateNewCategory(
    aiStrategicAreaCommands(), "createNewCategory", [](const std::string& name) { areas().createNewCategory(name); },
    kNamed);
// Set on the active area alone, in contrast to drawVeahicleSearchRadi, which the manager holds.
ConsoleProperty<bool> sAreaShowNeighbours(
    aiStrategicAreaCommands(), "showNeighbours", [] { return area().getShowNeighbours(); },
    [](bool show) { area().setShowNeighbours(show); }, kArea);

}  // namespace

}  // namespace vosk::qv::ai
