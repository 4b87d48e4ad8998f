/*
 * Holds the per-patch data of the terrain: shadow bits as chains of run entries, the bounds of a
 * cell of height samples, and the placement of a water cell. Patches read their records one after
 * another from a shared stream, so load must leave the stream at the start of the next record, or
 * at its end when a record is refused. save writes the layout that load reads: width, row count,
 * extra counts per row, then the entries row by row.
 */
#include "Engine/GeomPatchTerrain/Patch.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Debug.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/Geom/IHeightMap.h"
#include "Engine/Io/Stream.h"
#include "Engine/Io/StreamUtil.h"

namespace vosk::zarn::geom {

// ---- Patch ------------------------------------------------------------------------------------

Patch::~Patch() {
    // One reference is given back here, so whoever sets texture has to leave one for the patch.
    if (texture != nullptr) texture->release();
}

void Patch::init(uint32_t x, uint32_t z, const char* /*name*/) {
    mX = x;
    mZ = z;
}

void Patch::clearBits() {
    mRuns.clear();
    mChained.clear();
    mExtraCounts.clear();
    mWidth = 0;
    mRowCount = 0;
}

// Each row starts with a single default entry and no extras, which keeps mRuns and mExtraCounts at
// one element per row, as save expects.
void Patch::initLightmapBits(uint32_t width, uint32_t rowCount) {
    clearBits();
    mWidth = width;
    mRowCount = rowCount;
    mRuns.assign(rowCount, RunEntry{});
    mExtraCounts.assign(rowCount, 0);
}

namespace {

bool refuseRecord(io::INonlinearStream* stream, const std::string& fileName, uint32_t start, const char* what) {
    streamWarning() << "Lightmap shadow bits \"" << escapeForLog(fileName) << "\": the patch record at byte " << start
                    << " " << what << "; this patch and the ones after it get no shadow bits";
    // Moving to the end makes the load of each following patch find no record and return true
    // without bits. Reading on from the middle of a damaged record would take its leftovers for a
    // new one.
    stream->seek(io::End, 0);
    return false;
}

}  // namespace

bool Patch::load(io::INonlinearStream* stream, const std::string& fileName) {
    if (stream == nullptr) return true;
    // The old bits go before anything is read, so a refused record leaves the patch empty, not
    // with its former bits. A null stream returns earlier and keeps them.
    clearBits();
    const uint32_t size = stream->getSize();
    const uint32_t start = stream->getPosition();
    if (start >= size) return true;  // no record left: no bits
    auto left = [&] { return uint64_t(size) - stream->getPosition(); };

    uint32_t width = 0, rowCount = 0;
    if (left() < 4 || !io::safeRead(stream, width)) return refuseRecord(stream, fileName, start, "is cut off");
    // An empty patch is these four bytes alone, with no row count after them; save stops at the
    // same place.
    if (width == 0) return true;
    if (left() < 4 || !io::safeRead(stream, rowCount)) return refuseRecord(stream, fileName, start, "is cut off");
    // Every row needs its extra count and its first entry.
    if (uint64_t(rowCount) * 6 > left())
        return refuseRecord(stream, fileName, start, "announces more rows than the file holds");

    // The test above allows at most one row per six bytes left, four for the count and two for the
    // first entry, so a damaged count cannot cause a huge allocation. It multiplies in 64 bits, as
    // 715827883 rows times 6 would wrap to 2.
    std::vector<uint32_t> extraCounts(rowCount);
    uint64_t extraTotal = 0;
    for (uint32_t& count : extraCounts) {
        if (!io::safeRead(stream, count)) return refuseRecord(stream, fileName, start, "is cut off");
        extraTotal += count;
    }
    // Entries take two bytes each. Three rows with extra counts 0, 2 and 1 need 3 + 3 entries, so
    // 12 bytes must be left.
    if ((uint64_t(rowCount) + extraTotal) * 2 > left())
        return refuseRecord(stream, fileName, start, "announces more run entries than the file holds");

    std::vector<RunEntry> runs(rowCount);
    // Sized in full before linking, because the chains hold pointers into it and growing the
    // vector would break them. With extra counts 0, 2 and 1, row 1 links elements 0 and 1, and row
    // 2 links element 2.
    std::vector<RunEntry> chained(extraTotal);
    size_t used = 0;
    for (uint32_t row = 0; row < rowCount; ++row) {
        RunEntry* last = &runs[row];
        if (!io::safeRead(stream, last->value)) return refuseRecord(stream, fileName, start, "is cut off");
        for (uint32_t i = 0; i < extraCounts[row]; ++i) {
            RunEntry* entry = &chained[used++];
            if (!io::safeRead(stream, entry->value)) return refuseRecord(stream, fileName, start, "is cut off");
            last->next = entry;
            last = entry;
        }
    }
    mWidth = width;
    mRowCount = rowCount;
    mRuns = std::move(runs);  // moving keeps the entries where the links point
    mChained = std::move(chained);
    mExtraCounts = std::move(extraCounts);
    return true;
}

bool Patch::save(io::IStream* stream, const std::string& /*name*/) const {
    if (stream == nullptr) return false;
    if (!io::safeWrite(stream, mWidth)) return false;
    if (mWidth == 0) return true;
    // Unlike the width, which returns at once on failure, the remaining writes share one flag;
    // after the first failure nothing more is written.
    bool whole = io::safeWrite(stream, mRowCount);
    for (uint32_t count : mExtraCounts) whole = whole && io::safeWrite(stream, count);
    for (const RunEntry& head : mRuns)
        for (const RunEntry* entry = &head; entry != nullptr && whole; entry = entry->next)
            whole = io::safeWrite(stream, entry->value);
    return whole;
}

// ---- PatchCell --------------------------------------------------------------------------------

PatchCell::PatchCell() : centre(0, 0, 0), bounds(Vec3(0, 0, 0), Vec3(0, 0, 0)) {}

// A cell spans 16 steps and so has 17 samples a side, sharing its edge samples with its
// neighbours. Only the height lookup wraps: on a map of side 256, cell 15 runs from 240 to 256,
// and its last column takes the height of column 0 but keeps its position at 256 * gridScale.
void PatchCell::init(uint32_t x, uint32_t z, float gridScale, float heightScale, uint32_t size) {
    constexpr int kSide = 17;
    Vec3 points[kSide * kSide];
    float lowX = 3.4028235e38f, lowY = 3.4028235e38f, lowZ = 3.4028235e38f;
    // The lows start at the largest float and are replaced by the first sample, while the highs
    // start at 0 and so never end below it.
    float highX = 0, highY = 0, highZ = 0;
    // The samples are read from the map's rows where they lie inside them: one call per cell
    // instead of one per sample. A square map of this side whose side is a power of two holds
    // every wrapped sample in its rows.
    const HeightMapRows laid(heightMap);
    const uint16_t* square = laid.direct() && laid.side() == size ? laid.rows() : nullptr;
    const uint32_t mask = laid.mask();
    const uint16_t* rows = heightMap != nullptr ? heightMap->getDataPtr() : nullptr;
    // Negative sizes are raised to 0 before the cast; as unsigned numbers they would be huge and
    // let the range test below pass.
    const uint32_t rowsX = rows != nullptr ? uint32_t(std::max(heightMap->getSizeX(), 0)) : 0;
    const uint32_t rowsZ = rows != nullptr ? uint32_t(std::max(heightMap->getSizeZ(), 0)) : 0;
    for (int j = 0; j < kSide; ++j) {
        for (int i = 0; i < kSide; ++i) {
            const uint32_t sx = 16 * x + uint32_t(i), sz = 16 * z + uint32_t(j);
            int h;
            if (square != nullptr) {
                h = square[size_t(sz & mask) * size + (sx & mask)];
            } else {
                // An empty map has no side to wrap at; it answers every coordinate itself.
                const uint32_t hx = size != 0 ? sx % size : sx, hz = size != 0 ? sz % size : sz;
                // Only coordinates inside the rows are read directly; others go to getHeight, and
                // without a map the cell is flat at height 0.
                h = hx < rowsX && hz < rowsZ ? rows[size_t(hz) * rowsX + hx]
                    : heightMap != nullptr   ? heightMap->getHeight(int(hx), int(hz))
                                             : 0;
            }
            const Vec3 p(float(sx) * gridScale, float(h) * heightScale, float(sz) * gridScale);
            points[j * kSide + i] = p;
            lowX = std::fmin(lowX, p.x);
            lowY = std::fmin(lowY, p.y);
            lowZ = std::fmin(lowZ, p.z);
            highX = std::fmax(highX, p.x);
            highY = std::fmax(highY, p.y);
            highZ = std::fmax(highZ, p.z);
        }
    }
    const Vec3 minimum(lowX, lowY, lowZ), maximum(highX, highY, highZ);
    bounds = LocalBoundingBox(minimum, maximum);
    boundsSet = true;
    maxY = maximum.y;
    minY = minimum.y;
    centre = Vec3((minimum.x + maximum.x) / 2, (minimum.y + maximum.y) / 2, (minimum.z + maximum.z) / 2);
    // The farthest point: the square root only ever grows with the squared distance, so it is
    // taken once, of the largest.
    float farthest = 0.0f;
    // Measured from the centre of the box to the actual samples, so the sphere holds all of them
    // and is never larger, rounding aside, than the one around the box corners.
    for (const Vec3& p : points) {
        const float dx = p.x - centre.x, dy = p.y - centre.y, dz = p.z - centre.z;
        farthest = std::fmax(farthest, dx * dx + dy * dy + dz * dz);
    }
    radius = std::sqrt(farthest);
}

// ---- PatchWaterCell ---------------------------------------------------------------------------

PatchWaterCell::PatchWaterCell() : transformation(Mat4::getIdentity()) {}

PatchWaterCell::~PatchWaterCell() {
    if (colourBlock != nullptr) colourBlock->release();
}

void PatchWaterCell::setPosition(int32_t cellX, int32_t cellZ, const Vec3& position, float, float) {
    x = cellX;
    z = cellZ;
    // Resetting to identity first drops whatever the matrix held before, leaving a pure
    // translation in elements 12 to 14. The two unnamed floats have no effect.
    transformation = Mat4::getIdentity();
    transformation[12] = position.x;
    transformation[13] = position.y;
    transformation[14] = position.z;
}

}  // namespace vosk::zarn::geom
