#pragma once
// A raster over the x-z plane of the path-finding grid with 1, 2, 4, 8 or 16 bits a pixel, in
// square cells of 32-bit words. A cell whose words all hold one value shares a special block of
// that value instead of owning one: a new map has the specials 0 and 0xFFFFFFFF, and every cell
// shares the first. Writers unpack the region they write (each cell gets a private block from the
// map's pool), write, and pack it again to share what came out uniform; reading is allowed in any
// state.
//
// Pixel access is shifting and masking on the cell's block. A map of one bit a pixel also keeps,
// once asked for it, all its pixels as one flat raster of bits: every write marks its cell, and
// the cells written since are copied into the raster when it is asked for again. In builds with
// assertions (no NDEBUG)
// a position off the map, or a write into a shared block, is reported and nothing is touched;
// elsewhere the caller keeps to the map and to unpacked cells.
//
// Files: the raw file (folder + name + ".raw") holds the five logs, the special values and one
// record per cell, every value 32-bit little-endian; the 8-bit image (folder + name + "8Bit.raw")
// one byte per pixel, rows in increasing z. Saving builds the whole file in memory and replaces
// the old one at once; loading reads the whole file aside and takes it only when all of it is
// sound, so a damaged file is refused with a warning and the map keeps every pixel it had.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "AIPathFinding/Main/Brush.h"
#include "AIPathFinding/Main/CellBlockPool.h"
#include "AIPathFinding/MapPos.h"

namespace vosk::zarn::io {
class IStream;
}

namespace vosk::qv::ai {

class CellMap final {
public:
    // Base-2 logarithms of the grid steps per pixel side, the bits per pixel (0 to 4), the grid
    // steps per cell side and the map's size in grid steps along x and z.
    CellMap(const std::string& name, int pixelLog, int bitsLog, int cellLog, int xLog, int zLog);
    ~CellMap();
    CellMap(const CellMap&) = delete;
    CellMap& operator=(const CellMap&) = delete;

    // Replaces the pixel's bits with value (below 2 to the bits per pixel; not masked).
    virtual void setPixel(const MapPos& pos, unsigned value) {
        if (!checkWrite(pos.getX(), pos.getZ())) return;
        write(pos.getX(), pos.getZ(), value);
    }
    // Writes value only when the pixel holds less; returns what it held.
    virtual unsigned orPixel(const MapPos& pos, unsigned value) {
        if (!checkRead(pos.getX(), pos.getZ())) return 0;
        const unsigned held = read(pos.getX(), pos.getZ());
        if (held < value && checkWrite(pos.getX(), pos.getZ())) write(pos.getX(), pos.getZ(), value);
        return held;
    }
    // ORs bits into the pixels from (x, z) on within their word: on a map of one-bit pixels one
    // grid step wide, with x a multiple of 32, bit i is pixel (x + i, z).
    void orWordBits(int x, int z, uint32_t bits) {
        if (!checkWrite(x, z)) return;
        const uint32_t bit = bitOffset(x, z);
        const size_t cell = cellIndex(x, z);
        markWritten(cell);
        m_cells[cell][bit >> 5] |= bits << (bit & 31u);
    }
    // The word of pixels from (x, z) on, shifted down to them (the same layout as orWordBits).
    uint32_t getWordBits(int x, int z) const {
        if (!checkRead(x, z)) return 0;
        const uint32_t bit = bitOffset(x, z);
        return m_cells[cellIndex(x, z)][bit >> 5] >> (bit & 31u);
    }
    virtual unsigned getPixel(const MapPos& pos) const { return getPixel(pos.getX(), pos.getZ()); }
    [[gnu::always_inline]] unsigned getPixel(int x, int z) const {
        if (!checkRead(x, z)) return 0;
        return read(x, z);
    }

    // The pixels as one raster of bits, for a map of one bit a pixel (null for any other): row
    // after row of pixels, (1 << getFlatRowWordsLog()) 64-bit words a row, the pixel of grid step
    // (x, z) bit (px & 63) of word (pz << row words log) + (px >> 6), px = x >> pixel log and
    // pz = z >> pixel log. Up to date with every write when it returns; the raster stays where it
    // is for the map's life.
    const uint64_t* getFlatBits() const;
    int getFlatRowWordsLog() const { return m_flatRowWordsLog; }

