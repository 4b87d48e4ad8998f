#pragma once
// A content tool that lays out texture coordinates for a triangle soup: it groups connected
// triangles facing the same axis direction into clusters, projects each cluster onto that axis's
// plane, packs the clusters' rectangles into a square grid of texture cells and gives every
// triangle three (u, v) pairs from 0 to 1 inside its cluster's block.
#include <array>
#include <cstdint>
#include <unordered_map>
#include <memory>
#include <vector>

#include "Engine/Math/Vector.h"

namespace vosk::zarn::geom {

// One triangle (36 bytes).
struct poly {
    Vec3 a;
    Vec3 b;
    Vec3 c;
};

// The texture coordinates of one triangle: u and v of a, of b, then of c (24 bytes).
struct UVcord {
    float ua = 0.0f;
    float va = 0.0f;
    float ub = 0.0f;
    float vb = 0.0f;
    float uc = 0.0f;
    float vc = 0.0f;
};

// Kept by the tool; no step depends on it.
enum UVmode : int { UVmodeDefault = 0 };

// Axis codes of a triangle's dominant normal direction: +x, +y, +z, -x, -y, -z.
enum UVAxis : int { AxisPosX = 0, AxisPosY = 1, AxisPosZ = 2, AxisNegX = 3, AxisNegY = 4, AxisNegZ = 5 };

struct Cluster {
    std::vector<uint16_t> m_faces;  // triangle indexes
    uint32_t m_cursor = 0;
    float m_size = 0.0f;  // the rectangle's larger side
    float m_minU = 0.0f;
    float m_minV = 0.0f;
    float m_maxU = 0.0f;
    float m_maxV = 0.0f;
    int32_t m_cellX = 0;  // block position in the cell grid (column, row)
    int32_t m_cellY = 0;
    int32_t m_cellsWide = 0;  // block size in cells along U and V
    int32_t m_cellsHigh = 0;
    int32_t m_axis = 0;
    bool m_rotated = false;  // placed turned by 90 degrees
};

class ToolUVCord {
public:
    // Triangle indexes are 16-bit: at most this many triangles a call.
    static constexpr size_t kMaxTriangles = 65536;
    // The largest grid side taken (its cells are one byte each).
    static constexpr int kMaxTextureSize = 4096;
    // An edge: the bit patterns of its two corners, the smaller first.
    using EdgeKey = std::array<uint32_t, 6>;
    // Spreads the key's words over the table.
    struct EdgeKeyHash {
        size_t operator()(const EdgeKey& key) const {
            uint64_t h = 0x9E3779B97F4A7C15u;
            for (uint32_t word : key) h = (h ^ word) * 0x100000001B3u;
            return size_t(h ^ (h >> 29));
        }
    };

    // Lays out the triangles on a grid of textureSize x textureSize cells; the coordinates of
    // triangle i are entry i of getUVs() (`uvs` gives the starting values and is not changed;
    // triangles of no area keep theirs). Each call starts afresh. False, with a warning, when
    // the set is refused (more than kMaxTriangles triangles, a corner that is not a finite number,
    // a grid side below 2 or above kMaxTextureSize, a cluster of zero width) or when the clusters
    // cannot be packed even at one cell each; the coordinates are then not written.
    bool generateUVCord(int textureSize, const std::vector<poly>& polys, const std::vector<UVcord>& uvs, UVmode mode);

    const std::vector<UVcord>& getUVs() const { return m_uvs; }
    const std::vector<std::unique_ptr<Cluster>>& getClusters() const { return m_clusters; }

    // The axis code of the triangle's normal (b - a) x (c - a): ties between x and y go to y, a z
    // component equal to the largest goes to z.
    static int getAxel(const poly& triangle);
    // The squared length of (b - a) x (c - a).
    static float calcSizeOfPoly(const poly& triangle);

private:
    void sortFaceInClusters();
    void splitConcaveToConvex() {}
    bool mapClusters2Grid();
    void calcClustersUV();
    // Grows the current cluster's rectangle by the triangle's corners on the axis's plane; unless
    // `extend` is 1 the rectangle first shrinks to corner a.
    void calcMinMax(const poly& triangle, int axis, int extend);
    // Grows the current cluster across the edge p-q and on from each triangle it takes.
    void calcLeafOnEdge(const Vec3& p, const Vec3& q, int axis);
    // Places the current cluster's block upright, or turned; true when placed.
    bool clusterToTexture();
    bool invClusterToTexture();
    bool placeBlock(int32_t wide, int32_t high);
    // The cluster's block size in cells at this scale, at least 1 by 1.
    void blockSize(Cluster& cluster, float scale) const;

    std::vector<uint8_t> m_unassigned;
    std::vector<uint8_t> m_occupancy;
    int32_t m_polyCount = 0;
    int32_t m_textureSize = 0;
    UVmode m_mode = UVmodeDefault;
    std::vector<poly> m_polys;
    std::vector<UVcord> m_uvs;
    std::vector<std::unique_ptr<Cluster>> m_clusters;
    Cluster* m_current = nullptr;
    // Triangles by exact edge: each edge's number and the triangles holding it, lowest index first.
    std::unordered_map<EdgeKey, uint32_t, EdgeKeyHash> m_edgeLookup;
    std::vector<std::vector<uint16_t>> m_edgeTriangles;
};

}  // namespace vosk::zarn::geom
