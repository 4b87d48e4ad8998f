// The path-finding service's map files: the search maps generated from the level's terrain and
// objects, the strategic maps derived from them, both saved in the level's "Pathfinding/" folder,
// loaded back and checked against each other.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AI/IAIMeshLoader.h"
#include "AI/Module/AIMeshLoader.h"
#include "AI/Module/AIPathfinding.h"
#include "AIPathFinding/Main/CellMap.h"
#include "Engine/Core/Debug.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/Io/PathCheck.h"
#include "Engine/WorldObject/IWorldGame.h"

namespace vosk::qv::ai {

namespace {

// A mesh loader for the length of a generation when the AI has none, so that the object passes
// can read object geometry.
class GenerationMeshLoader {
public:
    // When the AI already has a loader it is used as it is and mLoader stays null, so the end of
    // the generation destroys nothing that belongs to others.
    GenerationMeshLoader() {
        if (IAIMeshLoader::instance == nullptr) mLoader = std::make_unique<AIMeshLoader>();
    }

private:
    // Owns the temporary loader, which goes when the enclosing command returns. The guard must
    // therefore be a named local that outlives the generation calls.
    std::unique_ptr<AIMeshLoader> mLoader;
};

// Every file of the list may be written or read by the running command (outside a remote request
// all may).
bool mayUseAll(const char* command, const std::vector<std::string>& files) {
    // Stops at the first refused file. An empty list is allowed, since there is nothing to refuse.
    for (const std::string& file : files)
        if (!zarn::io::checkRemotePath(command, file)) return false;
    return true;
}

}  // namespace

Brush AIPathfinding::makeBrush(float radius) {
    // The sign is dropped, so -3 and 3 give the same brush.
    const float r = std::fabs(radius);
    // Radii beyond an int's reach and NaN count as the overflow: one pixel. A script or a remote
    // admin may name any radius: the half side is held to kMaxBrushHalfSide, whose brush already
    // covers a grid of the largest size twice.
    const int n = r < 2147483648.0f ? std::min(int(r), kMaxBrushHalfSide) : -1;
    // The side is odd so that the brush has a centre pixel at (n, n). A radius of 2.5 gives n = 2
    // and side 5; 0.7 gives n = 0 and side 1, as does the overflow value -1.
    const int side = n >= 0 ? 2 * n + 1 : 1;
    if (side <= 1) {
        Brush pixel(1, 1);
        pixel.set(0, 0);
        return pixel;
    }
    // A pixel belongs to the disc when its centre lies within r of the middle one. The fraction of
    // the radius still counts here although n dropped it: both 1.0 and 1.5 give a 3 by 3 brush,
    // but 1.0 sets five pixels in a cross, while 1.5 sets all nine, because a corner's squared
    // distance 2 is within 2.25.
    Brush brush{unsigned(side), unsigned(side)};
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j)
            if (float((i - n) * (i - n) + (j - n) * (j - n)) <= r * r) brush.set(unsigned(j), unsigned(i));
    return brush;
}

// The level path is joined without a separator, so it has to end in one itself. Without a running
// game the folder is the relative "Pathfinding/".
std::string AIPathfinding::getPathfindingFolder() {
    const std::string level =
        zarn::world::currentGame != nullptr ? zarn::world::currentGame->getGameLevelPath() : std::string();
    return level + "Pathfinding/";
}

// Appends to the list without clearing it, so several maps can be collected into one. Both end
// levels count, and levels without a map are passed over: levels 0 to 2, all present, give three
// names, or six with the 8-bit copies.
void AIPathfinding::addLocalMapFiles(const LocalMapInfo& info, bool with8Bit, std::vector<std::string>& files) {
    const std::string folder = getPathfindingFolder();
    const LocalMap& map = info.localMap;
    for (unsigned j = map.getMinLevel(); j <= map.getMaxLevel(); ++j)
        if (const CellMap* level = map.getLevelMap(int(j)); level != nullptr) {
            files.push_back(folder + level->getName() + ".raw");
            if (with8Bit) files.push_back(folder + level->getName() + "8Bit.raw");
        }
}

// A strategic map is a pair of files, the map itself and its "Info" companion, and both are put on
// the list for the permission check.
void AIPathfinding::addStrategicMapFiles(const VehicleMapInfo& type, std::vector<std::string>& files) {
    const std::string folder = getPathfindingFolder();
    files.push_back(folder + type.strategicMap.getName() + ".raw");
    files.push_back(folder + type.strategicMap.getName() + "Info.raw");
}

// A local request is answered before any name is built. For a remote one the 8-bit copies are left
// out, since this check stands before loading, and they matter to the generation that writes them.
bool AIPathfinding::mayReadSearchMaps(const char* command) const {
    if (!zarn::io::isRemoteRequest()) return true;
    std::vector<std::string> files;
    for (const auto& info : mSearchMaps) addLocalMapFiles(*info, false, files);
    return mayUseAll(command, files);
}

