#pragma once
// The passability raster of one search map: one-bit cell maps from a minimum to a maximum level,
// pixel 1 where the map's vehicles cannot stand and 0 where they can. Level j has pixels of 2^j x
// 2^j grid steps in cells of 64 x 64 pixels, and each pixel is the OR of the 2 x 2 pixels below it.
//
// Generation rasterises the terrain into level 0 (a temporary level while the minimum is above
// it), floods level 0 from the spawn points so that what none of them reaches is blocked, and
// builds each coarser level from the one below. One grid step is one world unit along x and z.
//
// The level's static objects are drawn between the terrain and the flood: each object's collision
// mesh (its last level of detail) is cut at the clip heights above its lowest vertex, or along its
// AI mesh, into segments stamped with the brush into an outline raster; structures are drawn last
// with one-pixel lines and their cover portals cut open again; the ground under drawn objects is
// freed where four vertical rays per pixel all hit the object; the outlines then go into level 0.
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AIPathFinding/Main/Brush.h"
#include "AIPathFinding/Main/CellMap.h"
#include "AIPathFinding/MapPos.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::geom {
class ITerrain;
}
namespace vosk::zarn::world {
class IObject;
class IObjectTemplate;
}  // namespace vosk::zarn::world

namespace vosk::qv::ai {

class LocalMap {
public:
    // The generation passes.
    static constexpr unsigned kLandscapePass = 0x01;
    static constexpr unsigned kFloodPass = 0x02;
    static constexpr unsigned kObjectOutlinePass = 0x04;
    static constexpr unsigned kObjectRemovalPass = 0x08;
    static constexpr unsigned kObjectImagePass = 0x10;

    // The plotter of the line walker into a raster with a brush's layout: with a brush, the brush
    // centred on each pixel; without, the pixel. Nothing outside the raster is written.
    class MapRenderer {
    public:
        MapRenderer(Brush* buffer, const Brush* brush, bool value) : m_buffer(buffer), m_brush(brush), m_value(value) {}
        void plot(int x, int z);

    private:
        void write(unsigned x, unsigned z);

        Brush* m_buffer;
        const Brush* m_brush;
        bool m_value;
    };

    // The slope limit in degrees; the level maps from minMapLevel to maxMapLevel are made at once.
    LocalMap(const std::string& name, zarn::geom::ITerrain* terrain, bool waterMap, float waterDepth,
             float maxSlopeDegrees, unsigned minMapLevel, unsigned maxMapLevel, int xBits, int zBits);
    ~LocalMap();
    LocalMap(const LocalMap&) = delete;
    LocalMap& operator=(const LocalMap&) = delete;

    const std::string& getName() const { return mName; }
    // Outside generation a level that is not kept is reported; below the minimum it is null, and
    // so is any level above the maximum.
    CellMap* getLevelMap(int level) const;
    CellMap* getMinLevelMap() const;
    static int getLevelPixelSize(int level);
    int getMinLevelPixelSize() const { return getLevelPixelSize(int(m_minLevel)); }
    unsigned getMinLevel() const { return m_minLevel; }
    unsigned getMaxLevel() const { return m_maxLevel; }
    bool isRendering() const { return m_isRendering; }
    unsigned getGenerationPasses() const { return mGenerationPasses; }
    // The slope limit in radians and the water depth, as the next generation uses them.
    float getMaxSlope() const { return mMaxSlope; }
    void setMaxSlope(float radians) { mMaxSlope = radians; }
    float getWaterDepth() const { return mWaterDepth; }
    void setWaterDepth(float depth) { mWaterDepth = depth; }
    // The terrain the next generation reads: a level's terrain object may come after the script
    // that declares its maps.
    void setTerrain(zarn::geom::ITerrain* terrain) { mTerrain = terrain; }
    // The terrain height under the grid position, in grid steps of y, truncated toward zero.
    int readHeightMap(int x, int z) const;

    // Each kept level's file in the folder, from the minimum level up; the first level that fails
    // ends the walk. True when every kept level succeeded.
    bool saveRawFile(const std::string& folder);
    bool loadRawFile(const std::string& folder);
    bool save8BitRawFile(const std::string& folder);
    bool load8BitRawFile(const std::string& folder);

