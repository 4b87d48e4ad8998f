/*
 * Divides the map into square cells, keeps up to four connected free areas in each and records
 * which areas of neighbouring cells a search can join. update() fills the area map with 3, builds
 * the cells, links them and checks the result; the order matters, as building a cell clears its
 * links and linking needs both cells. Queries turn a position into an area number or walk the
 * links within a radius. flood() uses the one mQueue, so a flood must end before the next starts.
 * save() and load() store the cells together with the area map.
 */
#include "AIPathFinding/Main/StrategicMap.h"

#include <algorithm>
#include <cstdlib>

#include "AIPathFinding/Main/AStarLocalSearch.h"
#include "AIPathFinding/Main/CellMap.h"
#include "AIPathFinding/Main/LocalMap.h"
#include "AIPathFinding/Main/RawBytes.h"
#include "AIPathFinding/Main/Vehicle.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/Io/File.h"
#include "Engine/Io/FileReplace.h"

namespace vosk::qv::ai {

namespace {

constexpr const char* kStrategicMapPath = "AIPathFinding/StrategicMap";
// Marks a position in mAreaBytes that belongs to no area.
constexpr int kNoArea = 255;

// Only reports. Callers return, skip or carry on by themselves when the condition does not hold.
void strategicAssert(bool holds, int line, const char* expression, const std::string& text = std::string()) {
    if (!holds) reportAIAssertion(kStrategicMapPath, line, expression, text.c_str());
}

std::string spaced(const MapPos& p) {
    return std::to_string(p.getX()) + " " + std::to_string(p.getY()) + " " + std::to_string(p.getZ());
}

// The level-L pixel's centre holding offset v (v itself at level 0).
int levelCentre(int v, unsigned level) {
    // Clears the low `level` bits and adds half a pixel: v = 13 at level 2 gives origin 12 and
    // centre 14.
    const int origin = v & ~((1 << level) - 1);
    return level != 0 ? origin + (1 << (level - 1)) : origin;
}

// The visited set of the area lookup, made once for the process.
BitBuffer& lookupVisited() {
    // Shared by all maps, so a lookup clears it before its flood. The builder has mVisited for
    // itself.
    static BitBuffer visited(StrategicMap::kCellPositions);
    return visited;
}

}  // namespace

// ---- Cells -----------------------------------------------------------------------------------

void StrategicMap::StrategicCell::clear() {
    mLinks = 0;
    std::fill(std::begin(mOffsets), std::end(mOffsets), uint8_t(0));
    mFlags = 0;
}

bool StrategicMap::StrategicCell::isUsed(int infoNo) const {
    if (infoNo < 0 || infoNo >= kMaxAreas) {
        strategicAssert(false, __LINE__, "infoNo >= 0 && infoNo < 4");
        return false;
    }
    // The used flags are bits 4 to 7, so area 2 is tested with mask 0x40.
    return ((mFlags >> (4 + infoNo)) & 1u) != 0;
}

void StrategicMap::StrategicCell::setUsed(int infoNo, bool used) {
    if (infoNo < 0 || infoNo >= kMaxAreas) {
        strategicAssert(false, __LINE__, "infoNo >= 0 && infoNo < 4");
        return;
    }
    const uint8_t bit = uint8_t(1u << (4 + infoNo));
    mFlags = used ? uint8_t(mFlags | bit) : uint8_t(mFlags & ~bit);
}

void StrategicMap::StrategicCell::setOffsets(int infoNo, int x, int z) {
    const bool inRange = infoNo >= 0 && infoNo < kMaxAreas;
    strategicAssert(inRange && (x & 0xc0) == 0, __LINE__, "infoNo >= 0 && infoNo < 4 && ((x&0xc0)==0)");
    strategicAssert(inRange && (z & 0xc0) == 0, __LINE__, "infoNo >= 0 && infoNo < 4 && ((z&0xc0)==0)");
    if (!inRange) return;
    uint8_t& bx = mOffsets[2 * infoNo];
    uint8_t& bz = mOffsets[2 * infoNo + 1];
    // Offsets take six bits, 0 to 63; the top two bits of each byte are preserved. A value of 70
    // is reported above and stored as 6.
    bx = uint8_t((bx & 0xC0) | (x & 0x3F));
    bz = uint8_t((bz & 0xC0) | (z & 0x3F));
}

// Fills a record of 16 bytes: links in bytes 0 to 3, lowest byte first whatever the machine,
// offsets in 4 to 11, flags in 12 and zeros in the rest.
void StrategicMap::StrategicCell::write(uint8_t* out) const {
    for (int i = 0; i < 4; ++i) out[i] = uint8_t(mLinks >> (8 * i));
    std::copy(std::begin(mOffsets), std::end(mOffsets), out + 4);
    out[12] = mFlags;
    out[13] = out[14] = out[15] = 0;
}

// The inverse of write(); the three padding bytes are ignored.
void StrategicMap::StrategicCell::read(const uint8_t* in) {
    mLinks = rawbytes::wordAt(in);
    std::copy(in + 4, in + 12, mOffsets);
    mFlags = in[12];
}

// ---- The map ---------------------------------------------------------------------------------

struct StrategicMap::Area {
    // Number of positions the flood reached; it decides which areas a cell keeps.
    int32_t size = 0;
    // Order in which the flood found the area, from 0. This is not its final number in the cell,
    // which follows from the size.
    int32_t id = 0;
    // Representative position as an offset from the cell's corner.
    int32_t x = 0, z = 0;
};

// A map of 9 bits with cells of 6 bits gets 1 << 3 = 8 cells along that axis, and one smaller than
// a cell still gets 1. The cell counts are computed from the logs, so the logs must be declared
// before them in the class.
StrategicMap::StrategicMap(const std::string& name, Vehicle* vehicle, int xBits, int zBits)
    : mName(name), mVehicle(vehicle), mCellsXLog(std::max(0, xBits - kCellLog)),
      mCellsZLog(std::max(0, zBits - kCellLog)), mCellsX(1 << mCellsXLog), mCellsZ(1 << mCellsZLog) {
    mCells = std::make_unique<StrategicCell[]>(size_t(mCellsX) * size_t(mCellsZ));
    for (int i = 0; i < getCellCount(); ++i) mCells[size_t(i)].clear();
    const int lowest = vehicle != nullptr ? vehicle->getMinSearchLevel() : 0;
    mInfoMap = std::make_unique<CellMap>(name + "Info", lowest + 1, 1, kCellLog, xBits, zBits);
    // A flood queues a position at most once, so this capacity is enough and the queue does not
    // grow.
    mQueue.reserve(kCellPositions);
    mAreaBytes.assign(kCellPositions, uint8_t(kNoArea));
}

StrategicMap::~StrategicMap() = default;

// Pixel value 0 means free. A vehicle without a lowest level map has no free position; the vehicle
// itself must exist.
bool StrategicMap::isFree(int x, int z) const {
    const CellMap* lowest = mVehicle->getMinLevelMap();
    return lowest != nullptr && lowest->getPixel(x, z) == 0;
}

// Reports an area that is out of range or unused; the callers compute a position all the same. The
// range test comes first, so that isUsed() gets a valid number.
void StrategicMap::reportArea(const MapPos& pos, int infoNo) const {
    if (infoNo >= 0 && infoNo < kMaxAreas && constCellInMap(pos).isUsed(infoNo)) return;
    strategicAssert(false, __LINE__, "infoNo >= 0 && infoNo < 4 && constCellInMap(pos).isUsed(infoNo)",
                    spaced(pos) + " " + std::to_string(infoNo));
}

int StrategicMap::getPositionX(const MapPos& pos, int infoNo) const {
    reportArea(pos, infoNo);
    // Corner of the cell plus the area's offset: with cells of 64, x = 200 and offset 14 give 192
    // + 14 = 206.
    return (pos.getX() & ~(kCellSize - 1)) + constCellInMap(pos).getOffsetX(infoNo);
}

int StrategicMap::getPositionZ(const MapPos& pos, int infoNo) const {
    reportArea(pos, infoNo);
    return (pos.getZ() & ~(kCellSize - 1)) + constCellInMap(pos).getOffsetZ(infoNo);
}

// Y holds the area number and not a height.
MapPos StrategicMap::areaPosition(const MapPos& pos, int infoNo) const {
    return MapPos(getPositionX(pos, infoNo), infoNo, getPositionZ(pos, infoNo));
}

// A position is marked visited when it is queued, so each enters the queue once; the positions
// come out in the order of a flood that queues a position again from each neighbour and drops it
// when it is visited already.
template <class Visit>
bool StrategicMap::flood(int cellX, int cellZ, int x, int z, BitBuffer& visited, Visit visit) {
    // Returns true as soon as `visit` does, and false when the area is exhausted or the start is
    // blocked or already visited. It moves to the four direct neighbours and stays inside the
    // cell. `visit` must not start another flood, as that would clear the queue being read.
    mQueue.clear();
    auto enter = [&](int ox, int oz) {
        const unsigned at = unsigned(ox + oz * kCellSize);
        if (visited.getBit(at) || !isFree(cellX + ox, cellZ + oz)) return;
        visited.setBit(at);
        mQueue.push_back(uint16_t(at));
    };
    enter(x, z);
    for (size_t head = 0; head < mQueue.size(); ++head) {
        // Undoes x + z * size: with cells of 64, 130 is x 2 and z 2.
        const int ox = mQueue[head] & (kCellSize - 1), oz = mQueue[head] >> kCellLog;
        if (visit(ox, oz)) return true;
        if (ox > 0) enter(ox - 1, oz);
        if (ox < kCellSize - 1) enter(ox + 1, oz);
        if (oz > 0) enter(ox, oz - 1);
        if (oz < kCellSize - 1) enter(ox, oz + 1);
    }
    return false;
}

void StrategicMap::createStrategicCell(const MapPos& pos) {
    const int cellX = pos.getX() & ~(kCellSize - 1), cellZ = pos.getZ() & ~(kCellSize - 1);
    if (mVehicle == nullptr || mVehicle->getMinLevelMap() == nullptr) {
        strategicAssert(false, __LINE__, "mVehicle->getMinLevelMap()", spaced(pos));
        return;
    }
    const CellMap* lowest = mVehicle->getMinLevelMap();
    const unsigned minLevel = unsigned(mVehicle->getMinSearchLevel());
    const unsigned maxLevel = unsigned(std::max(mVehicle->getMinSearchLevel(), mVehicle->getMaxSearchLevel()));
    const CellMap* levels[32] = {};
    for (unsigned level = minLevel; level <= maxLevel && level < 32; ++level)
        levels[level] = mVehicle->getLocalMap()->getLevelMap(int(level));
    // One start for each lowest-level pixel is enough, since all the positions of a pixel share
    // its value.
    const int step = 1 << minLevel;

    // Flood every area from its first free position, rating its positions.
    mVisited.clear();
    std::fill(mAreaBytes.begin(), mAreaBytes.end(), uint8_t(kNoArea));
    std::vector<Area> areas;
    uint8_t counter = 0;
    for (int z = 0; z < kCellSize; z += step) {
        for (int x = 0; x < kCellSize; x += step) {
            // mVisited is kept across the floods of this cell, so each free position joins exactly
            // one area.
            if (mVisited.getBit(unsigned(x + z * kCellSize)) || !isFree(cellX + x, cellZ + z)) continue;
            Area area;
            area.id = counter++;
            area.x = x;
            area.z = z;
            unsigned bestLevel = 0;
            // 64 is the distance of offset (0, 0), the largest there is. An area no position
            // improves on keeps its first position, set just above.
            int bestDistance = 64;
            flood(cellX, cellZ, x, z, mVisited, [&](int ox, int oz) {
                ++area.size;
                mAreaBytes[size_t(ox + oz * kCellSize)] = uint8_t(area.id);
                // Goes down from the coarsest level to the first one where this position is free.
                // The lowest level needs no test, because the flood enters only free positions.
                unsigned level = maxLevel;
                while (level > minLevel &&
                       (levels[level] == nullptr || levels[level]->getPixel(cellX + ox, cellZ + oz) != 0))
                    --level;
                const int distance = std::abs(32 - ox) + std::abs(32 - oz);
                // The coarser free level wins, then the smaller distance to the middle of the
                // cell: level 3 at distance 20 beats level 2 at distance 4.
                if (level > bestLevel || (level == bestLevel && distance < bestDistance)) {
                    bestLevel = level;
                    bestDistance = distance;
                    // The centre of the free pixel is stored instead of the position itself:
                    // offset 21 at level 3 becomes 16 + 4 = 20.
                    area.x = levelCentre(ox, level);
                    area.z = levelCentre(oz, level);
                }
                return false;
            });
            strategicAssert(area.size != 0, __LINE__, "area");
            areas.push_back(area);
        }
    }
    // Ordered by size; equal sizes stay in the order they were entered.
    std::stable_sort(areas.begin(), areas.end(), [](const Area& a, const Area& b) { return a.size < b.size; });

    // The four largest are kept, the last entered first among equals.
    if (areas.size() > size_t(kMaxAreas))
        zarn::streamWarning() << "MORE THAN 4 AREAS IN A STRATEGIC CELL: " << pos.getX() << " " << pos.getZ();
    StrategicCell& cell = cellInMap(pos);
    // Clears the links as well, which is why update() links only after all the cells are built.
    // The flag for more than four areas has to be set after this.
    cell.clear();
    if (areas.size() > size_t(kMaxAreas)) cell.setMoreThanFourAreas();
    // -1 marks an unused slot; it matches no byte of mAreaBytes, as those are 0 to 255.
    int keptIds[kMaxAreas] = {-1, -1, -1, -1};
    // Walks from the largest area down. Sizes 5, 9, 9, 2, 7, 1 with ids 0 to 5 give areas 0 to 3
    // the ids 2, 1, 4 and 0; ids 3 and 5 are dropped.
    auto it = areas.rbegin();
    for (int n = 0; n < kMaxAreas; ++n) {
        if (it == areas.rend()) {
            cell.setUsed(n, false);
            continue;
        }
        cell.setOffsets(n, it->x, it->z);
        // The stored offset is a pixel centre and may not be a position the flood rated, so it is
        // checked against the lowest level.
        strategicAssert(lowest->getPixel(cellX + it->x, cellZ + it->z) == 0, __LINE__,
                        "mVehicle->getMinLevelMap()->getPixel(cellX+it->second.x, cellZ+it->second.z) == 0");
        cell.setUsed(n, true);
        keptIds[n] = it->id;
        ++it;
    }

    // The area map's pixels of the kept areas.
    if (mInfoMap->isCellShared(int(cellIndex(pos))))
        mInfoMap->unPack(MapPos(cellX, 0, cellZ), MapPos(cellX + kCellSize, 0, cellZ + kCellSize));
    for (int z = 0; z < kCellSize; z += step) {
        for (int x = 0; x < kCellSize; x += step) {
            // Positions of dropped areas match no slot and keep the 3 that update() wrote. So 3
            // can mean area 3 or a dropped area, which getStrategicCellInfoNo() sorts out.
            const int id = mAreaBytes[size_t(x + z * kCellSize)];
            for (int n = 0; n < kMaxAreas; ++n) {
                if (id != keptIds[n]) continue;
                const MapPos at(cellX + x, 0, cellZ + z);
                const unsigned held = mInfoMap->getPixel(at);
                // 3 is the initial value. Another number means that a second area has already
                // written this pixel, which can cover several positions.
                if (held != unsigned(n) && held != 3u)
                    zarn::streamWarning() << "Redundant information at: " << at.getX() << " " << at.getZ();
                mInfoMap->setPixel(at, unsigned(n));
                strategicAssert(mInfoMap->getPixel(at) == unsigned(n), __LINE__,
                                "mInfoMap->getPixel(cellX + x, cellZ + z) == id");
                break;
            }
        }
    }
}

// ---- The whole map ---------------------------------------------------------------------------

bool StrategicMap::searchBetweenCell(const MapPos& pos, bool vertical, int fromInfo, int toInfo) {
    const int cellX = pos.getX() & ~(kCellSize - 1), cellZ = pos.getZ() & ~(kCellSize - 1);
    const MapPos start = areaPosition(pos, fromInfo);
    MapPos neighbour = pos;
    if (vertical)
        neighbour.add(0, 0, kCellSize);
    else
        neighbour.add(kCellSize, 0, 0);
    const MapPos goal = areaPosition(neighbour, toInfo);
    const MapPos boxMin(cellX, 0, cellZ);
    // The box covers just the two cells, so a link does not depend on a detour through a third.
    const MapPos boxMax = vertical ? MapPos(cellX + kCellSize, 0, cellZ + 2 * kCellSize)
                                   : MapPos(cellX + 2 * kCellSize, 0, cellZ + kCellSize);
    AStarLocalSearch kind;
    kind.initStrategic(mVehicle, start, goal, boxMin, boxMax);
    return AStar::Strategic.search(&kind);
}

// Tries each used area of this cell against each used one of its neighbour, up to 16 searches. The
// neighbour must lie on the map, which update() ensures.
void StrategicMap::linkCells(int x, int z, bool vertical) {
    const MapPos corner(x, 0, z);
    MapPos next = corner;
    if (vertical)
        next.add(0, 0, kCellSize);
    else
        next.add(kCellSize, 0, 0);
    const StrategicCell& other = constCellInMap(next);
    for (int i = 0; i < kMaxAreas; ++i) {
        if (!constCellInMap(corner).isUsed(i)) continue;
        for (int k = 0; k < kMaxAreas; ++k) {
            if (!other.isUsed(k)) continue;
            const bool linked = searchBetweenCell(corner, vertical, i, k);
            zarn::formatDebug(vertical ? "StrategicSearch vertical (%d, %d) startInfo=%d, endInfo=%d result: %s"
                                       : "StrategicSearch horizontal (%d, %d) startInfo=%d, endInfo=%d result: %s",
                              x, z, i, k, linked ? "Success!" : "Failure");
            // Bits 0 to 15 are links towards larger z, 16 to 31 towards larger x. A horizontal
            // link from area 2 to area 1 is bit 16 + 8 + 1 = 25. Only the cell with the smaller
            // coordinate holds the link.
            if (linked) cellInMap(corner).setLink((vertical ? 0 : 16) + 4 * i + k);
        }
    }
}

// Visits every grid position and only reports: the area found must be in use, and its stored
// position must be on the map and free.
void StrategicMap::checkMap() {
    const CellMap* lowest = mVehicle->getMinLevelMap();
    for (int z = 0; z < MapPos::mSizeZ; ++z) {
        for (int x = 0; x < MapPos::mSizeX; ++x) {
            const MapPos pos(x, 0, z);
            const int cellInfo = getStrategicCellInfoNo(pos);
            // Blocked positions and those of dropped areas have nothing to check.
            if (cellInfo == -1) continue;
            if (!isUsed(pos, cellInfo)) {
                strategicAssert(false, __LINE__, "isUsed(pos,cellInfo)", spaced(pos));
                continue;
            }
            const MapPos stratPos = areaPosition(pos, cellInfo);
            if (!stratPos.isValid())
                strategicAssert(false, __LINE__, "stratPos.isValid()", spaced(stratPos));
            else if (lowest->getPixel(stratPos) != 0)
                strategicAssert(false, __LINE__, "mVehicle->getMinLevelMap()->getPixel(stratPos) == 0",
                                spaced(stratPos));
        }
    }
}

// The region passed in is not used; the whole map is rebuilt.
void StrategicMap::update(const MapPos&, const MapPos&) {
    const CellMap* lowest = mVehicle != nullptr ? mVehicle->getMinLevelMap() : nullptr;
    if (lowest == nullptr) {
        strategicAssert(false, __LINE__, "mVehicle->getMinLevelMap()", mName);
        return;
    }
    const int sizeX = MapPos::mSizeX, sizeZ = MapPos::mSizeZ;
    // Every pixel 3 (each pixel written once: it covers 2^pixel log grid steps a side).
    mInfoMap->unPack(MapPos(0, 0, 0), MapPos(0, 0, 0));
    const int pixel = 1 << mInfoMap->getPixelLog();
    for (int z = 0; z < sizeZ; z += pixel)
        for (int x = 0; x < sizeX; x += pixel) mInfoMap->setPixel(MapPos(x, 0, z), 3);
    // The cells, rows in increasing z.
    for (int z = 0; z < sizeZ; z += kCellSize) {
        for (int x = 0; x < sizeX; x += kCellSize) {
            const MapPos corner(x, 0, z);
            createStrategicCell(corner);
            for (int n = 0; n < kMaxAreas; ++n) {
                if (!constCellInMap(corner).isUsed(n)) continue;
                const unsigned value = lowest->getPixel(getPositionX(corner, n), getPositionZ(corner, n));
                if (value != 0) zarn::streamDebug() << "Invalid strategic coordinate: " << n << " " << value;
            }
        }
    }
    // Links towards larger z, then larger x.
    for (int z = 0; z < sizeZ; z += kCellSize) {
        for (int x = 0; x < sizeX; x += kCellSize) {
            // The last row and column have no neighbour on that side. Links to smaller coordinates
            // are already held by the cells there.
            if (z + kCellSize < sizeZ) linkCells(x, z, true);
            if (x + kCellSize < sizeX) linkCells(x, z, false);
        }
    }
    // The finished map checks itself.
    checkMap();
}

// ---- Queries ---------------------------------------------------------------------------------

int StrategicMap::getStrategicCellInfoNo(const MapPos& pos) {
    if (!pos.isValid()) {
        strategicAssert(false, __LINE__, "pos.isValid()", spaced(pos));
        return -1;
    }
    // A blocked position belongs to no area, whatever its pixel in the area map says.
    if (mVehicle == nullptr || !isFree(pos.getX(), pos.getZ())) return -1;
    const unsigned value = mInfoMap->getPixel(pos);
    // 0 to 2 are unambiguous, since only 3 doubles as the initial value.
    if (value != 3u) return int(value);
    const StrategicCell& cell = constCellInMap(pos);
    // With at most four areas none was dropped, so a free position showing 3 is in area 3.
    if (!cell.hasMoreThanFourAreas()) return 3;
    // More than four areas: a pixel of 3 is area 3 or one of the areas not kept.
    strategicAssert(cell.isUsed(3), __LINE__, "isUsed(infoNo)");
    const int cellX = pos.getX() & ~(kCellSize - 1), cellZ = pos.getZ() & ~(kCellSize - 1);
    const int targetX = cell.getOffsetX(3), targetZ = cell.getOffsetZ(3);
    BitBuffer& visited = lookupVisited();
    visited.clear();
    // Floods from the position and stops at area 3's stored offset. If the flood ends without
    // meeting it, the position lies in a dropped area and has no number.
    const bool reached = flood(cellX, cellZ, pos.getX() - cellX, pos.getZ() - cellZ, visited,
                               [&](int ox, int oz) { return ox == targetX && oz == targetZ; });
    return reached ? 3 : -1;
}

// Finds the area by searching instead of reading the area map: the first used area, in order of
// number, that a search inside the cell reaches from the position.
int StrategicMap::getStrategicCellInfoNoSearch(const MapPos& pos) {
    const int cellX = pos.getX() & ~(kCellSize - 1), cellZ = pos.getZ() & ~(kCellSize - 1);
    const MapPos boxMin(cellX, 0, cellZ), boxMax(cellX + kCellSize, 0, cellZ + kCellSize);
    for (int n = 0; n < kMaxAreas; ++n) {
        if (!constCellInMap(pos).isUsed(n)) continue;
        AStarLocalSearch kind;
        kind.initStrategic(mVehicle, pos, areaPosition(pos, n), boxMin, boxMax);
        if (AStar::Strategic.search(&kind)) return n;
    }
    return -1;
}

// One area being expanded: its cell's position and area, and where in the walk over the sides of
// neighbour areas 0 to 3 it stands.
struct StrategicMap::Frame {
    MapPos current;
    int area;
    int k;
    int side;
};

// The visit as a walk with a stack of its own, in the order of the visit that enters each
// neighbour area at once: for each neighbour area k, the sides below, right, above and left.
void StrategicMap::getStrategicPositionWithInRadius(const MapPos& pos, std::vector<MapPos>& out, float radius) {
    // Written as a negation so that a NaN radius returns here too.
    if (!(radius > 0.0f)) return;
    const int startArea = getStrategicCellInfoNo(pos);
    if (startArea == -1) return;
    const float r2 = radius * radius;
    std::vector<Frame> stack;
    auto visit = [&](const MapPos& current, int area) {
        const MapPos p = areaPosition(current, area);
        // An area is listed before the distance test, so the result includes the first areas
        // beyond the radius, which are not expanded. With radius 100, offset (60, 80) gives 10000
        // and is expanded, while (64, 80) gives 10496 and is only listed.
        out.push_back(p);
        // 64-bit products keep the squares from overflowing on a large map.
        const int64_t dx = int64_t(pos.getX()) - p.getX(), dz = int64_t(pos.getZ()) - p.getZ();
        if (float(dx * dx + dz * dz) > r2) return;
        stack.push_back({current, area, 0, 0});
    };
    visit(pos, startArea);
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.k == kMaxAreas) {
            stack.pop_back();
            continue;
        }
        // Copied because visit() may push onto the stack and move its frames, which would leave
        // `f` dangling.
        const int k = f.k, area = f.area, side = f.side;
        MapPos next = f.current;
        // Where the walk goes on after this side: the next side, or the next k.
        if (++f.side == 4) {
            f.side = 0;
            ++f.k;
        }
        const StrategicCell& here = constCellInMap(next);
        bool enter = false, nextK = false;
        switch (side) {
            case 0:
            case 1:
                // Links to larger coordinates are in this cell, indexed by its own area first and
                // the neighbour's second.
                if (!here.hasLink((side == 0 ? 0 : 16) + 4 * area + k)) break;
                if (side == 0)
                    next.add(0, 0, kCellSize);
                else
                    next.add(kCellSize, 0, 0);
                if (!next.isValid() || constCellInMap(next).isMarked(k))
                    nextK = true;
                else
                    enter = true;
                break;
            default:
                // For smaller coordinates the neighbour holds the link, so the indices swap: side
                // 2 with area 1 and neighbour area 3 tests bit 12 + 1 = 13 there.
                if (side == 2)
                    next.sub(0, 0, kCellSize);
                else
                    next.sub(kCellSize, 0, 0);
                if (!next.isValid() || !constCellInMap(next).isUsed(k)) break;
                if (constCellInMap(next).isMarked(k))
                    nextK = true;
                else if (constCellInMap(next).hasLink((side == 2 ? 0 : 16) + 4 * k + area))
                    enter = true;
                break;
        }
        if (nextK) {
            Frame& top = stack.back();
            // A side of 0 means that the advance above has already moved on to the next k; adding
            // one again would skip an area.
            if (top.side != 0) {
                top.side = 0;
                ++top.k;
            }
        } else if (enter) {
            // Marked before it is expanded, so a link leading back here does not enter the area
            // again.
            cellInMap(next).mark(k);
            visit(next, k);
        }
    }
    // Every marked area was listed by visit(), so this reaches all the marks; any left behind
    // would block areas in the next query. Entries the caller already had in `out` stay there.
    for (const MapPos& listed : out) cellInMap(listed).clearMarks();
}