    // The brush centred on (x, z), halves rounded down; covered positions off the grid (or off the
    // map) are skipped.
    void setBlob(int x, int z, unsigned value, const Brush& brush);
    void orBlob(int x, int z, unsigned value, const Brush& brush);

    // Every cell of the region gets a private block; equal corners (or corners in one cell column
    // or row) take the whole width (height) of the map.
    void unPack(const MapPos& min, const MapPos& max);
    // Every cell of the region whose words equal a special block's shares that block again.
    void pack(const MapPos& min, const MapPos& max);

    void addSpecialCell(unsigned value);
    // The first special block whose first word is value, or null.
    const uint32_t* getSpecialCell(unsigned value) const;
    // The place of that very block among the specials, or -1.
    int getSpecialCellId(const uint32_t* block) const;
    // The first special block whose words all equal block's, or block itself.
    const uint32_t* getSpecialCell(const uint32_t* block) const;

    bool saveRawFile(const std::string& folder);
    bool loadRawFile(const std::string& folder);
    // The same content on an open stream, without a file and without the progress lines. The
    // stream may go on after the map's records.
    bool saveRawFile(zarn::io::IStream* stream);
    bool loadRawFile(zarn::io::IStream* stream);
    bool save8BitRawFile(const std::string& folder) const;
    bool load8BitRawFile(const std::string& folder);

    const std::string& getName() const { return m_name; }
    int getWordsPerCell() const { return m_wordsPerCell; }
    int getWordsPerCellLog() const { return m_wordsPerCellLog; }
    int getCellSize() const { return m_cellSize; }
    int getCellLog() const { return m_cellLog; }
    int getCellsX() const { return m_cellsX; }
    int getCellsXLog() const { return m_cellsXLog; }
    int getCellsZ() const { return m_cellsZ; }
    int getCellsZLog() const { return m_cellsZLog; }
    int getBitsPerPixelLog() const { return m_bitsPerPixelLog; }
    int getBitsPerPixel() const { return m_bitsPerPixel; }
    int getPixelLog() const { return m_pixelLog; }
    int getRowBitsLog() const { return m_rowBitsLog; }
    int getCellCount() const { return m_cellsX * m_cellsZ; }
    size_t getSpecialCount() const { return m_specials.size(); }
    // The block of cell index (x >> cell log) + (z >> cell log) * cells along x.
    const uint32_t* getCell(int index) const { return m_cells[size_t(index)]; }
    bool isCellShared(int index) const { return getSpecialCellId(m_cells[size_t(index)]) >= 0; }
    // Width and height of the 8-bit image: the map's extent in pixels.
    int getImageWidth() const { return (m_cellsX << m_cellLog) >> m_pixelLog; }
    int getImageHeight() const { return (m_cellsZ << m_cellLog) >> m_pixelLog; }
    const CellBlockPool& getPool() const { return m_pool; }

private:
    struct Loaded;

