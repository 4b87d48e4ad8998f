// The terrain editor's state: switching it on and off, brushes and their markers, the road
// markers, the road map and the height-map files.
#include "Engine/ToolTerrain/TerrainEditor.h"

#include <bit>
#include <cstdio>

#include "AIPathFinding/Main/CellMap.h"
#include "AIPathFinding/MapPos.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/Geom/IGeometry.h"
#include "Engine/Geom/IHeightMap.h"
#include "Engine/Geom/Module/NullTerrain.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/GeomPatchTerrain/ITerrainTemplate.h"
#include "Engine/Math/MathUtils.h"
#include "Engine/ToolTerrain/TerrainEditorWorld.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "Engine/WorldObject/IWorldGame.h"
#include "Engine/WorldObject/WorldPref.h"

namespace vosk::zarn::tool {

namespace {

using qv::ai::CellMap;
using qv::ai::MapPos;
using world::IObject;
using world::IObjectTemplate;

// Keeps the editor's marker objects, road map and terrain files in step with its static state.
// enable sets the MapPos sizes that makeRoadMap reads, so it comes before any road map.
// loadNewBrush frees the old markers, loads the brush and then makes markers for its weighted
// cells; later edit steps carry them over the ground. Saving goes through the height map's
// deformable interface, while initRoamTerrain replaces the terrain itself.
constexpr const char* kMarkerTemplate = "terrainMarker";

const IObjectTemplate* markerTemplate() {
    return world::objectTemplateManager != nullptr ? world::objectTemplateManager->getTemplate(kMarkerTemplate)
                                                   : nullptr;
}

// The index of the highest set bit of the world's size; 0 for a size of 0 or 1 (or below).
int worldSizeBits() {
    const int size = wholeNumberOf(WorldPref::mWorldMapSizeX);
    // A size between two powers rounds down: 2048 and 3000 both give 11. The test for 1 or below
    // also keeps a negative size from becoming a huge unsigned number.
    return size <= 1 ? 0 : std::bit_width(unsigned(size)) - 1;
}

void destroyMarkers(std::vector<IObject*>& markers) {
    // The brush's array holds null for cells without a marker, so null entries are normal here.
    // Clearing afterwards leaves no pointer to a destroyed object.
    for (IObject* marker : markers)
        if (marker != nullptr) marker->destroy();
    markers.clear();
}

// A marker at the place: the brush transformation carries the position to it.
bool addMarkerTo(std::vector<IObject*>& markers, const Vec3& position) {
    const IObjectTemplate* t = markerTemplate();
    IObject* marker = t != nullptr ? t->createObject() : nullptr;
    if (marker == nullptr) return false;
    // This is the editor's shared brush matrix, not a copy: the new position stays in it after the
    // call. A caller that still needs the brush's own place must put it back, as editStep does.
    Mat4& brush = TerrainEditor::mActiveTransformation;
    brush[12] = position.x;
    brush[13] = position.y;
    brush[14] = position.z;
    marker->setAbsoluteTransformation(brush);
    marker->init();
    markers.push_back(marker);
    return true;
}

void writeLevelHeightMap(const std::string& name, bool split) {
    geom::IHeightMapDeformable* map = levelHeightMap();
    // One flag fills both of save's last arguments, so a file is either whole or fully split.
    // Without a height map nothing is written and the caller is not told.
    if (map != nullptr) map->save(levelPath() + name, split, split);
}

}  // namespace

std::string levelPath() {
    return world::currentGame != nullptr ? world::currentGame->getGameLevelPath() : std::string();
}

geom::IHeightMapDeformable* levelHeightMap() {
    if (geom::heightMap == nullptr) return nullptr;
    return static_cast<geom::IHeightMapDeformable*>(geom::heightMap->queryInterface(geom::IID_IHeightMapDeformable));
}

float terrainHeight(float x, float z) {
    // Without a terrain the ground counts as height 0, which is where markers and a grounded brush
    // then go.
    return geom::terrainBase != nullptr ? geom::terrainBase->getHeight(x, z) : 0.0f;
}

void TerrainEditor::enable() {
    // Must be read before mIsActive is set. Enabling an editor that is already on gives false, so
    // the next update neither repeats the quick save nor takes the camera over again.
    mWentActive = !mIsActive;
    mIsActive = true;
    mFirst = true;
    formatDebug("Terrain editor Enable()");
    const int bits = worldSizeBits();
    // Both horizontal sizes come from the world's x size, so the map is taken as square.
    MapPos::setSizeInBits(bits, 0, bits);
    // A road map from an earlier session is kept, with the cells marked in it.
    if (mCellMap == nullptr) makeRoadMap();
}

void TerrainEditor::makeRoadMap() {
    // A cell of the map is 64 units a side, and the map's pixels are held at once when it is saved:
    // a world outside 64 to 2^kMaxRoadMapBits units gets no road map.
    const int xBits = MapPos::mSizeXInBits, zBits = MapPos::mSizeZInBits;
    // A world 2048 a side has 11 bits and passes; one of 32 has 5, less than a single cell, and is
    // refused.
    if (xBits < 6 || zBits < 6 || xBits > kMaxRoadMapBits || zBits > kMaxRoadMapBits) {
        streamWarning() << "Terrain editor: no road map for a world of " << MapPos::mSizeX << " x " << MapPos::mSizeZ
                        << " units (it takes 64 to " << (1 << kMaxRoadMapBits) << " a side)";
        return;
    }
    // The old pointer is overwritten without a delete, so callers come here only with mCellMap
    // null: enable tests it, clearRoadMap deletes it first.
    mCellMap = new CellMap("roadMap", 0, 0, 6, xBits, zBits);
}

void TerrainEditor::disable() {
    clearRoadMarkers();
    freeMarkerObjects(mBrush.getSizeX());
    // An empty brush makes the next active update load mDefaultBrush again. The road map and the
    // road2 markers outlast the switch-off.
    mBrush.clear();
    mIsActive = false;
}

bool TerrainEditor::loadNewBrush(const std::string& name) {
    freeMarkerObjects(mBrush.getSizeX());
    mBrush.clear();
    if (!mBrush.load(name)) return false;
    if (!initMarkerObjects(mBrush.getSizeX())) return false;
    // Reached only when brush and markers both stand, so a failed load leaves the last good name
    // as default. mFirst then has the next change to the Edit state place the brush in front of
    // the camera.
    mDefaultBrush = name;
    mFirst = true;
    return true;
}

float TerrainEditor::getNoBrushes() {
    int n = 1;
    for (;; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "brush%d", n);
        // Each probe is a full load that replaces the current brush and its markers. With brush1
        // to brush3 present, the fourth fails and 3 is returned. Markers that cannot be made end
        // the count too.
        if (!loadNewBrush(name)) break;
    }
    return float(n - 1);
}

