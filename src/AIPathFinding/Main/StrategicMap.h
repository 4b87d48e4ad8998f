#pragma once
// The coarse map of one search type. The grid is cut into strategic cells of 64 x 64 grid steps;
// in each cell the connected areas that the type's vehicle can use at its lowest search level are
// found, the four largest kept (numbered 0 to 3 by decreasing size), each with one representative
// position, and an area map of two bits a pixel tells which kept area each pixel belongs to (3
// also where none claimed it). Areas of neighbouring cells are linked where a box-bounded local
// search joins their representative positions inside the two cells; the strategic search plans
// routes over these areas and links.
//
// Files: the map file (folder + name + ".raw": the cell counts along x and z and 16 bytes a cell,
// little-endian) and the area map's raw file (folder + name + "Info.raw"). Saving replaces the
// map file at once; loading reads the file aside and takes its cells only when its size is that
// of the map's cells and the area map has loaded too, so a damaged file leaves the map as it was.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AIPathFinding/Main/BitBuffer.h"
#include "AIPathFinding/MapPos.h"

namespace vosk::qv::ai {

class CellMap;
class Vehicle;

class StrategicMap {
public:
    static constexpr int kCellLog = 6;
    static constexpr int kCellSize = 1 << kCellLog;
    static constexpr int kCellPositions = kCellSize * kCellSize;
    static constexpr int kMaxAreas = 4;
    static constexpr unsigned kRecordBytes = 16;

    // One strategic cell: 16 bytes, laid out as in the map file.
    class StrategicCell {
    public:
        // Links, area offsets and the marks and in-use bits all 0.
        void clear();
        // Area infoNo (0 to 3) is in use; another number is reported and answers false.
        bool isUsed(int infoNo) const;
        void setUsed(int infoNo, bool used);
        int getOffsetX(int infoNo) const { return mOffsets[2 * (infoNo & 3)] & 0x3F; }
        int getOffsetZ(int infoNo) const { return mOffsets[2 * (infoNo & 3) + 1] & 0x3F; }
        // Each offset below 64; the flag bits 6 and 7 of the byte are kept.
        void setOffsets(int infoNo, int x, int z);
        bool hasMoreThanFourAreas() const { return (mOffsets[0] & 0x40) != 0; }
        void setMoreThanFourAreas() { mOffsets[0] = uint8_t(mOffsets[0] | 0x40); }
        // Bit 4i + k: area i reaches area k of the cell below (z + 64); bit 16 + 4i + k: of the
        // cell to the right (x + 64).
        bool hasLink(int bit) const { return ((mLinks >> (bit & 31)) & 1u) != 0; }
        void setLink(int bit) { mLinks |= 1u << (bit & 31); }
        uint32_t getLinks() const { return mLinks; }
        // The radius query's mark of area k (0 to 3).
        bool isMarked(int k) const { return ((mFlags >> (k & 3)) & 1u) != 0; }
        void mark(int k) { mFlags = uint8_t(mFlags | (1u << (k & 3))); }
        void clearMarks() { mFlags = uint8_t(mFlags & 0xF0); }
        uint8_t getFlags() const { return mFlags; }

        // The 16 bytes of the file record (padding 0), and back (padding ignored).
        void write(uint8_t* out) const;
        void read(const uint8_t* in);

    private:
        uint32_t mLinks = 0;
        uint8_t mOffsets[8] = {};
        uint8_t mFlags = 0;
        // Bytes 13 to 15: padding, written as 0.
    };

    StrategicMap(const std::string& name, Vehicle* vehicle, int xBits, int zBits);
    ~StrategicMap();
    StrategicMap(const StrategicMap&) = delete;
    StrategicMap& operator=(const StrategicMap&) = delete;

    // Builds the whole map; the corners are those of a region, but the map is always rebuilt whole.
    void update(const MapPos& min, const MapPos& max);
    void createStrategicCell(const MapPos& pos);
    bool searchBetweenCell(const MapPos& pos, bool vertical, int fromInfo, int toInfo);

    // The kept area of a grid position, or -1 when the position is blocked, in no kept area or off
    // the grid (the last reported).
    int getStrategicCellInfoNo(const MapPos& pos);
    // The first area of pos's cell whose representative position a local search reaches from pos
    // inside the cell, or -1.
    int getStrategicCellInfoNoSearch(const MapPos& pos);
    // Appends the representative positions of the areas reached through links from pos's area,
    // expanding those within the radius.
    void getStrategicPositionWithInRadius(const MapPos& pos, std::vector<MapPos>& out, float radius);

    // The cell holding pos (a position off the grid wraps onto it).
    const StrategicCell& constCellInMap(const MapPos& pos) const { return mCells[cellIndex(pos)]; }
    int getPositionX(const MapPos& pos, int infoNo) const;
    int getPositionZ(const MapPos& pos, int infoNo) const;
    bool isUsed(const MapPos& pos, int cellInfo) const { return constCellInMap(pos).isUsed(cellInfo); }

    bool save(const std::string& folder) const;
    bool load(const std::string& folder);

    const std::string& getName() const { return mName; }
    CellMap* getInfoMap() const { return mInfoMap.get(); }
    int getCellsX() const { return mCellsX; }
    int getCellsZ() const { return mCellsZ; }
    int getCellCount() const { return mCellsX * mCellsZ; }
    const StrategicCell& getCell(int index) const { return mCells[size_t(index)]; }

private:
    struct Area;
    struct Frame;

    size_t cellIndex(const MapPos& pos) const {
        return size_t((pos.getX() >> kCellLog) & (mCellsX - 1)) +
               size_t((pos.getZ() >> kCellLog) & (mCellsZ - 1)) * size_t(mCellsX);
    }
    StrategicCell& cellInMap(const MapPos& pos) { return mCells[cellIndex(pos)]; }
    // The representative position of area infoNo of pos's cell, the area number as its level.
    MapPos areaPosition(const MapPos& pos, int infoNo) const;
    void reportArea(const MapPos& pos, int infoNo) const;
    bool isFree(int x, int z) const;
    // Breadth-first over the free positions of the cell at (cellX, cellZ) from the offsets (x, z),
    // neighbours x - 1, x + 1, z - 1, z + 1; visit(offset x, offset z) is called in flood order
    // and stops the flood by answering true. Positions already set in `visited` are not entered.
    template <class Visit>
    bool flood(int cellX, int cellZ, int x, int z, BitBuffer& visited, Visit visit);
    void linkCells(int x, int z, bool vertical);
    void checkMap();

    std::string mName;
    std::unique_ptr<StrategicCell[]> mCells;
    std::unique_ptr<CellMap> mInfoMap;
    Vehicle* mVehicle;
    int32_t mCellsXLog;
    int32_t mCellsZLog;
    int32_t mCellsX;
    int32_t mCellsZ;
    // The cell build's buffers, reused from cell to cell.
    BitBuffer mVisited{kCellPositions};
    std::vector<uint16_t> mQueue;
    std::vector<uint8_t> mAreaBytes;
};

static_assert(sizeof(StrategicMap::StrategicCell) == 16);

}  // namespace vosk::qv::ai