    bool isOnMap(int x, int z) const {
        return (uint32_t(x) >> m_cellLog) < uint32_t(m_cellsX) && (uint32_t(z) >> m_cellLog) < uint32_t(m_cellsZ);
    }
    // The cell's column and row come from one shift of each coordinate by the cell log (the row
    // times the cells along x is one multiplication); the pixel's bits within the cell from two
    // small tables over the positions within a cell side, so that no other shift count has to
    // pass through the count register.
    size_t cellIndex(int x, int z) const {
        return size_t(uint32_t(x) >> m_cellLog) + size_t(uint32_t(z) >> m_cellLog) * size_t(uint32_t(m_cellsX));
    }
    // The pixel's number within its cell (column + row x pixels per row) times the bits a pixel.
    uint32_t bitOffset(int x, int z) const {
        return m_columnBits[uint32_t(x) & m_cellMask] + m_rowBits[uint32_t(z) & m_cellMask];
    }
    // A pixel never straddles two words, and a block's words lie in pairs at multiples of 8 bytes:
    // the pair holding the pixel is read as one little-endian 64-bit value, which measured faster
    // than the single word.
    [[gnu::always_inline]] unsigned read(int x, int z) const {
        const uint32_t bit = bitOffset(x, z);
        uint64_t pair;
        std::memcpy(&pair,
                    reinterpret_cast<const unsigned char*>(m_cells[cellIndex(x, z)]) + size_t(bit >> 6) * sizeof pair,
                    sizeof pair);
        return unsigned(pair >> (bit & 63u)) & m_pixelMask;
    }
    void write(int x, int z, unsigned value) {
        const uint32_t bit = bitOffset(x, z);
        const size_t cell = cellIndex(x, z);
        markWritten(cell);
        uint32_t& word = m_cells[cell][bit >> 5];
        word = (word & ~(m_pixelMask << (bit & 31u))) | (value << (bit & 31u));
    }
#ifdef NDEBUG
    static bool checkRead(int, int) { return true; }
    static bool checkWrite(int, int) { return true; }
#else
    bool checkRead(int x, int z) const {
        if (isOnMap(x, z)) [[likely]]
            return true;
        reportOffMap(x, z);
        return false;
    }
    bool checkWrite(int x, int z) const {
        if (!checkRead(x, z)) return false;
        if (!isCellShared(int(cellIndex(x, z)))) [[likely]]
            return true;
        reportSharedWrite(x, z);
        return false;
    }
    void reportOffMap(int x, int z) const;
    void reportSharedWrite(int x, int z) const;
#endif

    // The cell's pixels are to be copied into the flat raster again; a write into a shared block
    // changes every cell that shares it, so then all of them are.
    void markWritten(size_t cell) {
        // Before the raster is first asked for, it is made from every cell.
        if (m_flatDirty.empty()) return;
        if (!isPrivate(m_cells[cell])) {
            markAllWritten();
            return;
        }
        m_flatDirty[cell >> 6] |= uint64_t(1) << (cell & 63u);
        m_flatStale = true;
    }
    void markAllWritten();
    void copyToFlat(size_t cell) const;

    template <class Stamp>
    void stamp(int x, int z, const Brush& brush, Stamp apply);
    template <class Visit>
    void walkRegion(const MapPos& min, const MapPos& max, Visit visit);
    bool isPrivate(const uint32_t* block) const { return getSpecialCellId(block) < 0; }
    void fill(uint32_t* block, unsigned value) const;
    std::string rawFileBytes();
    bool readRaw(zarn::io::IStream& in, bool wholeFile, const std::string& what);
    bool take(Loaded& loaded, const std::string& what);
    void refuse(const std::string& what, const std::string& fault) const;

    int32_t m_wordsPerCell;
    int32_t m_wordsPerCellLog;
    int32_t m_cellSize;
    int32_t m_cellLog;
    int32_t m_cellsX;
    int32_t m_cellsXLog;
    int32_t m_cellsZ;
    int32_t m_cellsZLog;
    int32_t m_bitsPerPixelLog;
    int32_t m_bitsPerPixel;
    int32_t m_pixelLog;
    int32_t m_rowBitsLog;
    uint32_t m_pixelMask;
    // The grid steps within a cell side, and per step along x (z) the first bit of its pixel's
    // column (row) within the cell: ((step >> pixel log) << bits log) and (... << row bits log).
    uint32_t m_cellMask;
    std::unique_ptr<uint32_t[]> m_stepBits;
    const uint32_t* m_columnBits;
    const uint32_t* m_rowBits;
    std::unique_ptr<uint32_t*[]> m_cells;
    std::vector<uint32_t*> m_specials;
    std::string m_name;
    CellBlockPool m_pool;
    // The flat raster and the cells written since it was last brought up to date, one bit each
    // (both empty until the raster is first asked for), and whether there is any.
    mutable std::vector<uint64_t> m_flat;
    mutable std::vector<uint64_t> m_flatDirty;
    mutable bool m_flatStale = true;
    int32_t m_flatRowWordsLog = 0;
};

}  // namespace vosk::qv::ai
