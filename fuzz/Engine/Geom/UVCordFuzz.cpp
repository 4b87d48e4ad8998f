// The UV coordinate tool over arbitrary small triangle sets: it must end, and when it lays the set
// out every triangle of a cluster faces the cluster's way, belongs to one cluster only, and gets
// coordinates from 0 to 1.
//
// Input: the grid side (u8, 0 to 80), a flags byte (bit 0: corners are whole numbers from -4 to
// 3, so that triangles share edges often; otherwise raw floats), then up to 96 triangles of nine
// corner values each.
#include <cstdint>
#include <cstring>
#include <sstream>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/Geom/Module/ToolUVCord.h"

using namespace vosk::zarn;
using namespace vosk::zarn::geom;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::ostringstream sink;
    sink.str("");
    setChannelStream(&sink);
    if (size < 2) return 0;
    const int side = data[0] % 81;
    const bool small = (data[1] & 1) != 0;
    data += 2;
    size -= 2;
    const size_t corner = small ? 1 : sizeof(float);
    std::vector<poly> polys;
    while (size >= 9 * corner && polys.size() < 96) {
        float v[9];
        for (float& f : v) {
            if (small) {
                f = float(int(*data % 8) - 4);
            } else {
                std::memcpy(&f, data, sizeof f);
            }
            data += corner;
            size -= corner;
        }
        polys.push_back(poly{Vec3(v[0], v[1], v[2]), Vec3(v[3], v[4], v[5]), Vec3(v[6], v[7], v[8])});
    }

    ToolUVCord tool;
    if (tool.generateUVCord(side, polys, std::vector<UVcord>(polys.size()), UVmodeDefault)) {
        std::vector<int> owner(polys.size(), 0);
        for (const auto& cluster : tool.getClusters())
            for (uint16_t face : cluster->m_faces) {
                if (face >= polys.size() || owner[face]++ != 0) __builtin_trap();
                if (ToolUVCord::getAxel(polys[face]) != cluster->m_axis) __builtin_trap();
                const UVcord& uv = tool.getUVs()[face];
                for (float f : {uv.ua, uv.va, uv.ub, uv.vb, uv.uc, uv.vc})
                    if (!(f >= 0.0f && f <= 1.0f)) __builtin_trap();
            }
    }
    Debug::flushPending();
    return 0;
}
