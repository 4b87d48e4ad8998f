// The script that rebuilds the level's strategic areas, and the active area's unit lists by name.
#include <cmath>
#include <set>
#include <sstream>
#include <string>

#include "AI/IAIPathfinding.h"
#include "AI/IAISettings.h"
#include "AI/Module/AIConsole.h"
#include "AIStrategicEntity/AILandingZone.h"
#include "AIStrategicEntity/AIStrategicObjectManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/FileReplace.h"
#include "Engine/Io/PathCheck.h"
#include "RERiruVodOrez/IGame.h"

namespace vosk::qv::ai {

namespace {

constexpr const char* kAreaScriptPath = "AI/AIConsole";

// A float as a text stream writes a double by default (six significant digits).
std::string numberText(float value) {
    std::ostringstream out;
    out << double(value);
    return out.str();
}
std::string pointText(const zarn::Pos2& p) { return numberText(p.x) + "/" + numberText(p.y); }
// The value a script reads back from the written text.
float readBack(float value) { return std::strtof(numberText(value).c_str(), nullptr); }

// The radius the script's create line gives the area: the distance between the written corner
// and position.
float writtenRadius(const AIStrategicArea& area) {
    const zarn::Pos2 corner = area.getTopLeftCorner(), position = area.getPosition(1);
    const float dx = readBack(position.x) - readBack(corner.x), dy = readBack(position.y) - readBack(corner.y);
    return std::sqrt(dx * dx + dy * dy);
}

// The vehicle type's index, or -1 after the report of an unknown name.
int knownVehicle(const std::string& name) {
    const int type = IAISettings::instance != nullptr ? IAISettings::instance->getVehicle(name) : -1;
    if (type == -1)
        zarn::Debug::constdebug(zarn::DTAssert, kAreaScriptPath, __LINE__, "vId != -1") << name << " is unknown.";
    return type;
}
// The area masks hold types and groups 0 to 31. The script names each bit by its type or group,
// so a number beyond, or a type in none of the settings' groups, is left out of them with a
// warning: its bit would stand for another type, or for none, when the script is read back.
bool inMasks(int n, int count, const char* what, const std::string& name) {
    if (n >= 0 && n < 32 && n < count) return true;
    zarn::streamWarning() << "Error: " << what << " " << name << " is not one of the 32 an area's lists hold";
    return false;
}
int vehicleTypes() { return IAISettings::instance != nullptr ? IAISettings::instance->getNVehiclesTypes() : -1; }
int vehicleGroups() { return IAISettings::instance != nullptr ? IAISettings::instance->getNumberOfVehicleGroups() : 0; }

AIStrategicArea* activeArea() {
    AIStrategicObjectManager* manager = AIStrategicObjectManager::getInstance();
    return manager != nullptr ? manager->getActiveArea() : nullptr;
}

// A zone attached to several areas is created once, where the first area holding it is written, and
// attached in each area's block: a second create line would report the name as taken and leave a
// zone of its own behind.
void writeArea(const AIStrategicArea& area, const AIStrategicObjectManager& manager, std::string& creation,
               std::string& zones, std::set<const AILandingZone*>& created, std::string& settings) {
    const IAISettings* ai = IAISettings::instance;
    const int groups = ai != nullptr ? ai->getNumberOfVehicleGroups() : 0;
    const int types = ai != nullptr ? ai->getNVehiclesTypes() : -1;
    const std::string& name = area.getName();

    creation += "aiStrategicArea.create " + name + " " + pointText(area.getTopLeftCorner()) + " " +
                pointText(area.getPosition(1)) + " " + numberText(area.getBasicTemperature());
    const int category = area.getCategory();
    if (manager.getNumberOfCategories() > 0 && category >= 0 && category < manager.getNumberOfCategories())
        creation += " " + manager.getCategoryName(category);
    creation += "\n\n";

    for (const AILandingZone* zone : area.getLandingZones()) {
        if (!created.insert(zone).second) continue;
        std::ostringstream beach;
        beach << zone->getBeachDirection();
        zones += "AILandingZone.createLandingZone " + zone->getName() + " " + pointText(zone->getMinCorner()) + " " +
                 pointText(zone->getMaxCorner()) + " " + beach.str() + "\n\n";
    }

    settings += "aiStrategicArea.setActive " + name + "\n";
    if (area.getAllowedVehicleGroups() != -1)
        for (int g = 0; g < groups && g < 32; ++g)
            if (area.isAllowedVehicleGroup(g))
                settings += "AIStrategicArea.addAllowedVehicleGroup " + ai->getVehicleGroupName(g) + "\n";
    if (area.getExpelledVehicleTypes() != 0)
        for (int t = 0; t < types && t < 32; ++t)
            if (area.isExpelledUnit(t)) settings += "AIStrategicArea.addExpelledUnit " + ai->getVehicle(t) + "\n";
    for (int t = 0; t < types && t < 32; ++t)
        if (area.isLandingZoneUser(t)) settings += "AIStrategicArea.addLandingZoneUnit " + ai->getVehicle(t) + "\n";
    for (const AILandingZone* zone : area.getLandingZones())
        settings += "AIStrategicArea.attachLandingZone " + zone->getName() + "\n";
    if (!area.getLandingZones().empty() && types <= 0) settings += "AIStrategicArea.addLandingZoneUnit LandingCraft\n";
    for (const AIStrategicObject* neighbour : area.getNeighbours())
        if (neighbour->getType() == 0)
            settings +=
                "AIStrategicArea.addNeighbour " + static_cast<const AIStrategicArea*>(neighbour)->getName() + "\n";
    for (int f = 1; f <= 20; ++f)
        if (area.hasObjectTypeFlag(AIStrategicObject::StrategicObjectType(f))) {
            std::ostringstream flag;
            flag << AIStrategicObject::StrategicObjectType(f);
            settings += "aiStrategicArea.addObjectTypeFlag " + flag.str() + "\n";
        }
    if (const IAIPathfinding* paths = IAIPathfinding::getInstance())
        for (int j = 0; j < paths->getNSearchMaps() && j < paths->getNVehicles(); ++j)
            if (paths->isVehicleUsed(j))
                settings += "AIStrategicArea.setOrderPosition " + paths->getVehicleName(j) + " " +
                            pointText(area.getOrderPos(j, 1)) + "\n";
    settings += "aiStrategicArea.setSide " + std::to_string(area.getSide()) + "\n";
    // The radius when it reads back more than 0.25 from the one the create line gives.
    const float radius = area.getVehicleSearchRadius(), given = writtenRadius(area);
    if (std::fabs(readBack(radius) - given) > 0.25f && numberText(radius) != numberText(given))
        settings += "aiStrategicArea.vehicleSearchRadius " + numberText(radius) + "\n";
    if (!area.isTakeable(1)) settings += "aiStrategicArea.setTakeable 1 0\n";
    if (!area.isTakeable(2)) settings += "aiStrategicArea.setTakeable 2 0\n";
    settings += "\n";
}

}  // namespace

std::string AIConsole::strategicAreasScript() {
    const IAISettings* ai = IAISettings::instance;
    const int groups = ai != nullptr ? ai->getNumberOfVehicleGroups() : 0;
    const int types = ai != nullptr ? ai->getNVehiclesTypes() : -1;
    const AIStrategicObjectManager* manager = AIStrategicObjectManager::getInstance();
    std::string groupLines, typeLines, categoryLines;
    if (groups > 0) {
        groupLines = "rem *** Create vehicle groups ***\n\n";
        for (int g = 0; g < groups; ++g)
            groupLines += "aiSettings.createVehicleGroup " + ai->getVehicleGroupName(g) + "\n";
        groupLines += "\n";
        typeLines = "rem * add vehicles to the groups *\n\n";
        for (int t = 0; t < types; ++t) {
            const int g = ai->getVehicleGroup(t);
            if (g >= 0 && g < groups)
                typeLines += "aiSettings.addVehicleToVehicleGroup " + std::to_string(t) + " " +
                             ai->getVehicleGroupName(g) + "\n";
        }
        typeLines += "\n\n";
    }
    // The categories whenever there are any: the area lines name them.
    const int categories = manager != nullptr ? manager->getNumberOfCategories() : 0;
    if (categories > 0) {
        categoryLines = "rem *** Create categories ***\n\n";
        for (int c = 0; c < categories; ++c)
            categoryLines += "aiStrategicArea.createNewCategory " + manager->getCategoryName(c) + "\n";
        categoryLines += "\n";
    }
    std::string creation = "rem *** Create strategic areas ***\n", zones, settings;
    std::set<const AILandingZone*> created;
    if (manager != nullptr)
        for (const auto& [name, area] : manager->getStrategicAreas())
            writeArea(*area, *manager, creation, zones, created, settings);
    return groupLines + typeLines + categoryLines + creation + zones + settings;
}

bool AIConsole::saveAll() {
    const std::string folder = game != nullptr ? game->getGameLevelPath() : std::string();
    const std::string path = folder + "AI/StrategicAreas.con";
    if (!zarn::io::checkRemotePath("AIStrategicArea.saveAll", path)) return false;
    return zarn::io::replaceFileContents(path, strategicAreasScript());
}

void AIConsole::addAllowedUnit(const std::string& name) {
    const int type = knownVehicle(name);
    if (AIStrategicArea* area = activeArea(); area != nullptr && type != -1)
        if (inMasks(type, vehicleTypes(), "vehicle type", name) &&
            inMasks(IAISettings::instance->getVehicleGroup(type), vehicleGroups(), "vehicle group of", name))
            area->addAllowedUnit(type);
}
void AIConsole::addExpelledUnit(const std::string& name) {
    const int type = knownVehicle(name);
    if (AIStrategicArea* area = activeArea(); area != nullptr && type != -1)
        if (inMasks(type, vehicleTypes(), "vehicle type", name)) area->addExpelledUnit(type);
}
void AIConsole::addLandingZoneUnit(const std::string& name) {
    const int type = knownVehicle(name);
    if (AIStrategicArea* area = activeArea(); area != nullptr && type != -1)
        if (inMasks(type, vehicleTypes(), "vehicle type", name)) area->addToLandingZoneUsers(type);
}
void AIConsole::addAllowedVehicleGroup(const std::string& group) {
    if (IAISettings::instance == nullptr) return;
    const int index = IAISettings::instance->getVehicleGroup(group);  // an unknown one is reported
    if (index == -1) return;
    if (AIStrategicArea* area = activeArea(); area != nullptr)
        if (inMasks(index, vehicleGroups(), "vehicle group", group)) area->addAllowedVehicleGroup(index);
}

}  // namespace vosk::qv::ai
