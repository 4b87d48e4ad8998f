#pragma once
// The height field beneath the terrain: a square grid of unsigned 16-bit heights whose side is a
// power of two, in cells and raw height units.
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

protected:
    virtual ~IHeightMap() = default;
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

}  // namespace vosk::zarn::geom
