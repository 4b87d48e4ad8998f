#pragma once
// The height field beneath the terrain: a square grid of unsigned 16-bit heights whose side is a
// power of two, in cells and raw height units.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Engine/Core/IBase.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::geom {

inline constexpr uint32_t IID_IHeightMap = 0x6FB4F5FD;
inline constexpr uint32_t IID_IHeightMapDeformable = 0x6C5FC3FD;
inline constexpr uint32_t CID_GenericHeightMap = 0x8B039BFD;
inline constexpr uint32_t CID_NullHeightMap = 0x5E5BEEFE;

class IHeightMap : public IBase {
public:
    // Frees the samples; both sizes become 0.
    virtual void clear() = 0;
    // True when the ray from start along dir touches the ground, with the first touching point
    // in hit; end is start + dir.
    virtual bool intersectRay(const Vec3& start, const Vec3& end, const Vec3& dir, Vec3& hit) const = 0;
    virtual int32_t getSizeX() const = 0;
    virtual int32_t getSizeZ() const = 0;
    // Every coordinate is valid: the grid repeats in both directions.
    virtual int getHeight(int x, int z) const = 0;
    // The samples themselves, row by row (null when there are none).
    virtual const uint16_t* getDataPtr() const = 0;

    // The sample at (x, z) as getHeight answers it, read without a virtual call where the map
    // publishes what its getHeight reads.
    int sampleAt(int x, int z) const {
        if (mQuery == nullptr) return getHeight(x, z);
        return mQuery[((z & mQueryMask) << mQueryShift) + (x & mQueryMask)];
    }

protected:
    virtual ~IHeightMap() = default;

    // What getHeight reads, for a map whose getHeight is exactly that read (null otherwise): the
    // sample of (x, z) is mQuery[((z & mQueryMask) << mQueryShift) + (x & mQueryMask)].
    const uint16_t* mQuery = nullptr;
    int32_t mQueryMask = 0;
    int32_t mQueryShift = 0;
};

// The file and editing face. Brushes are height maps: add and subtract use their samples as
// amounts, set and smooth as weights where 65535 is full effect.
class IHeightMapDeformable : public IBase {
public:
    // Reads the pair name + ".raw" and name + "_d.raw".
    virtual bool load(const std::string& name) = 0;
    virtual bool save(const std::string& name, bool eightBit, bool writeDetail) = 0;
    virtual void addArea(float x, float z, const IHeightMap& brush) = 0;
    virtual void addArea(float x, float z, const IHeightMap& brush, float factor) = 0;
    virtual void subArea(float x, float z, const IHeightMap& brush) = 0;
    virtual void subArea(float x, float z, const IHeightMap& brush, float factor) = 0;
    virtual void setArea(float x, float z, float width, float depth, float value) = 0;
    virtual void setArea(float x, float z, const IHeightMap& brush, float value) = 0;
    virtual void smoothArea(float x, float z, IHeightMap& brush, float strength) = 0;

protected:
    ~IHeightMapDeformable() = default;
};

// The one height map of the world, filled by the class manager when the singletons are created.
inline IHeightMap* heightMap = nullptr;

// A map's samples read straight from its rows when it holds them (a square map whose side is a
// power of two, as the interface has it), wrapped as the map wraps them, and asked of the map
// otherwise: the answers are the map's getHeight, without a virtual call for each sample of a
// walk over the map. No map answers 0 everywhere. The map must not change while it is read.
class HeightMapRows {
public:
    explicit HeightMapRows(const IHeightMap* map) : mMap(map) {
        const uint16_t* rows = map != nullptr ? map->getDataPtr() : nullptr;
        if (rows == nullptr) return;
        const int32_t side = map->getSizeX();
        if (side <= 0 || map->getSizeZ() != side || (side & (side - 1)) != 0) return;
        mRows = rows;
        mSide = uint32_t(side);
        mMask = mSide - 1;
    }
    // Whether the rows are read directly: then the sample at (x, z) is
    // rows()[(z & mask()) * side() + (x & mask())] (x and z as unsigned).
    bool direct() const { return mRows != nullptr; }
    const uint16_t* rows() const { return mRows; }
    uint32_t mask() const { return mMask; }
    uint32_t side() const { return mSide; }
    // The sample at (x, z) from the rows; only when direct.
    int rowSample(int x, int z) const { return mRows[(uint32_t(z) & mMask) * mSide + (uint32_t(x) & mMask)]; }
    int at(int x, int z) const {
        if (mRows != nullptr) return rowSample(x, z);
        return mMap != nullptr ? mMap->getHeight(x, z) : 0;
    }
    // The count samples from (x, z) on along the row when direct and they lie inside the row
    // (unwrapped), else null.
    const uint16_t* row(int x, int z, int count) const {
        if (mRows == nullptr || count < 0 || uint32_t(x) >= mSide || uint32_t(z) >= mSide ||
            uint32_t(count) > mSide - uint32_t(x))
            return nullptr;
        return mRows + size_t(uint32_t(z)) * mSide + uint32_t(x);
    }

private:
    const IHeightMap* mMap;
    const uint16_t* mRows = nullptr;
    uint32_t mSide = 0;
    uint32_t mMask = 0;
};

}  // namespace vosk::zarn::geom
