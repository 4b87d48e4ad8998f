/*
 * Builds one-bit blocked/passable rasters of a map at several resolutions and serves them by
 * level. A generation fills level 0 first, with terrain blocks, then object outlines that wait in
 * a separate raster until the object passes are done, then the flood; the coarser levels are
 * derived upward from it. The level array is the shared state, and an entry may be null, so the
 * walks test what entry() returns. The outline raster and the levels under the minimum exist only
 * inside update, which creates them and drops them before it returns.
 */
#include "AIPathFinding/Main/LocalMap.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "AIPathFinding/Main/Bresenham.h"
#include "AIPathFinding/Main/LocalMapRaster.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Core/Debug.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/WorldObject/IWorldGame.h"

namespace vosk::qv::ai {

using zarn::Vec2;
using zarn::Vec3;

namespace {

constexpr const char* kLocalMapPath = "AIPathFinding/LocalMap";
// A level's cells are 2^(level + 6) grid steps wide.
constexpr unsigned kCellLogAboveLevel = 6;
// No grid is wider than 2^31 steps, so no level above 25 can be built: the array ends there.
constexpr unsigned kLevelEntries = 26;
const MapPos kWholeMap(0, 0, 0);

// A float truncated toward zero, or -1 (off every grid) when it does not fit an int.
int64_t truncatedSeed(float value) {
    // The range test is negated so that NaN, which fails both comparisons, also ends in -1.
    if (!(value > -2147483648.0f && value < 2147483648.0f)) return -1;
    // Truncation goes toward zero, so -0.5 becomes 0 and still seeds the first column, while -1.2
    // becomes -1 and is rejected by the flood.
    return int64_t(value);
}

}  // namespace

// ---- The plotter -----------------------------------------------------------------------------

void LocalMap::MapRenderer::write(unsigned x, unsigned z) {
    // Row-major bit index, the same layout that copyMapBuffer reads back: x 3, z 2 in a raster
    // 1024 wide is bit 2051.
    const unsigned bit = x + z * m_buffer->getWidth();
    if (m_value)
        m_buffer->getBits().setBit(bit);
    else
        m_buffer->getBits().clearBit(bit);
}

void LocalMap::MapRenderer::plot(int x, int z) {
    const unsigned width = m_buffer->getWidth(), height = m_buffer->getHeight();
    if (m_brush == nullptr) {
        if (x >= 0 && z >= 0 && unsigned(x) < width && unsigned(z) < height) write(unsigned(x), unsigned(z));
        return;
    }
    // The casts turn a negative coordinate into a huge unsigned one, so one comparison per axis
    // catches both sides. Only a brushed plot reports a centre off the raster; the unbrushed one
    // above drops it silently.
    if (unsigned(x) >= width || unsigned(z) >= height) {
        const std::string text = "x " + std::to_string(x) + " m_sizeX " + std::to_string(width) + " z " +
                                 std::to_string(z) + " m_sizeZ " + std::to_string(height);
        reportAIAssertion(kLocalMapPath, __LINE__, "x < m_sizeX && z < m_sizeZ", text.c_str());
    }
    // A brush 3 wide at x 10 covers columns 9 to 11, and one 4 wide covers 8 to 11, so an even
    // brush leans to the lower side. The 64-bit sums keep a centre near the int limits from
    // wrapping before the clipping below.
    const int64_t left = int64_t(x) - m_brush->getWidth() / 2, top = int64_t(z) - m_brush->getHeight() / 2;
    for (unsigned v = 0; v < m_brush->getHeight(); ++v) {
        const int64_t row = top + v;
        if (row < 0 || row >= int64_t(height)) continue;
        for (unsigned u = 0; u < m_brush->getWidth(); ++u) {
            const int64_t column = left + u;
            if (column < 0 || column >= int64_t(width) || !m_brush->covers(u, v)) continue;
            write(unsigned(column), unsigned(row));
        }
    }
}

// ---- Construction and access -----------------------------------------------------------------

LocalMap::LocalMap(const std::string& name, zarn::geom::ITerrain* terrain, bool waterMap, float waterDepth,
                   float maxSlopeDegrees, unsigned minMapLevel, unsigned maxMapLevel, int xBits, int zBits)
    : mName(name), mXBits(xBits), mZBits(zBits), mWaterMap(waterMap), mWaterDepth(waterDepth),
      mMaxSlope(maxSlopeDegrees * 0.017453292f), m_minLevel(minMapLevel), m_maxLevel(maxMapLevel), mTerrain(terrain) {
    if (!(minMapLevel < maxMapLevel))
        reportAIAssertion(kLocalMapPath, __LINE__, "minMapLevel < maxMapLevel",
                          "MinLevel must be strictly less than MaxLevel");
    // One entry per level from 0, so a maximum of 6 gives 7 entries. Those below the minimum stay
    // null until a generation fills them for its own use. Widening before the + 1 keeps the
    // largest unsigned maximum from wrapping to 0.
    mLevelMap.resize(std::min<size_t>(size_t(maxMapLevel) + 1, kLevelEntries));
    for (unsigned j = minMapLevel; j < mLevelMap.size() && j <= maxMapLevel; ++j)
        mLevelMap[j].reset(makeLevel(levelName(j), j));
    if (maxMapLevel >= kLevelEntries && minMapLevel <= maxMapLevel)
        zarn::streamWarning() << "The local map " << mName << " builds no level above " << kLevelEntries - 1
                              << ": their cells are wider than any grid";
}

LocalMap::~LocalMap() = default;

std::string LocalMap::levelName(unsigned level) const { return mName + "Level" + std::to_string(level) + "Map"; }

CellMap* LocalMap::makeLevel(const std::string& name, unsigned level) const {
    // Level 4 gives 10, cells of 1024 steps: a grid of 2^10 can hold it, but level 5 is refused
    // there. The caller takes ownership of the returned map, and a null result leaves its array
    // entry empty.
    const int64_t cellLog = int64_t(level) + kCellLogAboveLevel;
    if (cellLog > mXBits || cellLog > mZBits) {
        zarn::streamWarning() << "The local map " << mName << " builds no level " << level << ": its cells of 2^"
                              << cellLog << " grid steps are wider than the grid of 2^" << mXBits << " x 2^" << mZBits;
        return nullptr;
    }
    return new CellMap(name, int(level), 0, int(cellLog), mXBits, mZBits);
}

CellMap* LocalMap::getLevelMap(int level) const {
    // A negative level wraps to a huge number, so it fails the maximum test and gets null from
    // entry(). While a generation runs the range is not checked, which lets the temporary levels
    // be fetched without a report.
    const unsigned asked = unsigned(level);
    if (!m_isRendering && (asked < m_minLevel || asked > m_maxLevel))
        reportAIAssertion(kLocalMapPath, __LINE__, "m_isRendering || (level >= m_minLevel && level <= m_maxLevel)", "");
    return entry(asked);
}

CellMap* LocalMap::getMinLevelMap() const {
    if (m_minLevel > m_maxLevel) {
        reportAIAssertion(kLocalMapPath, __LINE__, "m_minLevel <= m_maxLevel", "the map keeps no level");
        return nullptr;
    }
    return entry(m_minLevel);
}

int LocalMap::getLevelPixelSize(int level) {
    if (level < 0) {
        reportAIAssertion(kLocalMapPath, __LINE__, "level >= 0", "");
        return 1;
    }
    // The shift stops at 30 because 2^31 does not fit an int; higher levels give the same size as
    // level 30.
    return 1 << (level < 30 ? level : 30);
}

int LocalMap::readHeightMap(int x, int z) const {
    if (mTerrain == nullptr) return 0;
    Vec3 world;
    MapPos(x, 0, z).get(world);
    return truncatedToInt(mTerrain->getHeight(world.x, world.z) * MapPos::getInvScaleY());
}

// ---- Files -----------------------------------------------------------------------------------

template <class Operation>
bool LocalMap::eachKeptLevel(Operation operation) {
    // A kept level that could not be built counts as a failure. Levels handled before the failing
    // one are not rolled back, so a load that returns false may already have replaced the finer
    // levels.
    for (unsigned j = m_minLevel; j <= m_maxLevel; ++j) {
        CellMap* level = entry(j);
        if (level == nullptr || !operation(*level)) return false;
    }
    return true;
}

bool LocalMap::saveRawFile(const std::string& folder) {
    return eachKeptLevel([&](CellMap& level) { return level.saveRawFile(folder); });
}

bool LocalMap::loadRawFile(const std::string& folder) {
    return eachKeptLevel([&](CellMap& level) { return level.loadRawFile(folder); });
}

bool LocalMap::save8BitRawFile(const std::string& folder) {
    return eachKeptLevel([&](CellMap& level) { return level.save8BitRawFile(folder); });
}

bool LocalMap::load8BitRawFile(const std::string& folder) {
    return eachKeptLevel([&](CellMap& level) { return level.load8BitRawFile(folder); });
}

// ---- Generation ------------------------------------------------------------------------------

void LocalMap::update(const MapPos& from, const MapPos& to) {
    Brush pixel(1, 1);
    pixel.set(0, 0);
    float clipHeights[2] = {0.4f, 1.5f};
    // 0x0F asks for the landscape, flood, outline and removal passes but not the image pass. With
    // the empty spawn list the flood pass returns without blocking anything.
    update(from, to, pixel, {}, clipHeights, 2, 0, 0x0F, false);
}

void LocalMap::update(const MapPos&, const MapPos&, const Brush& brush, const std::list<Vec2>& spawnPoints,
                      float* clipHeights, int clipHeightCount, int reserved, unsigned passes, bool obstacles) {
    zarn::world::IWorldGameServer* server = zarn::world::currentGameServer();
    // Only the low byte of the material is compared with the terrain's; -1 means there is no
    // server and switches that test off.
    const int damageMaterial = server != nullptr ? int(server->getMaterialToGiveDamage() & 0xFFu) : -1;
    m_isRendering = true;
    mGenerationPasses = passes;
    // Outlines are collected apart from level 0 so that freeing the ground under objects cannot
    // erase them; they are merged once that pass is over.
    mapBuffer = std::make_unique<Brush>(unsigned(sizeX()), unsigned(sizeZ()));

    // Levels below the minimum live while the generation runs; the array has no entry above the
    // maximum, so a minimum above it makes none there.
    for (unsigned i = 0; i < m_minLevel && i < mLevelMap.size(); ++i) {
        if (mLevelMap[i] != nullptr) reportAIAssertion(kLocalMapPath, __LINE__, "mLevelMap[iter] == 0", "");
        // With a minimum of 2 this makes levels 0 and 1. Drawing and flooding work on level 0, and
        // generateLevels needs every level between it and the minimum to carry the result up.
        mLevelMap[i].reset(makeLevel("Temporary", i));
    }

    // Must precede the drawing: the landscape pass only stamps blocked pixels, so blocks from an
    // earlier generation would otherwise remain.
    clearMaps();
    zarn::streamDebug() << "Render Landscape: Level " << m_minLevel;
    if ((passes & kLandscapePass) != 0) renderLandscape(brush, damageMaterial);
    if ((passes & (kObjectOutlinePass | kObjectRemovalPass | kObjectImagePass)) != 0)
        renderObjects(clipHeights, clipHeightCount, brush, reserved, obstacles);
    if ((passes & kObjectRemovalPass) != 0) removeObjectAreas();
    // Both containers hold plain object pointers gathered for this generation. They are emptied
    // even when the removal pass is off, so that the next one does not start with old entries.
    mSamplingObjects.clear();
    mConvexObjects.clear();

    // Has to come before the flood, so that outlines act as walls, and before the coarser levels
    // are built, so that they inherit them.
    copyMapBuffer();
    mapBuffer.reset();
    if ((passes & kFloodPass) != 0) {
        zarn::streamDebug() << "Flood base map";
        floodLevelZeroMap(spawnPoints);
    }
    zarn::streamDebug() << "Generate levels";
    generateLevels();

    for (unsigned i = 0; i < m_minLevel && i < mLevelMap.size(); ++i) mLevelMap[i].reset();
    m_isRendering = false;
}

void LocalMap::clearMaps() {
    zarn::streamDebug() << "Clear Maps";
    for (unsigned i = 0; i < mLevelMap.size(); ++i) {
        CellMap* level = entry(i);
        if (level == nullptr) continue;
        level->unPack(kWholeMap, kWholeMap);
        // A pixel of level i spans 2^i grid steps, so one write per pixel is enough: on a
        // 1024-step grid, level 4 takes 64 x 64 writes.
        const int step = 1 << i;
        for (int z = 0; z < sizeZ(); z += step)
            for (int x = 0; x < sizeX(); x += step) level->setPixel(MapPos(x, 0, z), 0);
    }
}

bool LocalMap::isBlockedSample(float px, float pz, int damageMaterial) const {
    // With the water at 10 and a depth of 1.5, ground below 8.5 is deep; ground at exactly 8.5 is
    // not.
    const bool deep = mTerrain->getHeight(px, pz) < mTerrain->getWaterLevel(px, pz) - mWaterDepth;
    // A water map is decided by depth alone: material and slope are not looked at.
    if (mWaterMap) return !deep;
    if (deep) return true;
    if (damageMaterial != -1 && mTerrain->getMaterial(px, pz) == damageMaterial) return true;
    // A limit of zero blocks even flat ground, which the strict comparison below would let
    // through.
    if (mMaxSlope == 0.0f) return true;
    static constexpr float kQuarters[4] = {0.0f, 0.25f, 0.5f, 0.75f};
    // Sixteen slope samples cover the one-step square from (px, pz) at quarter steps; the first
    // one above the limit blocks it, and a slope equal to the limit passes.
    for (float u : kQuarters)
        for (float v : kQuarters)
            if (mTerrain->getSlope(px + u, pz + v) > mMaxSlope) return true;
    return false;
}

void LocalMap::renderLandscape(const Brush& brush, int damageMaterial) {
    // Without the minimum level (its cells wider than the grid) no kept level takes a sample.
    CellMap* base = entry(0);
    if (mTerrain == nullptr || base == nullptr || entry(m_minLevel) == nullptr) return;
    // The terrain is judged in blocks as wide as a pixel of the minimum level: with a minimum of
    // 2, a block is 4 x 4 steps and one blocked sample among its 16 blocks it.
    const int s = 1 << m_minLevel;
    for (int z = 0; z < sizeZ(); z += s)
        for (int x = 0; x < sizeX(); x += s) {
            bool blocked = false;
            for (int j = 0; j < s && !blocked; ++j)
                for (int i = 0; i < s && !blocked; ++i)
                    blocked = isBlockedSample(float(x + i), float(z + j), damageMaterial);
            // The stamp is placed at the block's first step. Blocking a single level-0 pixel there
            // is enough to block the kept pixel, since generateLevels ORs it upward.
            if (blocked) base->setBlob(x, z, 1, brush);
        }
}

void LocalMap::copyMapBuffer() {
    zarn::streamDebug() << "Copy mapBuffer in landscape";
    CellMap* base = entry(0);
    if (base == nullptr || mapBuffer == nullptr) return;
    const unsigned width = mapBuffer->getWidth(), height = mapBuffer->getHeight();
    const std::vector<uint32_t>& words = mapBuffer->getBits().getWords();
    for (unsigned z = 0; z < height; ++z)
        for (unsigned x = 0; x < width; ++x) {
            const size_t bit = size_t(x) + size_t(z) * width;
            // Only set bits are copied. A line that clears part of an outline therefore reopens
            // the outline but not ground that the terrain pass blocked.
            if ((words[bit >> 5] >> (bit & 31u)) & 1u) base->setPixel(MapPos(int(x), 0, int(z)), 1);
        }
}

void LocalMap::renderLine(const Vec3& a, const Vec3& b, const Brush* brush, bool value) {
    if (mapBuffer == nullptr) {
        reportAIAssertion(kLocalMapPath, __LINE__, "mapBuffer != 0", "lines are drawn while the map is generated");
        return;
    }
    renderLineInto(*mapBuffer, a, b, brush, value);
}

void LocalMap::renderLineInto(Brush& buffer, const Vec3& a, const Vec3& b, const Brush* brush, bool value) {
    const int width = int(buffer.getWidth()), height = int(buffer.getHeight());
    // A pixel end is rounded to the nearest pixel unless it lies on the grid's last column or row.
    auto pixel = [](float coordinate, int extent) {
        // On an extent of 1024, 10.6 becomes 11 and 1022.7 becomes 1023, but 1023.7 is only
        // truncated to 1023, as rounding would put it at 1024, off the raster.
        return truncatedToInt(coordinate < float(extent - 1) ? coordinate + 0.5f : coordinate);
    };
    const int x0 = pixel(a.x, width), y0 = pixel(a.z, height), x1 = pixel(b.x, width), y1 = pixel(b.z, height);
    if (x0 < 0 || y0 < 0 || x1 < 0 || y1 < 0) {
        const std::string text = "Out of range: x0 = " + std::to_string(x0) + " y0 = " + std::to_string(y0) +
                                 " x1 = " + std::to_string(x1) + " y1 = " + std::to_string(y1);
        reportAIAssertion(kLocalMapPath, __LINE__, "x0 >= 0 && y0 >= 0 && x1 >= 0 && y1 >= 0", text.c_str());
    }
    // Dropping a one-pixel brush sends plot down its direct branch, which clips single pixels
    // without a report.
    if (brush != nullptr && brush->getWidth() <= 1 && brush->getHeight() <= 1) brush = nullptr;
    MapRenderer renderer(&buffer, brush, value);
    Bresenham<MapRenderer>(&renderer).originalLine(x0, y0, x1, y1);
}

void LocalMap::floodLevelZeroMap(const std::list<Vec2>& spawnPoints) {
    mFloodPeakQueue = 0;
    CellMap* base = entry(0);
    // Without this exit an empty list would leave every pixel unreached and block the whole map. A
    // list whose points all lie off the grid or on blocked pixels does not stop here, and does
    // have that effect.
    if (spawnPoints.empty() || base == nullptr) return;
    const uint32_t width = uint32_t(sizeX()), height = uint32_t(sizeZ());
    // The extents are powers of two, so an index splits by mask and shift: at width 1024, bit 2051
    // is x 3, z 2.
    const uint32_t widthLog = uint32_t(std::countr_zero(width)), columnMask = width - 1;
    // Within a generation level 0 is unpacked already; a level packed since is unpacked to be written.
    base->unPack(kWholeMap, kWholeMap);
    // Bit x + z * width is set for a pixel that is visited or blocked, so that one test tells
    // whether a neighbour is to be queued. Level 0 has one-bit pixels of one grid step and rows of
    // 64 or more: a word of this raster covers the same 32 pixels of one row as a word of the level.
    std::vector<uint32_t> closed(size_t(width) * height / 32);
    for (uint32_t w = 0; w < closed.size(); ++w)
        closed[w] = base->getWordBits(int((w << 5) & columnMask), int((w << 5) >> widthLog));
    // A pixel is marked when it is queued, so it enters the queue once: the same pixels are visited
    // as when marking it on expansion, with no more entries than pixels.
    std::vector<uint32_t> queue;
    // Expects an index inside the raster; the callers check the edges first. Marking and queuing
    // happen together, which is what keeps a pixel from entering twice.
    auto reach = [&](uint32_t bit) {
        uint32_t& word = closed[bit >> 5];
        const uint32_t mask = 1u << (bit & 31u);
        if ((word & mask) != 0) return;
        word |= mask;
        queue.push_back(bit);
    };
    for (const Vec2& spawn : spawnPoints) {
        const int64_t sx = truncatedSeed(spawn.x), sz = truncatedSeed(spawn.y);
        if (sx < 0 || sz < 0 || sx >= int64_t(width) || sz >= int64_t(height)) continue;
        // Only the queue restarts for each spawn point; the closed bits persist. A second point in
        // an area already flooded adds nothing, while one in a separate area keeps that area open
        // too.
        queue.clear();
        reach(uint32_t(sx) + (uint32_t(sz) << widthLog));
        // Entries are read by a moving index and never popped, and the size is read again each
        // round because reach appends while the loop runs.
        for (size_t front = 0; front < queue.size(); ++front) {
            mFloodPeakQueue = std::max(mFloodPeakQueue, queue.size() - front);
            const uint32_t bit = queue[front], x = bit & columnMask, z = bit >> widthLog;
            // The edge tests are needed because indices run on from row to row: stepping left from
            // x 0 would land on the last pixel of the row before.
            if (x > 0) reach(bit - 1);
            if (x + 1 < width) reach(bit + 1);
            if (z > 0) reach(bit - width);
            if (z + 1 < height) reach(bit + width);
        }
    }
    // Every pixel neither visited nor blocked becomes blocked.
    for (uint32_t w = 0; w < closed.size(); ++w)
        if (closed[w] != 0xFFFFFFFFu)
            base->orWordBits(int((w << 5) & columnMask), int((w << 5) >> widthLog), ~closed[w]);
}

void LocalMap::generateLevels() {
    // The order must ascend, as each level reads the one finished just before it. A missing level
    // is skipped, and so is the level directly above it.
    for (unsigned e = 1; e < mLevelMap.size(); ++e) {
        CellMap* level = entry(e);
        const CellMap* below = entry(e - 1);
        if (level == nullptr || below == nullptr) continue;
        // For level 2, f is 4 and h is 2: the pixel at (8, 4) is blocked if level 1 is blocked at
        // (8, 4), (10, 4), (8, 6) or (10, 6).
        const int f = 1 << e, h = 1 << (e - 1);
        for (int z = 0; z < sizeZ(); z += f)
            for (int x = 0; x < sizeX(); x += f) {
                const bool blocked = below->getPixel(x, z) != 0 || below->getPixel(x + h, z) != 0 ||
                                     below->getPixel(x, z + h) != 0 || below->getPixel(x + h, z + h) != 0;
                level->setPixel(MapPos(x, 0, z), blocked ? 1 : 0);
            }
    }
}

}  // namespace vosk::qv::ai
