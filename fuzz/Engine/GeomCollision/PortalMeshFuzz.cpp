// Arbitrary bytes as a portal mesh block.
#include <vector>

#include "CollisionMeshFuzz.h"
#include "Engine/GeomCollision/PortalMesh.h"

using namespace vosk::zarn;
using vosk::zarn::geom::PortalMesh;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return collisionfuzz::fuzzBlock<PortalMesh>(
        data, size,
        // Nearest first and farthest first in turn. A farthest-first query walks its segment from
        // the end, and the pairs a-b and b-a come on the same turn (25 pairs, a row of 5), so the
        // tree is still walked along every segment both ways.
        [turn = 0](PortalMesh* m, const Vec3& at, const Vec3& move) mutable {
            unsigned portal = 0;
            Vec3 n, p;
            float d = 0;
            m->getFirstPortalIntersection(portal, n, p, d, Mat4::getIdentity(), at, at + move, turn++ % 2 == 0);
        },
        [](PortalMesh* m) {
            std::vector<Vec3> corners;
            for (unsigned k = 0; k < m->getPortalCount(); ++k) m->getPortal(k, corners);
        });
}