bool TerrainEditor::initMarkerObjects(int side) {
    const IObjectTemplate* t = markerTemplate();
    if (t == nullptr) {
        formatError("terrainMarker.con Template not found");
        return false;
    }
    // The side is the brush's, which the loader keeps to a power of two up to its largest.
    const size_t count = side > 0 ? size_t(side) * size_t(side) : 0;
    // Overwrites the pointers without destroying their objects, so the old markers must be freed
    // first, as loadNewBrush does.
    mMarkerObjects.assign(count, nullptr);
    Mat4 start = Mat4::getIdentity();
    // All markers start at this one spot; positionMarkerObjects spreads them out in the next edit
    // step.
    start[12] = 2048.0f;
    start[13] = 100.0f;
    start[14] = 2048.0f;
    for (int z = 0; z < side; ++z)
        for (int x = 0; x < side; ++x) {
            if (mBrush.getHeight(x, z) == 0) continue;
            IObject* marker = t->createObject();
            // The entry stays null, which positionMarkerObjects and destroyMarkers both skip.
            if (marker == nullptr) continue;
            marker->setAbsoluteTransformation(start);
            marker->init();
            mMarkerObjects[size_t(x) + size_t(z) * size_t(side)] = marker;
        }
    return true;
}

void TerrainEditor::freeMarkerObjects(int) {
    // Every entry the array holds, whatever side the caller names.
    destroyMarkers(mMarkerObjects);
}

void TerrainEditor::positionMarkerObjects(Mat4& brush, int side) {
    if (mMarkerObjects.empty() || side <= 0) return;
    const float s = mTerrainXZScale;
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i) {
            // The side must be the one the markers were made with, or the rows shift. With side 8,
            // column 3 of row 2 is entry 19.
            const size_t index = size_t(i) + size_t(j) * size_t(side);
            if (index >= mMarkerObjects.size()) return;
            IObject* marker = mMarkerObjects[index];
            if (marker == nullptr) continue;
            // Half a cell back from the brush corner puts the markers on the height samples when
            // the brush is snapped. With cells of 4 and a snapped corner at 102, the first two
            // stand at 100 and 104.
            const float x = brush[12] - s * 0.5f + float(i) * s;
            const float z = brush[14] - s * 0.5f + float(j) * s;
            marker->setAbsolutePosition(Pos3(x, terrainHeight(x, z), z));
        }
}