bool AIPathfinding::mayReadSearchTypes(const char* command) const {
    if (!zarn::io::isRemoteRequest()) return true;
    std::vector<std::string> files;
    for (const auto& type : mSearchTypes) addStrategicMapFiles(*type, files);
    return mayUseAll(command, files);
}

// The permission check covers the files this map will write and comes before the map is touched,
// so a refusal returns false with the map in memory and its files unchanged.
bool AIPathfinding::generateSearchMap(LocalMapInfo& info, int reserved, const char* command) {
    const std::string folder = getPathfindingFolder();
    LocalMap& map = info.localMap;
    std::vector<std::string> files;
    addLocalMapFiles(info, true, files);
    if (!mayUseAll(command, files)) return false;
    const Brush brush = makeBrush(info.brush);
    // The result is not looked at: generation goes on whether or not an earlier file could be
    // loaded.
    map.loadRawFile(folder);
    map.setTerrain(zarn::geom::terrainBase);
    const MapPos corner(0, 0, 0);
    map.update(corner, corner, brush, info.spawnPoints, info.clipHeights, 2, reserved, mMapGenerationPasses,
               info.obstacles);
    // Saving belongs to the generation, because the strategic step that follows loads the local
    // map from its file again.
    map.saveRawFile(folder);
    map.save8BitRawFile(folder);
    return true;
}

// Follows the same order as generateSearchMap: check, load, update, save. The local map must
// already be loaded, which both callers see to; it is not tested here.
bool AIPathfinding::generateSearchType(VehicleMapInfo& type, const char* command) {
    const std::string folder = getPathfindingFolder();
    StrategicMap& map = type.strategicMap;
    std::vector<std::string> files;
    addStrategicMapFiles(type, files);
    if (!mayUseAll(command, files)) return false;
    map.load(folder);
    const MapPos corner(0, 0, 0);
    map.update(corner, corner);
    map.save(folder);
    return true;
}

std::string AIPathfinding::allSearchMaps(const char* command) {
    // Held for the whole loop, so one temporary loader serves all the maps instead of one being
    // made for each.
    const GenerationMeshLoader loader;
    std::string report;
    // A refused map is left out of the report and the loop goes on with the next, so the report
    // names just the maps that were generated.
    for (size_t i = 0; i < mSearchMaps.size(); ++i)
        if (generateSearchMap(*mSearchMaps[i], int(i), command))
            report += "Local search map " + mSearchMaps[i]->localMap.getName() + " created \n";
    return report;
}

std::string AIPathfinding::allSearchTypes(const char* command) {
    const std::string folder = getPathfindingFolder();
    // All local maps are loaded in a pass of their own before the first strategic map is
    // generated. If one fails, the command ends with the message and no strategic map has been
    // changed or saved.
    for (const auto& type : mSearchTypes)
        if (!type->mapInfo->localMap.loadRawFile(folder))
            return "Unable to load local map " + type->mapInfo->localMap.getName() +
                   " that is necessary for the generation of the strategic map.";
    std::string report;
    for (const auto& type : mSearchTypes)
        if (generateSearchType(*type, command))
            report += "Strategic search map created for " + type->strategicMap.getName() + ".\n";
    return report;
}

std::string AIPathfinding::searchMapsOf(int vehicleId, const char* command) {
    // A null type ends the command with an empty report. mVehicles is indexed below without a
    // range test, so usedType has to return null for ids outside it.
    VehicleMapInfo* type = usedType(vehicleId, "isVehicleUsed(vehicleId)");
    if (type == nullptr) return std::string();
    const GenerationMeshLoader loader;
    if (!generateSearchMap(*type->mapInfo, type->vehicle.getType(), command)) return std::string();
    return "Local search map for " + mVehicles[size_t(vehicleId)]->name + ":" + type->mapInfo->localMap.getName() +
           " created";
}

std::string AIPathfinding::searchTypesOf(int vehicleId, const char* command) {
    VehicleMapInfo* type = usedType(vehicleId, "isVehicleUsed(vehicleId)");
    if (type == nullptr) return std::string();
    const std::string& vehicle = mVehicles[size_t(vehicleId)]->name;
    // The two failures answer differently: a local map that cannot be loaded gives a message, a
    // refused file just an empty text.
    if (!type->mapInfo->localMap.loadRawFile(getPathfindingFolder()))
        return "Unable to load local map " + vehicle + ":" + type->mapInfo->localMap.getName();
    if (!generateSearchType(*type, command)) return std::string();
    return "Strategic search map created for " + vehicle + ":" + type->strategicMap.getName() + "\n";
}

// The command's name travels down to the path check, so the check is made under the command that
// was run. That is why the shared helpers take it as a parameter.
std::string AIPathfinding::createAllSearchMaps() { return allSearchMaps("AI.createAllSearchMaps"); }
std::string AIPathfinding::createSearchMaps(int vehicleId) { return searchMapsOf(vehicleId, "AI.createSearchMaps"); }
std::string AIPathfinding::createAllSearchTypes() { return allSearchTypes("AI.createAllSearchTypes"); }
std::string AIPathfinding::createSearchTypes(int vehicleId) { return searchTypesOf(vehicleId, "AI.createSearchTypes"); }

