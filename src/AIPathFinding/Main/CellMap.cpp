/*
 * Keeps a map's pixels in cells that either share a uniform special block or own one from the
 * pool, and moves whole maps to and from files. Both kinds of block come from m_pool; a block
 * counts as shared purely because its address is in m_specials, so that list decides which cells
 * may be written and which blocks go back. Writers call unPack, write, then pack. Loaders read and
 * check the data, then secure the memory, and only then change cells. Writes merely mark cells for
 * the flat raster, which getFlatBits brings up to date on demand.
 */
#include "AIPathFinding/Main/CellMap.h"

#include <algorithm>
#include <cstring>

#include "AIPathFinding/Main/RawBytes.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/Io/File.h"
#include "Engine/Io/FileReplace.h"
#include "Engine/Io/Stream.h"

namespace vosk::qv::ai {

namespace {

using rawbytes::appendWord;
using rawbytes::readUpTo;
using rawbytes::wordAt;

constexpr const char* kCellMapPath = "AIPathFinding/CellMap";
// The heaviest pixels a map holds (16 bits) and the most cells along an axis (2^15), so that no
// size of a map wraps a 32-bit count.
constexpr int kMaxBitsLog = 4;
constexpr int kMaxCellsLog = 15;
// A cell of 2^12 steps a side with 16 bits a pixel has 2^28 bits, so a bit offset within a cell
// still fits 32 bits.
constexpr int kMaxCellLog = 12;

// Reads 32-bit little-endian values off a stream; false on a short read.
bool readWord(zarn::io::IStream& in, uint32_t& value) {
    uint8_t bytes[4];
    if (in.read(bytes, 4) != 4) return false;
    value = wordAt(bytes);
    return true;
}

int clampLog(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

// The logs brought into the ranges a map can have: the cell log to 0 .. 12, the pixel log to
// 0 .. the cell log, the bits log to 0 .. 4.
int soundCellLog(int cellLog) { return clampLog(cellLog, 0, kMaxCellLog); }
// The upper bound is the clamped cell log, not the one passed in: pixel log 14 with cell log 20
// gives 12 and 12, so a pixel is never larger than its cell.
int soundPixelLog(int pixelLog, int cellLog) { return clampLog(pixelLog, 0, soundCellLog(cellLog)); }
int soundBitsLog(int bitsLog) { return clampLog(bitsLog, 0, kMaxBitsLog); }

// Bits of a cell's pixels as a log of 32-bit words, at least 1: a cell has two words or more.
int wordsPerCellLogOf(int pixelLog, int bitsLog, int cellLog) {
    // The 5 turns bits into 32-bit words. One-bit pixels of one step in cells of 32 steps give 0 +
    // 2 * 5 - 5 = 5, so 32 words; cells of 4 steps would give -1 and are raised to 1, because
    // read() fetches a pair of words.
    return std::max(1, soundBitsLog(bitsLog) + 2 * (soundCellLog(cellLog) - soundPixelLog(pixelLog, cellLog)) - 5);
}

}  // namespace

// The cells of a raw file read aside: the special values, then per cell the special's index, or
// -1 - n for the n-th private cell, whose words follow in `words`.
struct CellMap::Loaded {
    std::vector<uint32_t> specials;
    std::vector<int32_t> cells;
    std::vector<uint32_t> words;
    size_t privateCount = 0;
};

// The pool is built before the body has set any of the log members, so its block size comes from
// the parameters. wordsPerCellLogOf clamps them just as the body does, which keeps the pool's
// blocks and m_wordsPerCell equal.
CellMap::CellMap(const std::string& name, int pixelLog, int bitsLog, int cellLog, int xLog, int zLog)
    : m_name(name), m_pool(size_t(1) << wordsPerCellLogOf(pixelLog, bitsLog, cellLog)) {
    // The logs come from the code that owns the map; ones no map can have are reported and
    // brought into range, so that every size below stays a sound count.
    const bool sound = bitsLog >= 0 && bitsLog <= kMaxBitsLog && cellLog >= 0 && cellLog <= kMaxCellLog &&
                       pixelLog >= 0 && pixelLog <= cellLog && xLog >= cellLog && zLog >= cellLog &&
                       xLog - cellLog <= kMaxCellsLog && zLog - cellLog <= kMaxCellsLog;
    if (!sound) {
        reportAIAssertion(kCellMapPath, __LINE__, "0 <= pixelLog <= cellLog <= xLog, zLog && bitsLog <= 4",
                          m_name.c_str());
    }
    m_cellLog = soundCellLog(cellLog);
    m_pixelLog = soundPixelLog(pixelLog, cellLog);
    m_bitsPerPixelLog = soundBitsLog(bitsLog);
    m_bitsPerPixel = 1 << m_bitsPerPixelLog;
    m_wordsPerCellLog = wordsPerCellLogOf(pixelLog, bitsLog, cellLog);
    m_wordsPerCell = 1 << m_wordsPerCellLog;
    m_cellSize = 1 << m_cellLog;
    m_cellsXLog = clampLog(xLog - m_cellLog, 0, kMaxCellsLog);
    m_cellsX = 1 << m_cellsXLog;
    m_cellsZLog = clampLog(zLog - m_cellLog, 0, kMaxCellsLog);
    m_cellsZ = 1 << m_cellsZLog;
    m_rowBitsLog = m_bitsPerPixelLog + m_cellLog - m_pixelLog;
    m_pixelMask = (uint32_t(1) << m_bitsPerPixel) - 1u;
    m_cellMask = uint32_t(m_cellSize) - 1u;
    // One allocation holds both tables, columns first, then rows. With cell log 5, pixel log 1 and
    // bits log 2, step 7 lies in pixel 3: its column entry is 3 << 2 = 12 and its row entry 3 << 6
    // = 192, and bitOffset adds the two.
    m_stepBits = std::make_unique<uint32_t[]>(2 * size_t(m_cellSize));
    for (uint32_t step = 0; step < uint32_t(m_cellSize); ++step) {
        m_stepBits[step] = (step >> m_pixelLog) << m_bitsPerPixelLog;
        m_stepBits[size_t(m_cellSize) + step] = (step >> m_pixelLog) << m_rowBitsLog;
    }
    m_columnBits = m_stepBits.get();
    m_rowBits = m_stepBits.get() + m_cellSize;

    m_cells = std::make_unique<uint32_t*[]>(size_t(getCellCount()));
    // The specials must exist before the cells are filled, as the lookup below finds the block for
    // 0 in their list. The order also fixes the ids a new map saves: 0 for clear, 1 for all bits
    // set.
    addSpecialCell(0u);
    addSpecialCell(0xFFFFFFFFu);
    uint32_t* clear = const_cast<uint32_t*>(getSpecialCell(0u));
    std::fill(m_cells.get(), m_cells.get() + getCellCount(), clear);
    // A raster row is a power of two of 64-bit words, at least one: 8 cells of 32 one-step pixels
    // make 256 pixels, so 8 - 6 = 2, four words a row.
    const int rowPixelsLog = m_cellsXLog + m_cellLog - m_pixelLog;
    m_flatRowWordsLog = rowPixelsLog > 6 ? rowPixelsLog - 6 : 0;
}

// The pool gives every block back with its chunks.
CellMap::~CellMap() = default;

#ifndef NDEBUG
void CellMap::reportOffMap(int x, int z) const {
    const std::string text = m_name + ": " + std::to_string(x) + "/" + std::to_string(z) + " is off the map";
    reportAIAssertion(kCellMapPath, __LINE__, "isOnMap(pos)", text.c_str());
}

void CellMap::reportSharedWrite(int x, int z) const {
    const std::string text =
        m_name + ": " + std::to_string(x) + "/" + std::to_string(z) + " lies in a shared cell; unpack it first";
    reportAIAssertion(kCellMapPath, __LINE__, "!isCellShared(cell)", text.c_str());
}
#endif

// ---- The flat raster -------------------------------------------------------------------------

void CellMap::markAllWritten() {
    // This also sets bits past the last cell when the cell count is no multiple of 64; getFlatBits
    // skips those. Before the raster is first asked for, the list is empty and nothing is filled.
    std::fill(m_flatDirty.begin(), m_flatDirty.end(), ~uint64_t(0));
    m_flatStale = true;
}

// Although const, this fills and updates mutable members, so calls that may find the raster stale
// must not run at the same time. The vector is sized once and never resized afterwards, which
// keeps the returned pointer valid while the map lives.
const uint64_t* CellMap::getFlatBits() const {
    if (m_bitsPerPixelLog != 0) return nullptr;
    if (m_flat.empty()) {
        const size_t rows = size_t(m_cellsZ) << (m_cellLog - m_pixelLog);
        m_flat.assign(rows << m_flatRowWordsLog, 0);
        m_flatDirty.assign((size_t(getCellCount()) + 63u) / 64u, ~uint64_t(0));
        m_flatStale = true;
    }
    if (m_flatStale) {
        // Clean cells cost nothing beyond the scan: each turn takes the lowest set bit and clears
        // it. Bit 3 of word 1 stands for cell 67.
        for (size_t w = 0; w < m_flatDirty.size(); ++w)
            for (uint64_t bits = m_flatDirty[w]; bits != 0; bits &= bits - 1u) {
                const size_t cell = w * 64u + size_t(__builtin_ctzll(bits));
                if (cell < size_t(getCellCount())) copyToFlat(cell);
            }
        std::fill(m_flatDirty.begin(), m_flatDirty.end(), 0);
        m_flatStale = false;
    }
    return m_flat.data();
}

// A cell's rows of one-bit pixels lie one after the other in its block; each goes into the
// raster in runs of at most 64 pixels, which with sides of powers of two never straddle a word on
// either side.
void CellMap::copyToFlat(size_t cell) const {
    const int sideLog = m_cellLog - m_pixelLog;
    const uint32_t side = 1u << sideLog, run = side < 64u ? side : 64u;
    // A shift by 64 is undefined for a 64-bit value, so a full run takes the all-ones mask
    // directly.
    const uint64_t runMask = run < 64u ? (uint64_t(1) << run) - 1u : ~uint64_t(0);
    const uint32_t column = uint32_t(cell) & uint32_t(m_cellsX - 1), row = uint32_t(cell >> m_cellsXLog);
    const auto* block = reinterpret_cast<const unsigned char*>(m_cells[cell]);
    for (uint32_t r = 0; r < side; ++r) {
        // Take 8 cells along x, 32 pixels a side, and cell 10, which is column 2, row 1. Its pixel
        // row 3 starts at raster word (32 + 3) << 2 = 140; x = 64 moves that to word 141, bit 0.
        // The source is bit 96 of the block, the upper half of pair 1.
        const size_t rowStart = size_t((row << sideLog) + r) << m_flatRowWordsLog;
        for (uint32_t c = 0; c < side; c += run) {
            const uint32_t bit = (r << sideLog) + c;
            uint64_t pair;
            std::memcpy(&pair, block + size_t(bit >> 6) * sizeof pair, sizeof pair);
            const uint64_t pixels = (pair >> (bit & 63u)) & runMask;
            const uint32_t x = (column << sideLog) + c;
            uint64_t& word = m_flat[rowStart + (x >> 6)];
            word = (word & ~(runMask << (x & 63u))) | (pixels << (x & 63u));
        }
    }
}

// ---- Blobs -----------------------------------------------------------------------------------

template <class Stamp>
void CellMap::stamp(int x, int z, const Brush& brush, Stamp apply) {
    // Visits the covered positions and hands each one to apply. Width 3 reaches from x - 1 to x +
    // 1, width 4 from x - 2 to x + 1. Positions are computed in 64 bits, so neither a centre near
    // the ends of int nor an unsigned brush size can wrap one back onto the map.
    const unsigned width = brush.getWidth(), height = brush.getHeight();
    const int64_t halfWidth = width / 2, halfHeight = height / 2;
    const int64_t mapWidth = int64_t(m_cellsX) << m_cellLog, mapHeight = int64_t(m_cellsZ) << m_cellLog;
    const std::vector<uint32_t>& bits = brush.getBits().getWords();
    for (unsigned u = 0; u < width; ++u) {
        const int64_t px = int64_t(x) + u - halfWidth;
        if (px < 0 || px >= mapWidth) continue;  // off the map, so off the grid too
        for (unsigned v = 0; v < height; ++v) {
            const size_t bit = size_t(u) + size_t(v) * width;
            if (((bits[bit >> 5] >> (bit & 31u)) & 1u) == 0) continue;
            const int64_t pz = int64_t(z) + v - halfHeight;
            if (pz < 0 || pz >= mapHeight) continue;
            // The range tests above come first, so both conversions to int keep their value.
            const MapPos pos(int(px), 0, int(pz));
            if (pos.isValid()) apply(pos);
        }
    }
}

// The cells under the brush must already be private, because stamping does not unpack them. Where
// the checks are compiled out, a write into a shared block would show in every cell that shares
// it.
void CellMap::setBlob(int x, int z, unsigned value, const Brush& brush) {
    stamp(x, z, brush, [&](const MapPos& pos) { setPixel(pos, value); });
}

// orPixel keeps the larger value instead of merging bits: a pixel holding 4 stays 4 when stamped
// with 3.
void CellMap::orBlob(int x, int z, unsigned value, const Brush& brush) {
    stamp(x, z, brush, [&](const MapPos& pos) { orPixel(pos, value); });
}

// ---- Packing ---------------------------------------------------------------------------------

template <class Visit>
void CellMap::walkRegion(const MapPos& min, const MapPos& max, Visit visit) {
    // The region may run over the map's edge. On a map 4 cells wide, columns 3 to 1 become 3 to 5,
    // and the mask turns these into 3, 0, 1. Equal columns also gain a whole width, which is how
    // two equal corners come to mean the entire map.
    const int64_t c0 = min.getX() >> m_cellLog, r0 = min.getZ() >> m_cellLog;
    int64_t c1 = max.getX() >> m_cellLog, r1 = max.getZ() >> m_cellLog;
    if (c0 >= c1) c1 += m_cellsX;
    if (r0 >= r1) r1 += m_cellsZ;
    // Corners further apart than the map cover it whole; more turns would visit nothing new.
    c1 = std::min(c1, c0 + m_cellsX);
    // Both ends are included, so a full turn meets its first column or row twice. A visitor must
    // therefore bear being repeated on a cell, as those of unPack and pack do.
    r1 = std::min(r1, r0 + m_cellsZ);
    const int64_t columnMask = m_cellsX - 1, rowMask = m_cellsZ - 1;
    for (int64_t r = r0; r <= r1; ++r)
        for (int64_t c = c0; c <= c1; ++c) visit(size_t(c & columnMask) + (size_t(r & rowMask) << m_cellsXLog));
}

// When the pool has no block for a cell, that cell stays shared and the walk goes on; the caller
// learns of it only through the log. load8BitRawFile reserves its blocks beforehand for this
// reason.
void CellMap::unPack(const MapPos& min, const MapPos& max) {
    const size_t bytes = size_t(m_wordsPerCell) * 4;
    walkRegion(min, max, [&](size_t index) {
        uint32_t*& cell = m_cells[index];
        if (isPrivate(cell)) return;
        uint32_t* block = m_pool.take();
        if (block == nullptr) {
            zarn::streamError() << "AI::Allocation failed";
            return;
        }
        // The shared content is copied before the cell is switched over, so its pixels read the
        // same as before and the flat raster needs no mark.
        std::memcpy(block, cell, bytes);
        cell = block;
    });
}

void CellMap::pack(const MapPos& min, const MapPos& max) {
    walkRegion(min, max, [&](size_t index) {
        uint32_t*& cell = m_cells[index];
        if (!isPrivate(cell)) return;
        // This overload compares whole blocks and returns its argument when no special matches, so
        // a cell of mixed words keeps its private block.
        const uint32_t* special = getSpecialCell(cell);
        if (special == cell) return;
        // Only the private block goes back; specials stay in the pool's use even when no cell
        // points at them. The pixels do not change, so a raster copy made earlier remains right,
        // and a cell still marked is later copied from the special.
        m_pool.give(cell);
        cell = const_cast<uint32_t*>(special);
    });
}

// ---- Special cells ---------------------------------------------------------------------------

void CellMap::fill(uint32_t* block, unsigned value) const { std::fill(block, block + m_wordsPerCell, value); }

// A value already present is added again rather than merged, so the ids of a loaded file keep
// matching positions in m_specials. Without a free block the list stays as it was.
void CellMap::addSpecialCell(unsigned value) {
    uint32_t* block = m_pool.take();
    if (block == nullptr) {
        zarn::streamError() << "AI::Allocation failed";
        return;
    }
    fill(block, value);
    m_specials.push_back(block);
}

// Comparing the first word is enough because fill gave all words of a special the same value. Of
// two specials with equal values the earlier one is returned.
const uint32_t* CellMap::getSpecialCell(unsigned value) const {
    for (const uint32_t* special : m_specials)
        if (special[0] == value) return special;
    return nullptr;
}

// Addresses are compared, not content: a private block full of zeros still gives -1 until pack
// replaces it with the special. The search is linear, and isPrivate runs it again on each call.
int CellMap::getSpecialCellId(const uint32_t* block) const {
    for (size_t i = 0; i < m_specials.size(); ++i)
        if (m_specials[i] == block) return int(i);
    return -1;
}

const uint32_t* CellMap::getSpecialCell(const uint32_t* block) const {
    const size_t bytes = size_t(m_wordsPerCell) * 4;
    for (const uint32_t* special : m_specials)
        if (std::memcmp(special, block, bytes) == 0) return special;
    return block;
}

// ---- The raw file ----------------------------------------------------------------------------

std::string CellMap::rawFileBytes() {
    // Equal corners cover the whole map, so uniform cells shrink to a single id in the output.
    // This changes the map: cells a caller had unpacked may be shared afterwards and need unPack
    // before the next write.
    pack(MapPos(0, 0, 0), MapPos(0, 0, 0));
    std::string out;
    // Six leading words make the 24 bytes. A new map of 8 x 8 cells takes 24 + 8 + 256 = 288 bytes
    // in all; private cells go beyond this estimate and make the string grow.
    out.reserve(24 + 4 * m_specials.size() + size_t(getCellCount()) * 4);
    for (int32_t log : {m_cellsXLog, m_cellsZLog, m_cellLog, m_pixelLog, m_bitsPerPixelLog})
        appendWord(out, uint32_t(log));
    appendWord(out, uint32_t(m_specials.size()));
    for (const uint32_t* special : m_specials) appendWord(out, special[0]);
    for (int i = 0; i < getCellCount(); ++i) {
        const uint32_t* cell = m_cells[size_t(i)];
        // A shared cell is just its id. A private one is written as -1, all bits set in the file,
        // followed by its words, and the reader tells the two apart by the sign.
        const int id = getSpecialCellId(cell);
        appendWord(out, uint32_t(int32_t(id)));
        if (id < 0)
            for (int w = 0; w < m_wordsPerCell; ++w) appendWord(out, cell[w]);
    }
    return out;
}

// The folder is joined to the name as it is, so it has to bring its own trailing separator.
bool CellMap::saveRawFile(const std::string& folder) {
    const std::string file = m_name + ".raw";
    zarn::formatDebug("saveAIMaps %s", file.c_str());
    // Written beside the old file and renamed over it: a full disk or a crash keeps the old map.
    return zarn::io::replaceFileContents(folder + file, rawFileBytes());
}

bool CellMap::saveRawFile(zarn::io::IStream* stream) {
    if (stream == nullptr) return false;
    const std::string bytes = rawFileBytes();
    return stream->write(bytes.data(), uint32_t(bytes.size())) == bytes.size();
}

// The callers build this text's subject with escapeForLog already applied, so it is not escaped
// again here. Refusing is allowed only while the old cells are untouched, since the message says
// so.
void CellMap::refuse(const std::string& what, const std::string& fault) const {
    zarn::streamWarning() << "Refused " << what << ": " << fault << "; the map " << zarn::escapeForLog(m_name)
                          << " keeps its pixels";
}

// Everything is gathered in a Loaded first, and m_cells, m_specials and the pool stay untouched
// until take. The return value is true only once the new cells are in place.
bool CellMap::readRaw(zarn::io::IStream& in, bool wholeFile, const std::string& what) {
    uint32_t header[5];
    for (uint32_t& value : header) {
        if (!readWord(in, value)) {
            refuse(what, "it ends inside its header");
            return false;
        }
    }
    const int32_t mine[5] = {m_cellsXLog, m_cellsZLog, m_cellLog, m_pixelLog, m_bitsPerPixelLog};
    for (int i = 0; i < 5; ++i) {
        // The logs must match exactly, because they fix the cell count and the words per cell by
        // which the remaining bytes are divided. A map is never resized to suit a file.
        if (int32_t(header[i]) != mine[i]) {
            const std::string text = "Wrong CellMap format: " + m_name + ". Must generate new map. Press ignore!!!";
            reportAIAssertion(kCellMapPath, __LINE__, "false", text.c_str());
            return false;
        }
    }
    const size_t cellCount = size_t(getCellCount());
    uint32_t specialCount = 0;
    if (!readWord(in, specialCount)) {
        refuse(what, "it ends before its count of special cells");
        return false;
    }
    // The count is bounded before it sizes a vector: a map of 64 cells accepts at most 66, whereas
    // an unchecked 32-bit count could ask for 16 GiB.
    if (specialCount > cellCount + 2) {
        refuse(what, "it names " + std::to_string(specialCount) + " special cells, more than the map's " +
                         std::to_string(cellCount) + " cells and two");
        return false;
    }
    Loaded loaded;
    loaded.specials.resize(specialCount);
    for (uint32_t& value : loaded.specials) {
        if (!readWord(in, value)) {
            refuse(what, "its " + std::to_string(specialCount) + " special cells are more than the bytes left");
            return false;
        }
    }
    const size_t cellBytes = size_t(m_wordsPerCell) * 4;
    std::vector<uint8_t> bytes(cellBytes);
    loaded.cells.resize(cellCount);
    for (size_t k = 0; k < cellCount; ++k) {
        uint32_t record = 0;
        if (!readWord(in, record)) {
            refuse(what, "it ends before the record of cell " + std::to_string(k) + " of " + std::to_string(cellCount));
            return false;
        }
        const int32_t index = int32_t(record);
        if (index >= 0) {
            // take uses this number as an index into m_specials without another test, so it has to
            // be below the count here.
            if (uint32_t(index) >= specialCount) {
                refuse(what, "cell " + std::to_string(k) + " names special cell " + std::to_string(index) + " of " +
                                 std::to_string(specialCount));
                return false;
            }
            loaded.cells[k] = index;
            continue;
        }
        if (in.read(bytes.data(), uint32_t(cellBytes)) != cellBytes) {
            refuse(what, "cell " + std::to_string(k) + " ends inside its " + std::to_string(m_wordsPerCell) + " words");
            return false;
        }
        // Private cells are numbered -1, -2, -3 and so on in file order, leaving 0 and above for
        // special ids. Any negative record starts a private cell, though the writer uses only -1.
        loaded.cells[k] = -1 - int32_t(loaded.privateCount++);
        for (size_t w = 0; w < size_t(m_wordsPerCell); ++w) loaded.words.push_back(wordAt(bytes.data() + 4 * w));
    }
    // A file must end with its last record, so a single further byte refuses it. On a stream that
    // byte may belong to whatever follows, and trying to read it would consume it.
    if (wholeFile) {
        uint8_t more = 0;
        if (in.read(&more, 1) != 0) {
            refuse(what, "it goes on after the record of its last cell");
            return false;
        }
    }
    return take(loaded, what);
}

bool CellMap::take(Loaded& loaded, const std::string& what) {
    // Every block the new cells need is there before the old ones go, so nothing can fail halfway.
    size_t owned = m_specials.size();
    for (int i = 0; i < getCellCount(); ++i) owned += isPrivate(m_cells[size_t(i)]) ? 1 : 0;
    const size_t needed = loaded.specials.size() + loaded.privateCount;
    // The old blocks come back to the pool below, so only the difference is reserved. With 2
    // specials and 5 private cells there are 7; a file needing 3 + 10 = 13 reserves 6 more.
    if (needed > owned && !m_pool.reserve(needed - owned)) {
        refuse(what, "there is no memory for its cells");
        return false;
    }
    // Private blocks must go back while m_specials is still filled. With the list cleared first,
    // isPrivate would hold for shared cells too, and one special block would be given back once
    // for each cell sharing it.
    for (int i = 0; i < getCellCount(); ++i)
        if (isPrivate(m_cells[size_t(i)])) m_pool.give(m_cells[size_t(i)]);
    for (uint32_t* special : m_specials) m_pool.give(special);
    m_specials.clear();
    for (uint32_t value : loaded.specials) addSpecialCell(value);
    const size_t words = size_t(m_wordsPerCell);
    for (size_t k = 0; k < loaded.cells.size(); ++k) {
        const int32_t index = loaded.cells[k];
        if (index >= 0) {
            m_cells[k] = m_specials[size_t(index)];
            continue;
        }
        uint32_t* block = m_pool.take();
        // The block is used without a null test thanks to the reservation above. The index turns
        // back into the cell's number: -3 gives 2, so its words start at 2 * words.
        std::memcpy(block, loaded.words.data() + size_t(-1 - index) * words, words * 4);
        m_cells[k] = block;
    }
    // The cells were repointed without passing through write, so none of them has marked itself
    // for the flat raster.
    markAllWritten();
    return true;
}

bool CellMap::loadRawFile(const std::string& folder) {
    const std::string file = m_name + ".raw";
    zarn::formatDebug("loadAIMaps %s\n", file.c_str());
    zarn::io::File in;
    // A file that cannot be opened leaves only a debug line and false, while one with damaged
    // content is refused with a warning.
    if (!in.open(folder + file, zarn::io::Open, zarn::io::Read, 0)) {
        zarn::streamDebug() << "Failed to open file: " << file;
        return false;
    }
    return readRaw(*in.getStream(), true, "the map file \"" + zarn::escapeForLog(folder + file) + "\"");
}

// On success the stream stands right after the last cell's record, so further data can be read
// from it. After a refusal it stands wherever the reading stopped.
bool CellMap::loadRawFile(zarn::io::IStream* stream) {
    if (stream == nullptr) return false;
    return readRaw(*stream, false, "the map " + zarn::escapeForLog(m_name) + " read from a stream");
}

// ---- The 8-bit image -------------------------------------------------------------------------

bool CellMap::save8BitRawFile(const std::string& folder) const {
    const std::string file = m_name + "8Bit.raw";
    zarn::formatDebug("saveAIMap %s", file.c_str());
    if (m_bitsPerPixel > 8) {
        zarn::streamWarning() << "The map " << zarn::escapeForLog(m_name) << " has " << m_bitsPerPixel
                              << " bits a pixel, more than an 8-bit image holds; no image written";
        return false;
    }
    // The scale spreads the values over the whole byte: 255 for 1 bit, 85 for 2, 17 for 4 and 1
    // for 8, so the highest pixel value always becomes 255. Dividing by the mask is exact for
    // these widths.
    const unsigned scale = 255u / ((1u << m_bitsPerPixel) - 1u);
    const int width = getImageWidth(), height = getImageHeight();
    std::string bytes(size_t(width) * size_t(height), '\0');
    size_t at = 0;
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) bytes[at++] = char(uint8_t(read(i << m_pixelLog, j << m_pixelLog) * scale));
    return zarn::io::replaceFileContents(folder + file, bytes);
}

bool CellMap::load8BitRawFile(const std::string& folder) {
    const std::string file = m_name + "8Bit.raw";
    zarn::formatDebug("load8BitRawFile %s", file.c_str());
    zarn::io::File in;
    if (!in.open(folder + file, zarn::io::Open, zarn::io::Read, 0)) return false;
    const std::string what = "the 8-bit image \"" + zarn::escapeForLog(folder + file) + "\"";
    if (m_bitsPerPixel > 8) {
        refuse(what, std::to_string(m_bitsPerPixel) + " bits a pixel are more than an 8-bit image holds");
        return false;
    }
    const int width = getImageWidth(), height = getImageHeight();
    const size_t expected = size_t(width) * size_t(height);
    std::vector<uint8_t> image;
    // Asking for one byte more than needed is enough to notice a file that is too long, without
    // reading the rest of it.
    const size_t got = readUpTo(*in.getStream(), image, expected + 1);
    if (got != expected) {
        const std::string size =
            std::to_string(width) + " x " + std::to_string(height) + " = " + std::to_string(expected);
        refuse(what, got > expected
                         ? "it holds more than the " + size + " bytes of the map's pixels"
                         : "it holds " + std::to_string(got) + " bytes, not the " + size + " of the map's pixels");
        return false;
    }
    // Every cell gets its block before the first pixel changes.
    size_t shared = 0;
    for (int i = 0; i < getCellCount(); ++i) shared += isPrivate(m_cells[size_t(i)]) ? 0 : 1;
    if (!m_pool.reserve(shared)) {
        refuse(what, "there is no memory for the map's cells");
        return false;
    }
    // With the blocks reserved, this leaves every cell private, as the writes below require. The
    // cells are not packed again here; the next raw save does that, or the caller.
    unPack(MapPos(0, 0, 0), MapPos(0, 0, 0));
    // Keeping the top bits undoes the scale of save8BitRawFile: with 2 bits a pixel, 2 is saved as
    // 170, and 170 >> 6 is 2 again. Bytes in between are rounded down, so 100 becomes 1.
    const unsigned shift = unsigned(8 - m_bitsPerPixel);
    size_t at = 0;
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) {
            const int x = i << m_pixelLog, z = j << m_pixelLog;
            if (checkWrite(x, z)) write(x, z, unsigned(image[at]) >> shift);
            ++at;
        }
    return true;
}

}  // namespace vosk::qv::ai
