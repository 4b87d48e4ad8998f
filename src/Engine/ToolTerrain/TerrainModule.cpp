// The "TerrainEditor" commands: each calls one operation of the terrain editor. They are always
// active, take exactly their arguments and answer only for isStrafing, getFixToGround,
// getNoBrushes and loadNewBrush. A line of a remote user names files inside the game folder only:
// every file a command reads or writes from its argument is checked first, and a refusal touches
// nothing.
#include "Engine/ToolTerrain/TerrainModule.h"

#include <string>

#include "Engine/GeomBase/HeightMap.h"
#include "Engine/Io/File.h"
#include "Engine/Io/PathCheck.h"
#include "Engine/ToolTerrain/TerrainEditor.h"
#include "Engine/ToolTerrain/TerrainEditorWorld.h"
#include "engine/console/Console.h"
#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleNoValue.h"
#include "engine/console/ConsoleObjects.h"

namespace vosk::zarn::tool {

std::list<ConsoleObject*>& terrainModuleCommandList() {
    static std::list<ConsoleObject*> list;
    return list;
}

bool TerrainModule::init() {
    mainConsoleObjects.registerConsoleObjects(terrainModuleCommandList());
    io::addConstantToAllConsoles("c_EM_PAINT", "0");
    io::addConstantToAllConsoles("c_EM_LEVEL", "1");
    io::addConstantToAllConsoles("c_EM_ROAD", "2");
    io::addConstantToAllConsoles("c_EM_SMOOTH", "3");
    return true;
}

bool TerrainModule::close() {
    mainConsoleObjects.unregisterConsoleObjects(terrainModuleCommandList());
    return true;
}

namespace {

using Editor = TerrainEditor;
using Text = const std::string&;
std::list<ConsoleObject*>& commands() { return terrainModuleCommandList(); }

// A height map the command writes into the level folder: name + ".raw", and name + "_d.raw" with
// the detail plane.
bool heightMapWriteAllowed(const char* command, const std::string& name, bool detail) {
    const std::string path = levelPath() + name;
    return io::checkRemotePath(command, path + ".raw") && (!detail || io::checkRemotePath(command, path + "_d.raw"));
}

// A height map the command reads: name + ".raw", and for an 8-bit map its detail file name + "_d.raw".
bool heightMapReadAllowed(const char* command, const std::string& name) {
    if (!io::checkRemotePath(command, name + ".raw")) return false;
    if (!io::isRemoteRequest()) return true;
    io::File file;
    int side = 0, bits = 0, shift = 0;
    const bool eightBit = file.open(name + ".raw", io::Open, io::Read, 0) &&
                          geom::HeightMap::fileShape(file.getSize(), &side, &bits, &shift) && bits == 8;
    return !eightBit || io::checkRemotePath(command, name + "_d.raw");
}

SetConsoleClassDefaults sTerrainEditorDefaults("TerrainEditor", 2);

ConsoleMethod<bool()> sIsStrafing(commands(), "isStrafing", &Editor::isStrafing);
ConsoleMethod<bool()> sGetFixToGround(commands(), "getFixToGround", &Editor::getFixToGround);
ConsoleMethod<float()> sGetNoBrushes(commands(), "getNoBrushes", &Editor::getNoBrushes);
ConsoleMethod<void()> sEnable(commands(), "enable", &Editor::enable);
ConsoleMethod<void()> sDisable(commands(), "disable", &Editor::disable);
ConsoleMethod<void(bool)> sSetStrafing(commands(), "setStrafing", &Editor::setStrafing);
ConsoleMethod<void(bool)> sSetForceCameraToGround(commands(), "setForceCameraToGround",
                                                  &Editor::setForceCameraToGround);
ConsoleMethod<void(float)> sSetCameraHeight(commands(), "setCameraHeight", &Editor::setCameraHeight);
ConsoleMethod<void(bool)> sSetFixToGround(commands(), "setFixToGround", &Editor::setFixToGround);
ConsoleMethod<void(bool)> sSetSnapToGrid(commands(), "setSnapToGrid", &Editor::setSnapToGrid);
ConsoleMethod<void(float)> sSetBrushStrength(commands(), "setBrushStrength", &Editor::setBrushStrength);
ConsoleMethod<void(float)> sSetBrushLevel(commands(), "setBrushLevel", &Editor::setBrushLevel);
// Registered with the result type bool; the map writer's answer is dropped.
ConsoleMethod<NoValue<bool>()> sSaveRoadMap(commands(), "saveRoadMap", [] {
    Editor::saveRoadMap();
    return NoValue<bool>{};
});
ConsoleMethod<void()> sClearRoadMap(commands(), "clearRoadMap", &Editor::clearRoadMap);
ConsoleMethod<void()> sOptimizeRoad2Markers(commands(), "optimizeRoad2Markers", &Editor::optimizeRoad2Markers);
ConsoleMethod<bool(Text)> sLoadNewBrush(commands(), "loadNewBrush", [](Text name) {
    return heightMapReadAllowed("terrainEditor.loadNewBrush", name) && Editor::loadNewBrush(name);
});
ConsoleMethod<void(int)> sSetEditMode(commands(), "setEditMode", &Editor::setEditMode);
ConsoleMethod<void(Text)> sSaveHeightMap(commands(), "saveHeightMap", [](Text name) {
    if (heightMapWriteAllowed("terrainEditor.saveHeightMap", name, false)) Editor::saveHeightMap(name);
});
ConsoleMethod<void(Text)> sExportHeightMap(commands(), "exportHeightMap", [](Text name) {
    if (heightMapWriteAllowed("terrainEditor.exportHeightMap", name, true)) Editor::exportHeightMap(name);
});
ConsoleMethod<void(Text)> sInitRoamTerrain(commands(), "initRoamTerrain", [](Text name) {
    if (heightMapReadAllowed("terrainEditor.initRoamTerrain", name)) Editor::initRoamTerrain(name);
});

}  // namespace

}  // namespace vosk::zarn::tool
