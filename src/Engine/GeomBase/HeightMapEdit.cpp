// The brush edits and the rectangle copy of the height map.
#include <algorithm>
#include <cmath>
#include <new>

#include "Engine/Core/Debug.h"
#include "Engine/GeomBase/HeightMap.h"
#include "Engine/Geom/TerrainBase.h"

namespace vosk::zarn::geom {

namespace {

// A map coordinate as a cell: truncated toward zero. False for a value that is not a finite
// number within the range of int, whose conversion would be undefined.
bool cellOfCoordinate(float value, int& cell) {
    if (!(value > -2147483648.0f && value < 2147483648.0f)) return false;
    cell = static_cast<int>(value);
    return true;
}

// trunc(value) kept in 16 bits (modulo 65536); not a number gives 0.
uint16_t truncTo16Bits(double value) {
    if (!std::isfinite(value)) return 0;
    double wrapped = std::fmod(std::trunc(value), 65536.0);
    if (wrapped < 0) wrapped += 65536.0;
    return static_cast<uint16_t>(wrapped);
}

uint16_t addSaturated(uint16_t cell, uint16_t amount) {
    return static_cast<uint16_t>(std::min<unsigned>(unsigned(cell) + amount, 0xFFFFu));
}

uint16_t subtractToZero(uint16_t cell, uint16_t amount) {
    return amount < cell ? static_cast<uint16_t>(cell - amount) : uint16_t(0);
}

// cell + (target - cell) × weight / 65535, truncated and kept in 16 bits.
uint16_t blendTowards(uint16_t cell, double target, double weight) {
    return truncTo16Bits(cell + (target - cell) * weight / 65535.0);
}

}  // namespace

template <class Change>
void HeightMap::applyBrush(float x, float z, const IHeightMap& brush, Change change) {
    ++groundChanges;
    int ix = 0;
    int iz = 0;
    const uint16_t* weights = brush.getDataPtr();
    const int width = brush.getSizeX();
    const int depth = brush.getSizeZ();
    if (!mSamples || mSizeX <= 0 || weights == nullptr || width <= 0 || depth <= 0) return;
    if (!cellOfCoordinate(x, ix) || !cellOfCoordinate(z, iz)) return;
    ix &= m_mask;
    iz &= m_mask;
    for (int i = 0; i < depth; ++i) {
        uint16_t* row = mSamples.get() + (((iz + i) & m_mask) << m_shift);
        const uint16_t* brushRow = weights + static_cast<size_t>(i) * static_cast<size_t>(width);
        // Columns past the last one continue on column 0 of the same row, as often as needed.
        for (int j = 0; j < width; ++j) {
            const int column = (ix + j) & m_mask;
            change(row[column], brushRow[j], column, (iz + i) & m_mask);
        }
    }
}

void HeightMap::addArea(float x, float z, const IHeightMap& brush) {
    applyBrush(x, z, brush, [](uint16_t& cell, uint16_t w, int, int) { cell = addSaturated(cell, w); });
}

void HeightMap::addArea(float x, float z, const IHeightMap& brush, float factor) {
    applyBrush(x, z, brush, [factor](uint16_t& cell, uint16_t w, int, int) {
        cell = addSaturated(cell, truncTo16Bits(w * factor));
    });
}

void HeightMap::subArea(float x, float z, const IHeightMap& brush) {
    applyBrush(x, z, brush, [](uint16_t& cell, uint16_t w, int, int) { cell = subtractToZero(cell, w); });
}

void HeightMap::subArea(float x, float z, const IHeightMap& brush, float factor) {
    applyBrush(x, z, brush, [factor](uint16_t& cell, uint16_t w, int, int) {
        cell = subtractToZero(cell, truncTo16Bits(w * factor));
    });
}

void HeightMap::setArea(float x, float z, const IHeightMap& brush, float value) {
    applyBrush(x, z, brush, [value](uint16_t& cell, uint16_t w, int, int) { cell = blendTowards(cell, value, w); });
}

void HeightMap::setArea(float x, float z, float width, float depth, float value) {
    ++groundChanges;
    int ix = 0;
    int iz = 0;
    if (!mSamples || mSizeX <= 0) return;
    if (!cellOfCoordinate(x, ix) || !cellOfCoordinate(z, iz)) return;
    ix &= m_mask;
    iz &= m_mask;
    const uint16_t cellValue = truncTo16Bits(value);
    const int side = mSizeX;

    // The cells of one row: from ix while the count is below width, or, when the row runs past the
    // last column, the rest of the row and trunc(width - that count) cells from column 0. Never
    // more than the map's side.
    // The sum in double: in float, 1 + 3.0000002 rounds to 4 and the row would run one past its end.
    int first = 0;
    int wrapped = 0;
    if (ix + static_cast<double>(width) > side) {
        first = side - ix;
        const float rest = std::min(width - first, static_cast<float>(side));
        wrapped = std::min(static_cast<int>(rest), side - first);
    } else {
        while (first < side - ix && first < width) ++first;
    }
    for (int rows = 0; rows < side && rows < depth; ++rows) {
        uint16_t* row = mSamples.get() + (((iz + rows) & m_mask) << m_shift);
        std::fill(row + ix, row + ix + first, cellValue);
        std::fill(row, row + wrapped, cellValue);
    }
}

void HeightMap::smoothArea(float x, float z, IHeightMap& brush, float strength) {
    ++groundChanges;
    if (!mSamples || mSizeX <= 0) return;
    // The averages come from a copy, so a cell smoothed earlier does not feed its neighbours.
    auto* copy = new HeightMap();
    if (copy->createFromRect(0, 0, mSizeX, mSizeZ, *this)) {
        applyBrush(x, z, brush, [copy, strength](uint16_t& cell, uint16_t w, int cx, int cz) {
            if (w == 0) return;
            unsigned sum = 0;
            for (int dz = -1; dz <= 1; ++dz)
                for (int dx = -1; dx <= 1; ++dx) sum += static_cast<unsigned>(copy->getHeight(cx + dx, cz + dz));
            const uint16_t average = static_cast<uint16_t>(sum / 9u);
            cell = blendTowards(cell, average, static_cast<double>(w * strength));
        });
    }
    copy->release();
}

bool HeightMap::createFromRect(int x0, int z0, int width, int depth, HeightMap& source) {
    clear();
    int side = 0;
    int bits = 0;
    const bool square = width == depth && width >= 1 && width <= MaxSide && (width & (width - 1)) == 0;
    if (!square || !checkFileSize(width * depth * 2, &side, &bits)) {
        formatDebug("invalid size of rect, must be power of 2");
        return false;
    }
    // The rectangle must lie inside a map that holds samples (and not be this map, just emptied).
    const uint16_t* from = source.getDataPtr();
    if (&source == this || from == nullptr || x0 < 0 || z0 < 0 || x0 > source.getSizeX() - width ||
        z0 > source.getSizeZ() - depth)
        return false;

    std::unique_ptr<uint16_t[]> samples(new (std::nothrow) uint16_t[static_cast<size_t>(side) * side]);
    if (!samples) return false;
    const size_t stride = static_cast<size_t>(source.getSizeX());
    for (int i = 0; i < depth; ++i)
        std::copy_n(from + (static_cast<size_t>(z0) + i) * stride + x0, width,
                    samples.get() + static_cast<size_t>(i) * width);
    setSamples(std::move(samples), side);
    return true;
}

}  // namespace vosk::zarn::geom