bool TerrainEditor::addRoadMarker(Vec3& position) { return addMarkerTo(mRoadMarkers, position); }
bool TerrainEditor::addRoad2Marker(Vec3& position) { return addMarkerTo(mRoad2Markers, position); }
void TerrainEditor::clearRoadMarkers() { destroyMarkers(mRoadMarkers); }
void TerrainEditor::clearRoad2Markers() { destroyMarkers(mRoad2Markers); }

void TerrainEditor::optimizeRoad2Markers() {
    Vec3 previous(0.0f, 0.0f, 0.0f);
    for (size_t i = 0; i < mRoad2Markers.size();) {
        IObject* marker = mRoad2Markers[i];
        auto* object = marker != nullptr ? static_cast<IObject*>(marker->queryInterface(world::IID_IObject)) : nullptr;
        // The first entry that is no object ends the pass, and the markers after it stay
        // unthinned.
        if (object == nullptr) break;
        const Pos3& p = object->getAbsolutePosition();
        const Vec3 d(p.x - previous.x, p.y - previous.y, p.z - previous.z);
        // Compares squared distances with the last marker kept, not the last one seen, so a dense
        // row is thinned evenly. On level ground, markers at x 100, 101 and 102 give 1 and 4 after
        // the first: 101 goes, 102 stays. An erased entry leaves i alone, because the next marker
        // moves into its place.
        if (d.getMagnitudeSqr() <= 2.0f) {
            marker->destroy();
            mRoad2Markers.erase(mRoad2Markers.begin() + std::ptrdiff_t(i));
        } else {
            previous = Vec3(p.x, p.y, p.z);
            ++i;
        }
    }
    streamDebug() << "Done optimizing roadMarkers";
}

bool TerrainEditor::saveRoadMap() {
    if (mCellMap == nullptr) return false;
    return mCellMap->save8BitRawFile(levelPath());
}

void TerrainEditor::clearRoadMap() {
    delete mCellMap;
    // makeRoadMap may refuse the world's size and return without a map, so the deleted pointer
    // must not stay behind. The road2 markers go as well, since they stand for cells of the old
    // map.
    mCellMap = nullptr;
    makeRoadMap();
    clearRoad2Markers();
}

void TerrainEditor::saveHeightMap(const std::string& name) { writeLevelHeightMap(name, false); }
void TerrainEditor::exportHeightMap(const std::string& name) { writeLevelHeightMap(name, true); }

void TerrainEditor::initRoamTerrain(const std::string& name) {
    // The template is reached from the terrain through its geometry interface. If one link is
    // missing, the function returns with the terrain untouched.
    auto* geometry = geom::terrainBase != nullptr
                         ? static_cast<geom::IGeometry*>(geom::terrainBase->queryInterface(geom::IID_IGeometry))
                         : nullptr;
    geom::IGeometryTemplate* base = geometry != nullptr ? geometry->getTemplate() : nullptr;
    auto* terrainTemplate = base != nullptr
                                ? static_cast<geom::ITerrainTemplate*>(base->queryInterface(geom::IID_ITerrainTemplate))
                                : nullptr;
    if (terrainTemplate == nullptr) return;
    // Dropping the terrain before the new one stands would leave the world without ground: the file
    // is read aside first.
    {
        geom::HeightMap probe;
        if (!probe.load(name)) {
            streamWarning() << "terrainEditor.initRoamTerrain: " << escapeForLog(name)
                            << ".raw is no height map; the terrain stays";
            return;
        }
    }
    // Copied before setFile replaces it, since the fallback below needs the old name.
    const std::string oldFile = terrainTemplate->getFile();
    // The template lives on in the new terrain; the global's reference to the old one goes.
    base->addRef();
    geom::setTerrainBase(nullptr);
    terrainTemplate->setFile(name);
    geom::IGeometry* created = terrainTemplate->createGeometry();
    if (created == nullptr) {
        streamWarning() << "terrainEditor.initRoamTerrain: no terrain could be built from " << escapeForLog(name)
                        << ".raw; it is built again from " << escapeForLog(oldFile) << ".raw";
        terrainTemplate->setFile(oldFile);
        // If this build fails too, created stays null and there is no creation reference to
        // release.
        created = terrainTemplate->createGeometry();
    }
    // The global holds the new terrain; the creation reference is not kept.
    if (created != nullptr) created->release();
    base->release();
}

}  // namespace vosk::zarn::tool
