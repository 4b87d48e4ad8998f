#pragma once
// The generic height map: the samples, the file pair, the brush edits and the ray query.
#include <cstdint>
#include <memory>
#include <string>

#include "Engine/Core/IBase.h"
#include "Engine/Geom/IHeightMap.h"

namespace vosk::zarn::geom {

class HeightMap final : public IHeightMap, public IHeightMapDeformable, public RefCounted {
public:
    // Sides run from 1 to MaxSide, powers of two.
    static constexpr int MaxSide = 2048;

    HeightMap();
    ~HeightMap() override;

    static IBase* create(uint32_t iid, IBase* outer);

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    // IHeightMap
    void clear() override;
    bool intersectRay(const Vec3& start, const Vec3& end, const Vec3& dir, Vec3& hit) const override;
    int32_t getSizeX() const override { return mSizeX; }
    int32_t getSizeZ() const override { return mSizeZ; }
    // Branch-free: an empty map reads its one zero sample through a mask of 0.
    int getHeight(int x, int z) const override { return mQuery[((z & mQueryMask) << mQueryShift) + (x & mQueryMask)]; }
    const uint16_t* getDataPtr() const override { return mSamples.get(); }

    // IHeightMapDeformable
    bool load(const std::string& name) override;
    bool save(const std::string& name, bool eightBit, bool writeDetail) override;
    void addArea(float x, float z, const IHeightMap& brush) override;
    void addArea(float x, float z, const IHeightMap& brush, float factor) override;
    void subArea(float x, float z, const IHeightMap& brush) override;
    void subArea(float x, float z, const IHeightMap& brush, float factor) override;
    void setArea(float x, float z, float width, float depth, float value) override;
    void setArea(float x, float z, const IHeightMap& brush, float value) override;
    void smoothArea(float x, float z, IHeightMap& brush, float strength) override;

    // Makes this map a copy of the square rectangle of source whose first sample is (x0, z0).
    bool createFromRect(int x0, int z0, int width, int depth, HeightMap& source);

    // Whether a file of byteCount bytes is a height map: side² bytes is the 8-bit form, 2 × side²
    // the 16-bit form. On a match sets side, bits, m_shift and m_mask.
    bool checkFileSize(int byteCount, int* side, int* bits);
    // The same decision without touching the map; shift receives the base-2 logarithm of the side.
    static bool fileShape(int byteCount, int* side, int* bits, int* shift);
    // side × side samples (high << 8) | low (low 0 without a detail array). On success frees both
    // inputs; null (inputs kept) when there is no memory.
    static uint16_t* expandDataTo16Bit(unsigned char* high, unsigned char* low, int side);
    // Two new arrays with the high and the low byte of every sample; false (none made) without memory.
    bool splitDataTo8Bit(unsigned char** high, unsigned char** low) const;
    // count samples from the 16-bit file form, two bytes each, low byte first.
    static void decode16Bit(const unsigned char* bytes, uint16_t* samples, size_t count);

    bool intersectRayWithCell(int x, int z, const Vec3& start, const Vec3& dir, Vec3& hit) const;
    static bool intersectRayWithPlane(const Vec3& start, const Vec3& dir, Vec3& P, Vec3& Q, Vec3& R, Vec3& hit);
    // The plane test with the hit kept inside the triangle, tracing every step on the warning
    // channel; heights are scaled by 1/425 while it works.
    static bool intersectRayWithPoly(const Vec3& start, const Vec3& dir, Vec3& P, Vec3& Q, Vec3& R, Vec3& hit);

    int getShift() const { return m_shift; }
    int getMask() const { return m_mask; }

private:
    // Takes the samples of a side × side map.
    void setSamples(std::unique_ptr<uint16_t[]> samples, int side);
    // Calls change(cell, weight) for each brush sample with its target cell; nothing for an empty
    // map or brush, or a place that is not a finite number within the range of int.
    template <class Change>
    void applyBrush(float x, float z, const IHeightMap& brush, Change change);
    template <bool XMajor>
    bool walkRay(const Vec3& start, const Vec3& end, const Vec3& dir, Vec3& hit) const;
    bool cellMayBeHit(int x, int z, float yLow) const;

    int32_t mSizeX = 0;
    int32_t mSizeZ = 0;
    int32_t m_shift = 0;
    int32_t m_mask = 0;
    std::unique_ptr<uint16_t[]> mSamples;
    // getHeight reads the face's query fields: the samples with m_mask and m_shift, or the zero
    // sample with mask 0.
};

}  // namespace vosk::zarn::geom