// ---- Files -----------------------------------------------------------------------------------

bool StrategicMap::save(const std::string& folder) const {
    const std::string file = mName + ".raw";
    zarn::formatDebug("saveAIMaps %s", file.c_str());
    std::string bytes;
    bytes.reserve(8 + size_t(getCellCount()) * kRecordBytes);
    // The cell counts come first, so that load() can refuse a file made for a map of another size.
    rawbytes::appendWord(bytes, uint32_t(mCellsX));
    rawbytes::appendWord(bytes, uint32_t(mCellsZ));
    uint8_t record[kRecordBytes];
    for (int i = 0; i < getCellCount(); ++i) {
        mCells[size_t(i)].write(record);
        bytes.append(reinterpret_cast<const char*>(record), kRecordBytes);
    }
    // Written beside the old file and renamed over it: a full disk or a crash keeps the old map.
    if (!zarn::io::replaceFileContents(folder + file, bytes)) return false;
    // Written only after the cells are in place, since load() needs both files.
    mInfoMap->saveRawFile(folder);
    return true;
}

bool StrategicMap::load(const std::string& folder) {
    const std::string file = mName + ".raw";
    zarn::formatDebug("loadAIMaps %s", file.c_str());
    zarn::io::File in;
    if (!in.open(folder + file, zarn::io::Open, zarn::io::Read, 0)) return false;
    const size_t expected = 8 + size_t(getCellCount()) * kRecordBytes;
    std::vector<uint8_t> bytes;
    // Asks for one byte more than a correct file has, which shows up a longer file without reading
    // all of it.
    const size_t got = rawbytes::readUpTo(*in.getStream(), bytes, expected + 1);
    const std::string what = "the strategic map file \"" + zarn::escapeForLog(folder + file) + "\"";
    if (got < 8) {
        zarn::streamWarning() << "Refused " << what << ": it ends inside its cell counts; the map "
                              << zarn::escapeForLog(mName) << " keeps its cells";
        return false;
    }
    // The counts are checked before the length, so a file of another map size gets its own
    // message.
    if (int32_t(rawbytes::wordAt(bytes.data())) != mCellsX || int32_t(rawbytes::wordAt(bytes.data() + 4)) != mCellsZ) {
        const std::string text = "Wrong StrategicMap format: " + mName + ". Must generate new maps. Press ignore!!!";
        strategicAssert(false, __LINE__, "false", text);
        return false;
    }
    if (got != expected) {
        zarn::streamWarning() << "Refused " << what << ": "
                              << (got > expected ? "it goes on after the record of its last cell"
                                                 : "it holds " + std::to_string(got) + " bytes, not the " +
                                                       std::to_string(expected) + " of its cells")
                              << "; the map " << zarn::escapeForLog(mName) << " keeps its cells";
        return false;
    }
    // The marks belong to a running radius query, never to a file.
    auto cells = std::make_unique<StrategicCell[]>(size_t(getCellCount()));
    // Read into a separate array, so the current cells stay untouched until nothing can fail any
    // more.
    for (int i = 0; i < getCellCount(); ++i) {
        cells[size_t(i)].read(bytes.data() + 8 + size_t(i) * kRecordBytes);
        cells[size_t(i)].clearMarks();
    }
    // Loaded before the cells are swapped: if it fails, the old cells stay in use.
    if (!mInfoMap->loadRawFile(folder)) return false;
    mCells = std::move(cells);
    return true;
}

}  // namespace vosk::qv::ai
