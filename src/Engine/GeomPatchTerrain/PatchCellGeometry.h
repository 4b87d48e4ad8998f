#pragma once
// The triangle lists of a patch-terrain cell over its 17 x 17 sample grid, one per level of
// detail and set of stitched edges (the code). Grid vertex (x, z) has grid number x + 17 z.
//
// Code: bits 8 to 11 the step (1, 2, 4, 8 for levels 0 to 3); bit 0 the right edge (x = 16) and
// bit 1 the bottom edge (z = 16) stitched to a coarser neighbour, bits 2 and 3 the same edges
// stitched to a finer one.
//
// Stream form, little-endian: u32 code, u32 vertexCount, u32 indexCount, u16 vertices[vertexCount]
// (each (x << 8) | z), u16 indexes[indexCount] (positions in the vertex list, three per triangle).
#include <cstdint>
#include <vector>

namespace vosk::zarn::io {
class IStream;
}

namespace vosk::zarn::geom {

// The 26 codes the terrain builds, in its order.
inline constexpr uint16_t kPatchCellCodes[26] = {0x100, 0x101, 0x102, 0x103, 0x200, 0x201, 0x202, 0x203, 0x204,
                                                 0x208, 0x20C, 0x206, 0x209, 0x400, 0x401, 0x402, 0x403, 0x404,
                                                 0x408, 0x40C, 0x406, 0x409, 0x800, 0x804, 0x808, 0x80C};
inline constexpr uint32_t kPatchCellMaxVertices = 289;
inline constexpr uint32_t kPatchCellMaxIndices = 1536;

bool isPatchCellCode(int code);

// Each appends triangles of grid numbers. Quad (qx, qz) spans (qx s, qz s) to (qx s + s, qz s + s);
// strip k covers two quads of the last column or row.
void createQuad(std::vector<uint16_t>& out, uint32_t qx, uint32_t qz, uint32_t step);
void createRightEdgeLower(std::vector<uint16_t>& out, uint32_t k, uint32_t step);
void createRightEdgeHigher(std::vector<uint16_t>& out, uint32_t k, uint32_t step);
void createBottomEdgeLower(std::vector<uint16_t>& out, uint32_t k, uint32_t step);
void createBottomEdgeHigher(std::vector<uint16_t>& out, uint32_t k, uint32_t step);

// The triangle list of grid numbers of a code; an unknown code is reported as an assertion and
// gives no triangles.
uint32_t createPatchIndices(int code, std::vector<uint16_t>& out);
// Numbers the grid vertices in order of first use, rewriting the indexes to those numbers; the
// vertices are (x << 8) | z.
uint32_t createPatchVertices(std::vector<uint16_t>& indexes, std::vector<uint16_t>& out);

class PatchCellGeometry {
public:
    PatchCellGeometry() = default;
    ~PatchCellGeometry();
    PatchCellGeometry(const PatchCellGeometry&) = delete;
    PatchCellGeometry& operator=(const PatchCellGeometry&) = delete;

    void init(int code);
    bool write(io::IStream* stream) const;
    // Refuses, with a warning and leaving the geometry empty, a stream whose counts exceed a
    // cell's (289 vertices, 1536 indexes in whole triangles), whose vertex lies off the grid or
    // whose index is not below the vertex count; nothing is allocated before the counts pass.
    bool read(io::IStream* stream);

    int getCode() const { return mCode; }
    uint32_t getVertexPositions(const uint16_t*& out) const {
        out = mVertices.data();
        return uint32_t(mVertices.size());
    }
    uint32_t getIndices(const uint16_t*& out) const {
        out = mIndexes.data();
        return uint32_t(mIndexes.size());
    }

private:
    void accountMemory(bool add);
    void clear();

    int mCode = 0;
    std::vector<uint16_t> mVertices;
    std::vector<uint16_t> mIndexes;
    bool mAccounted = false;
};

}  // namespace vosk::zarn::geom
