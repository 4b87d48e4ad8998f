#include "Engine/Geom/Module/ToolUVCord.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numeric>

#include "Engine/Core/Debug.h"
#include "Engine/Core/SamePathEveryInput.h"

namespace vosk::zarn::geom {

namespace {

Vec3 crossOf(const poly& t) {
    const Vec3 e1 = t.b - t.a, e2 = t.c - t.a;
    return Vec3(e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x);
}

// The point on the axis's plane as (U, V).
void project(const Vec3& p, int axis, float& u, float& v) {
    switch (axis % 3) {
        case 0: u = p.y, v = p.z; break;
        case 1: u = p.x, v = p.z; break;
        default: u = p.x, v = p.y; break;
    }
}

// An edge as the exact values of its two corners, in a fixed order (0 and -0 are one value).
using EdgeKey = ToolUVCord::EdgeKey;
std::array<uint32_t, 3> bitsOf(const Vec3& p) {
    std::array<uint32_t, 3> bits{};
    const float values[3] = {p.x + 0.0f, p.y + 0.0f, p.z + 0.0f};
    std::memcpy(bits.data(), values, sizeof values);
    return bits;
}
EdgeKey edgeKey(const Vec3& p, const Vec3& q) {
    auto first = bitsOf(p), second = bitsOf(q);
    if (second < first) std::swap(first, second);
    return {first[0], first[1], first[2], second[0], second[1], second[2]};
}

bool same(const Vec3& p, const Vec3& q) { return p.x == q.x && p.y == q.y && p.z == q.z; }
bool sameEdge(const Vec3& a, const Vec3& b, const Vec3& p, const Vec3& q) {
    return (same(a, p) && same(b, q)) || (same(a, q) && same(b, p));
}

// The rightmost taken cell of the grid (side t) in rows r to r + high - 1 and columns s to
// s + wide - 1, or -1 when all are free. A plain scan of cells: the fuzz builds leave out its
// comparison hooks, which took most of a packing's time.
KORRIN_SAME_PATH_EVERY_INPUT
int32_t rightmostTaken(const uint8_t* occupancy, int32_t t, int32_t r, int32_t s, int32_t wide, int32_t high) {
    int32_t taken = -1;
    for (int32_t y = r; y < r + high && taken < s + wide - 1; ++y)
        for (int32_t x = s + wide - 1; x >= s && x > taken; --x)
            if (occupancy[size_t(y) * size_t(t) + size_t(x)] != 0) {
                taken = x;
                break;
            }
    return taken;
}

bool finite(const Vec3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// trunc(cells) held within [1, 2^31] (a block as large as the grid never fits anyway).
int64_t cellCount(double cells) {
    if (!(cells >= 1.0)) return 1;
    return cells >= 2147483648.0 ? int64_t(2147483648) : int64_t(cells);
}

}  // namespace

int ToolUVCord::getAxel(const poly& triangle) {
    const Vec3 n = crossOf(triangle);
    const float x = std::fabs(n.x), y = std::fabs(n.y), z = std::fabs(n.z);
    if (x > y && z < x) return n.x < 0.0f ? AxisNegX : AxisPosX;
    if (x <= y && z < y) return n.y < 0.0f ? AxisNegY : AxisPosY;
    return n.z < 0.0f ? AxisNegZ : AxisPosZ;
}

float ToolUVCord::calcSizeOfPoly(const poly& triangle) {
    const Vec3 n = crossOf(triangle);
    return n.x * n.x + n.y * n.y + n.z * n.z;
}

bool ToolUVCord::generateUVCord(int textureSize, const std::vector<poly>& polys, const std::vector<UVcord>& uvs,
                                UVmode mode) {
    m_clusters.clear();
    m_current = nullptr;
    m_textureSize = textureSize;
    m_mode = mode;
    m_polys = polys;
    m_uvs = uvs;
    m_uvs.resize(polys.size());
    m_polyCount = int32_t(std::min(polys.size(), kMaxTriangles + 1));
    if (polys.size() > kMaxTriangles) {
        streamWarning() << "UV coordinates: " << polys.size() << " triangles are more than the " << kMaxTriangles
                        << " a set may hold";
        return false;
    }
    if (textureSize < 2 || textureSize > kMaxTextureSize) {
        streamWarning() << "UV coordinates: a texture of " << textureSize
                        << " cells a side cannot hold a cluster (2 to " << kMaxTextureSize << " are taken)";
        return false;
    }
    for (const poly& t : polys)
        if (!finite(t.a) || !finite(t.b) || !finite(t.c)) {
            streamWarning() << "UV coordinates: a triangle corner is not a finite number";
            return false;
        }

    sortFaceInClusters();
    for (const auto& cluster : m_clusters) {
        const float wide = cluster->m_maxU - cluster->m_minU, high = cluster->m_maxV - cluster->m_minV;
        if (!(wide > 0.0f && high > 0.0f && std::isfinite(wide) && std::isfinite(high))) {
            streamWarning() << "UV coordinates: a cluster's rectangle has no width or no finite size";
            return false;
        }
    }
    splitConcaveToConvex();
    if (!mapClusters2Grid()) {
        streamWarning() << "UV coordinates: " << m_clusters.size() << " clusters do not fit on a texture of "
                        << textureSize << " cells a side";
        return false;
    }
    calcClustersUV();
    return true;
}

void ToolUVCord::sortFaceInClusters() {
    const size_t count = m_polys.size();
    m_unassigned.assign(count, 1);

    // Every triangle under each of its exact edges, lowest index first.
    auto& edges = m_edgeLookup;
    edges.clear();
    edges.reserve(3 * count);
    m_edgeTriangles.clear();
    for (size_t i = 0; i < count; ++i) {
        const poly& t = m_polys[i];
        const Vec3* corners[4] = {&t.a, &t.b, &t.c, &t.a};
        for (int k = 0; k < 3; ++k) {
            auto [at, added] = edges.emplace(edgeKey(*corners[k], *corners[k + 1]), uint32_t(m_edgeTriangles.size()));
            if (added) m_edgeTriangles.emplace_back();
            std::vector<uint16_t>& list = m_edgeTriangles[at->second];
            if (list.empty() || list.back() != uint16_t(i)) list.push_back(uint16_t(i));
        }
    }

    // Seeds: the largest unassigned triangle, the first of equals; none of zero area.
    std::vector<float> sizes(count);
    for (size_t i = 0; i < count; ++i) sizes[i] = calcSizeOfPoly(m_polys[i]);
    std::vector<uint32_t> bySize(count);
    std::iota(bySize.begin(), bySize.end(), 0u);
    std::stable_sort(bySize.begin(), bySize.end(), [&](uint32_t x, uint32_t y) { return sizes[x] > sizes[y]; });

    for (uint32_t seed : bySize) {
        if (!(sizes[seed] > 0.0f)) break;
        if (m_unassigned[seed] == 0) continue;
        m_clusters.push_back(std::make_unique<Cluster>());
        m_current = m_clusters.back().get();
        const poly& t = m_polys[seed];
        m_current->m_faces.push_back(uint16_t(seed));
        m_unassigned[seed] = 0;
        m_current->m_axis = getAxel(t);
        calcMinMax(t, m_current->m_axis, 0);
        const Vec3 a = t.a, b = t.b, c = t.c;
        calcLeafOnEdge(a, b, m_current->m_axis);
        calcLeafOnEdge(b, c, m_current->m_axis);
        calcLeafOnEdge(c, a, m_current->m_axis);
    }
}

void ToolUVCord::calcMinMax(const poly& triangle, int axis, int extend) {
    float u, v;
    if (extend != 1) {
        project(triangle.a, axis, u, v);
        m_current->m_minU = m_current->m_maxU = u;
        m_current->m_minV = m_current->m_maxV = v;
    }
    for (const Vec3* p : {&triangle.a, &triangle.b, &triangle.c}) {
        project(*p, axis, u, v);
        m_current->m_minU = std::min(m_current->m_minU, u);
        m_current->m_maxU = std::max(m_current->m_maxU, u);
        m_current->m_minV = std::min(m_current->m_minV, v);
        m_current->m_maxV = std::max(m_current->m_maxV, v);
    }
}

void ToolUVCord::calcLeafOnEdge(const Vec3& p, const Vec3& q, int axis) {
    // Depth first, as a recursion over the taken triangles' other edges would go, but on a list
    // of its own: a long strip of triangles must not run the stack out.
    struct Edge {
        Vec3 p, q;
    };
    std::vector<Edge> pending{{p, q}};
    while (!pending.empty()) {
        const Edge edge = pending.back();
        pending.pop_back();
        // Of the unassigned triangles holding the edge and facing the cluster's way, the largest,
        // the first of equals.
        int best = -1;
        float bestSize = 0.0f;
        const auto found = m_edgeLookup.find(edgeKey(edge.p, edge.q));
        if (found == m_edgeLookup.end()) continue;
        for (uint16_t candidate : m_edgeTriangles[found->second]) {
            if (m_unassigned[candidate] == 0 || getAxel(m_polys[candidate]) != axis) continue;
            const float size = calcSizeOfPoly(m_polys[candidate]);
            if (size > bestSize) {
                bestSize = size;
                best = candidate;
            }
        }
        if (best < 0) continue;
        const poly& t = m_polys[size_t(best)];
        m_current->m_faces.push_back(uint16_t(best));
        m_unassigned[size_t(best)] = 0;
        calcMinMax(t, axis, 1);
        // The two other edges, in order: pushed last first.
        if (sameEdge(t.a, t.b, edge.p, edge.q)) {
            pending.push_back({t.c, t.a});
            pending.push_back({t.b, t.c});
        } else if (sameEdge(t.b, t.c, edge.p, edge.q)) {
            pending.push_back({t.c, t.a});
            pending.push_back({t.a, t.b});
        } else {
            pending.push_back({t.b, t.c});
            pending.push_back({t.a, t.b});
        }
    }
}

void ToolUVCord::blockSize(Cluster& cluster, float scale) const {
    const double t = double(m_textureSize);
    cluster.m_cellsWide = int32_t(
        std::min<int64_t>(cellCount(double(float(t) * (cluster.m_maxU - cluster.m_minU) * scale)), int64_t(INT32_MAX)));
    cluster.m_cellsHigh = int32_t(
        std::min<int64_t>(cellCount(double(float(t) * (cluster.m_maxV - cluster.m_minV) * scale)), int64_t(INT32_MAX)));
}

bool ToolUVCord::mapClusters2Grid() {
    const int64_t t = m_textureSize, cells = t * t;
    m_occupancy.assign(size_t(cells), 0);
    if (m_clusters.empty()) return true;
    for (auto& cluster : m_clusters)
        cluster->m_size = std::max(cluster->m_maxU - cluster->m_minU, cluster->m_maxV - cluster->m_minV);
    // Creation order: the largest seeds first; the first cluster fixes the starting scale.
    float scale = 1.0f / m_clusters.front()->m_size;
    const float step = scale / float(t);
    // A scale at or below 0 cannot shrink the blocks further: the clusters do not fit.
    auto shrink = [&] {
        scale -= step;
        return std::isfinite(scale) && scale > 0.0f;
    };
    if (!(std::isfinite(scale) && scale > 0.0f && step > 0.0f)) return false;

    // Area pass: shrink until the blocks' cells sum below the grid's.
    for (size_t i = 0, sum = 0; i < m_clusters.size();) {
        Cluster& cluster = *m_clusters[i];
        blockSize(cluster, scale);
        sum += size_t(int64_t(cluster.m_cellsWide) * cluster.m_cellsHigh);
        if (int64_t(sum) >= cells) {
            if (!shrink()) return false;
            sum = 0;
            i = 0;
            continue;
        }
        ++i;
    }
    // Placement pass: shrink until every block finds room.
    for (size_t i = 0, sum = 0; i < m_clusters.size();) {
        Cluster& cluster = *m_clusters[i];
        m_current = &cluster;
        blockSize(cluster, scale);
        sum += size_t(int64_t(cluster.m_cellsWide) * cluster.m_cellsHigh);
        if (int64_t(sum) < cells && clusterToTexture()) {
            ++i;
            continue;
        }
        if (!shrink()) return false;
        sum = 0;
        i = 0;
        std::fill(m_occupancy.begin(), m_occupancy.end(), 0);
    }
    return true;
}

bool ToolUVCord::placeBlock(int32_t wide, int32_t high) {
    const int32_t t = m_textureSize;
    for (int32_t r = 0; int64_t(r) + high < t; ++r)
        for (int32_t s = 0; int64_t(s) + wide < t;) {
            // The rightmost taken cell under the block: no block starting at its column or left
            // of it fits this row, so the search goes on right of it (the same first fit as
            // trying every column).
            const int32_t taken = rightmostTaken(m_occupancy.data(), t, r, s, wide, high);
            if (taken >= 0) {
                s = taken + 1;
                continue;
            }
            for (int32_t y = r; y < r + high; ++y)
                std::fill_n(m_occupancy.begin() + ptrdiff_t(size_t(y) * t + s), wide, uint8_t(1));
            m_current->m_cellX = s;
            m_current->m_cellY = r;
            return true;
        }
    return false;
}

bool ToolUVCord::clusterToTexture() {
    if (placeBlock(m_current->m_cellsWide, m_current->m_cellsHigh)) {
        m_current->m_rotated = false;
        return true;
    }
    return invClusterToTexture();
}

bool ToolUVCord::invClusterToTexture() {
    if (!placeBlock(m_current->m_cellsHigh, m_current->m_cellsWide)) return false;
    m_current->m_rotated = true;
    return true;
}

void ToolUVCord::calcClustersUV() {
    const float t = float(m_textureSize);
    for (auto& cluster : m_clusters) {
        const Cluster& c = *cluster;
        const float cx = float(c.m_cellX) / t, cy = float(c.m_cellY) / t;
        const float cw = float(c.m_cellsWide) / t, ch = float(c.m_cellsHigh) / t;
        const float wide = c.m_maxU - c.m_minU, high = c.m_maxV - c.m_minV;
        auto place = [&](const Vec3& p, float& u, float& v) {
            float pu, pv;
            project(p, c.m_axis, pu, pv);
            if (!c.m_rotated) {
                u = cx + cw * (pu - c.m_minU) / wide;
                v = cy + ch * (pv - c.m_minV) / high;
            } else {
                u = cx + ch * (pv - c.m_minV) / high;
                v = cy + cw * (pu - c.m_minU) / wide;
            }
        };
        for (cluster->m_cursor = 0; cluster->m_cursor < c.m_faces.size(); ++cluster->m_cursor) {
            const uint16_t i = c.m_faces[cluster->m_cursor];
            const poly& tri = m_polys[i];
            UVcord& uv = m_uvs[i];
            place(tri.a, uv.ua, uv.va);
            place(tri.b, uv.ub, uv.vb);
            place(tri.c, uv.uc, uv.vc);
        }
    }
}

}  // namespace vosk::zarn::geom