std::string AIPathfinding::createMaps(int vehicleId) {
    // The name is needed before usedType has judged the id, so the range is tested here. An id
    // outside the table gives an empty name, and the report still starts with "Loading maps for ".
    const std::string name =
        vehicleId >= 0 && size_t(vehicleId) < mVehicles.size() ? mVehicles[size_t(vehicleId)]->name : std::string();
    std::string report = "Loading maps for " + name + "\n";
    // Has to come before searchTypesOf, which loads the local map file that this step saves.
    report += searchMapsOf(vehicleId, "AI.createMaps");
    report += "\n";
    return report + searchTypesOf(vehicleId, "AI.createMaps");
}

std::string AIPathfinding::createAllMaps() {
    std::string report = allSearchMaps("AI.createAllMaps");
    report += "\n";
    return report + allSearchTypes("AI.createAllMaps");
}

namespace {
// Stops at the first map that fails to load, so those after it keep what they held. An empty list
// counts as success.
template <class Maps, class Load>
bool loadEach(Maps& maps, Load load) {
    const std::string folder = AIPathfinding::getPathfindingFolder();
    for (const auto& map : maps)
        if (!load(*map, folder)) return false;
    return true;
}
bool loadLocalMap(AIPathfinding::LocalMapInfo& info, const std::string& folder) {
    return info.localMap.loadRawFile(folder);
}
bool loadStrategicMap(AIPathfinding::VehicleMapInfo& type, const std::string& folder) {
    return type.strategicMap.load(folder);
}
}  // namespace

bool AIPathfinding::loadSearchMaps() {
    return mayReadSearchMaps("AI.loadSearchMaps") && loadEach(mSearchMaps, loadLocalMap);
}

bool AIPathfinding::loadSearchTypes() {
    return mayReadSearchTypes("AI.loadSearchTypes") && loadEach(mSearchTypes, loadStrategicMap);
}

bool AIPathfinding::loadMaps() {
    // Both permissions are asked before anything is loaded, so a refusal of the strategic files
    // leaves the local maps as they were too. Calling loadSearchMaps and loadSearchTypes in turn
    // would lose that, and would check under their command names.
    if (!mayReadSearchMaps("AI.loadMaps") || !mayReadSearchTypes("AI.loadMaps")) return false;
    return loadEach(mSearchMaps, loadLocalMap) && loadEach(mSearchTypes, loadStrategicMap);
}

void AIPathfinding::compileAIMeshes() { zarn::printStub("findfirst/findnext stuff", "AI/AIPathfinding", 2342); }

// Compares the maps held in memory and loads nothing itself. The report has at most one line per
// search type, and an empty report means no mismatch was found.
std::string AIPathfinding::validateMaps() const {
    std::string report;
    const int sizeX = MapPos::getSizeX(), sizeZ = MapPos::getSizeZ();
    for (const auto& type : mSearchTypes) {
        const CellMap* lowest = type->levelMap(type->getMinSearchLevel());
        // Without a map at the lowest level there is nothing to compare with, so the type is
        // passed over and not reported.
        if (lowest == nullptr) continue;
        StrategicMap& map = type->strategicMap;
        const std::string failure = type->mapInfo->localMap.getName() + ":" + map.getName() + " is incompatible\n";
        bool failed = false;
        for (int z = 0; z < sizeZ && !failed; z += StrategicMap::kCellSize)
            for (int x = 0; x < sizeX && !failed; x += StrategicMap::kCellSize) {
                const MapPos cell(x, 0, z);
                int used = 0;
                // The count is used as the index bound of the loop below, so the used areas of a
                // cell must fill the slots from 0 upwards.
                for (int i = 0; i < StrategicMap::kMaxAreas; ++i) used += map.constCellInMap(cell).isUsed(i) ? 1 : 0;
                for (int i = 0; i < used && !failed; ++i) {
                    const int px = map.getPositionX(cell, i), pz = map.getPositionZ(cell, i);
                    // The position of an area has to lie on a pixel of value 0 in the lowest local
                    // map; another value ends the search for this type.
                    if (lowest->getPixel(px, pz) == 0) continue;
                    zarn::streamDebug() << "Strategic position is invalid" << px << "/" << i << "/" << pz;
                    failed = true;
                }
            }
        // One sample per step of the lowest level: minimum level 2 gives a step of 4 and the
        // positions 0, 4, 8 and so on. The loops do not run when the first test has already
        // failed.
        const int step = 1 << type->getMinSearchLevel();
        for (int z = 0; z < sizeZ && !failed; z += step)
            for (int x = 0; x < sizeX && !failed; x += step) {
                const MapPos pos(x, 0, z);
                // A position without strategic information (-1) cannot contradict the local map.
                // One that has it must, like the area positions, lie on a pixel of value 0.
                if (map.getStrategicCellInfoNo(pos) == -1 || lowest->getPixel(x, z) == 0) continue;
                zarn::streamDebug() << "Info map is invalid";
                failed = true;
            }
        if (failed) report += failure;
    }
    return report;
}

}  // namespace vosk::qv::ai