    // Generates every level over the whole grid (the two positions are not read). The brush, in
    // level-0 pixels, is stamped on each blocked block; spawn points are world (x, z) pairs. The
    // clip heights, the reserved value and `obstacles` belong to the object passes.
    void update(const MapPos& from, const MapPos& to, const Brush& brush, const std::list<zarn::Vec2>& spawnPoints,
                float* clipHeights, int clipHeightCount, int reserved, unsigned passes, bool obstacles);
    // A one-pixel brush, no spawn points, clip heights 0.4 and 1.5, passes 0x0F.
    void update(const MapPos& from, const MapPos& to);

    // Draws a world segment into the object outline raster of a running generation.
    void renderLine(const zarn::Vec3& a, const zarn::Vec3& b, const Brush* brush, bool value);
    // The same into a raster of the grid's size: each end rounded to the nearest pixel (truncated
    // on the last column or row), a brush of one pixel or none drawing single pixels.
    static void renderLineInto(Brush& buffer, const zarn::Vec3& a, const zarn::Vec3& b, const Brush* brush, bool value);
    // Every level-0 pixel that no spawn point reaches through passable pixels left, right, up or
    // down becomes blocked. Nothing is done without spawn points.
    void floodLevelZeroMap(const std::list<zarn::Vec2>& spawnPoints);
    // The most pixels the last flood held queued at once (each pixel is queued once at most).
    size_t getFloodPeakQueue() const { return mFloodPeakQueue; }

    // Draws one object's outline into the outline raster of a running generation, and its image
    // and sampling entry as the generation's passes say. Without a brush (the structures' pass) its
    // lines are one pixel wide and its cover portals clear the lines they cross. An object off the
    // grid is reported and draws nothing. The parent, the flag and the reserved value are not read.
    void objectClipAndRender(zarn::world::IObject* object, zarn::world::IObject* parent, float* clipHeights,
                             int clipHeightCount, const Brush* brush, bool flag, int reserved);
    // Fills the x-z projection of each of the object's collision faces (its current level of
    // detail) with 0 in level 0. Generation does not call it.
    void objectLandscapeRemoval(zarn::world::IObject* object);

    // The outline raster (a brush-shaped raster of the grid's size) while a generation runs, else null.
    Brush* getMapBuffer() const { return mapBuffer.get(); }

private:
    std::string levelName(unsigned level) const;
    // A level map, or null where the grid is narrower than its cells (reported).
    CellMap* makeLevel(const std::string& name, unsigned level) const;
    CellMap* entry(unsigned level) const { return level < mLevelMap.size() ? mLevelMap[level].get() : nullptr; }
    // The grid's extents (logs held to 0 .. 15).
    int sizeX() const { return 1 << (mXBits < 0 ? 0 : (mXBits > 15 ? 15 : mXBits)); }
    int sizeZ() const { return 1 << (mZBits < 0 ? 0 : (mZBits > 15 ? 15 : mZBits)); }
    template <class Operation>
    bool eachKeptLevel(Operation operation);
    void clearMaps();
    void renderLandscape(const Brush& brush, int damageMaterial);
    bool isBlockedSample(float px, float pz, int damageMaterial) const;
    void copyMapBuffer();
    void generateLevels();
    // The outline pass over the world's grid objects, in key order, then the deferred structures.
    void renderObjects(float* clipHeights, int clipHeightCount, const Brush& brush, int reserved, bool obstacles);
    // The convex outlines of `mConvexObjects`, then the ray sampling of `mSamplingObjects`.
    void removeObjectAreas();

    // Per object template, the objects placed from it and its outline points in its own space.
    struct ConvexObjectRep {
        std::vector<zarn::world::IObject*> objects;
        std::vector<zarn::Vec3> points;
    };
    using ConvexObjectRepBuffer = std::map<const zarn::world::IObjectTemplate*, std::unique_ptr<ConvexObjectRep>>;

    bool m_isRendering = false;
    unsigned mGenerationPasses = 7;
    std::string mName;
    int32_t mXBits;
    int32_t mZBits;
    bool mWaterMap;
    float mWaterDepth;
    float mMaxSlope;
    unsigned m_minLevel;
    unsigned m_maxLevel;
    zarn::geom::ITerrain* mTerrain;
    std::unique_ptr<Brush> mapBuffer;
    // Both live while a generation runs; nothing fills the convex buffer.
    ConvexObjectRepBuffer mConvexObjects;
    std::vector<zarn::world::IObject*> mSamplingObjects;
    std::vector<std::unique_ptr<CellMap>> mLevelMap;
    size_t mFloodPeakQueue = 0;
};

}  // namespace vosk::qv::ai
